#pragma once
// The scenario script: one command a line, "#" starts a comment, strings in double quotes with
// the escapes \r \n \t \\ \" and \xHH, lists as ["a", "b"], and control names as Form.Control,
// Form.Array(3) or Form.Control.Property.

#include <string>
#include <string_view>
#include <vector>

namespace tav::scenario {

struct Arg {
    enum Kind { Word, String, List };
    Kind kind = Word;
    std::string text;                // Word and String (Windows-1252)
    std::vector<std::string> items;  // List
};

struct Command {
    int line = 0;         // 1-based line of the script
    std::string verb;     // lower case
    std::vector<Arg> args;
    std::string source;   // the line as written, without its comment
};

struct ParseError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
    std::vector<ParseError> errors;
};

// Parses a whole script (UTF-8 or Windows-1252 text; strings come out as Windows-1252).
Script parseScript(std::string_view text);

// The verbs the runner knows.
bool isKnownVerb(std::string_view verb);

// A name of a form, a control or a property: "Form1", "Form1.DBPUSH1(3)", "Form4.Option1.Value",
// "reminder.Visible", "Form1.List2.List(0)".
struct NamePart {
    std::string name;
    int index = -1;  // -1: no "(n)"
};
struct Ref {
    std::string form;
    std::vector<NamePart> parts;  // after the form, at most two
};
// false with *error when the text is not such a name.
bool parseRef(std::string_view text, Ref& out, std::string* error);
std::string refText(const Ref& r);

}  // namespace tav::scenario
