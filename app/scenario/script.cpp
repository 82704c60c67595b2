/*
 * Turns script text into commands plus a list of errors, and dotted control names into their
 * parts. parseScript converts the text once, cuts it into lines, has each line split into tokens
 * and checks the first token against the set of verbs. A bad line adds one error and parsing goes
 * on, so a single pass can report several lines. The token readers share one convention: they move
 * the caller's index past what they consumed and return false with a message on failure. parseRef
 * works apart from this on a single name, and refText writes its result back as text.
 */
#include "scenario/script.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "scenario/codec.h"

namespace tav::scenario {
namespace {

// '\r' counts as blank because lines are cut at '\n' only; a file with CRLF endings would
// otherwise carry a stray character in its last word.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string starting at line[i] == '"'; i ends after the closing quote.
bool readString(std::string_view line, size_t& i, std::string& out, std::string& error) {
    ++i;
    while (i < line.size()) {
        char c = line[i++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash that ends the line leaves the loop here and is reported as a missing closing
        // quote, instead of reading past the end.
        if (i >= line.size()) break;
        char e = line[i++];
        switch (e) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'x': {
                // Each digit is checked against the line length before it is read. "\x41" gives 4
                // * 16 + 1 = 65, the letter A; in "\x4" the closing quote is taken for the second
                // digit, yields -1 and is refused.
                int h = i < line.size() ? hexValue(line[i]) : -1;
                int l = i + 1 < line.size() ? hexValue(line[i + 1]) : -1;
                if (h < 0 || l < 0) {
                    error = "\\x needs two hexadecimal digits";
                    return false;
                }
                out += static_cast<char>(h * 16 + l);
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + e;
                return false;
        }
    }
    error = "the string has no closing quote";
    return false;
}

bool readList(std::string_view line, size_t& i, Arg& arg, std::string& error) {
    arg.kind = Arg::List;
    ++i;  // '['
    auto skip = [&] {
        while (i < line.size() && isBlank(line[i])) ++i;
    };
    skip();
    // The empty list is settled before the loop, because the loop insists on a string at each
    // turn. For the same reason a trailing comma, as in ["a",], is an error.
    if (i < line.size() && line[i] == ']') {
        ++i;
        return true;
    }
    while (true) {
        skip();
        if (i >= line.size() || line[i] != '"') {
            error = "a list holds quoted strings separated by commas";
            return false;
        }
        std::string item;
        if (!readString(line, i, item, error)) return false;
        arg.items.push_back(std::move(item));
        skip();
        if (i < line.size() && line[i] == ',') {
            ++i;
            continue;
        }
        if (i < line.size() && line[i] == ']') {
            ++i;
            return true;
        }
        error = "the list has no closing ]";
        return false;
    }
}

// Splits one line into tokens; false with error.
bool tokenize(std::string_view line, std::vector<Arg>& args, size_t& commentAt, std::string& error) {
    size_t i = 0;
    // Without a comment this stays the line length, so the caller's substr keeps the whole line.
    commentAt = line.size();
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) return true;
        // '#' opens a comment only where a token could begin; inside a word such as a#b it is
        // plain text.
        if (line[i] == '#') {
            commentAt = i;
            return true;
        }
        Arg arg;
        if (line[i] == '"') {
            arg.kind = Arg::String;
            if (!readString(line, i, arg.text, error)) return false;
        } else if (line[i] == '[') {
            if (!readList(line, i, arg, error)) return false;
        } else {
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"') {
                    error = "a quote inside a word (put a blank before the string)";
                    return false;
                }
                arg.text += line[i++];
            }
        }
        // A word always ends at a blank or the line end, so this test concerns strings and lists:
        // "a""b" is refused, while "a"#note passes and the next turn sees the comment.
        if (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
            error = "put a blank after a string or list";
            return false;
        }
        args.push_back(std::move(arg));
    }
}

// A new verb must be entered here, or parseScript rejects its line. The std::less<> comparator
// lets count take a string_view without building a string.
const std::set<std::string, std::less<>>& verbs() {
    static const std::set<std::string, std::less<>> v = {
        "shop", "now", "wait", "start", "program", "answer", "input", "other-copy", "printer",
        "click", "dblclick", "tap", "select", "type", "key", "menu", "mousedown", "mouseup",
        "focus", "set", "close", "callerid", "show", "echo", "expect", "expect-message",
        "expect-print", "expect-file", "expect-process", "expect-poweroff", "expect-clock",
        "write-file", "on-message", "write-order", "restart", "copy-file", "link", "disk-free",
        "refuse-delete", "expect-dir", "expect-rows", "write-orders", "expect-order", "repeat",
        "remove-file", "append-file", "snapshot", "expect-tree", "idle", "read-only", "fifo", "port-time-limit"};
    return v;
}

// The cast matters for Windows-1252 bytes above 127: where char is signed they are negative, which
// isalpha and isalnum do not accept.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

bool isKnownVerb(std::string_view verb) { return verbs().count(verb) > 0; }

Script parseScript(std::string_view raw) {
    Script script;
    // The line views below point into this string, so it has to outlive them; what goes into a
    // Command is copied.
    std::string text = toCp1252(raw);
    size_t pos = 0;
    int lineNo = 0;
    // With <= the empty piece after a final newline is still visited and yields no tokens. At the
    // last line pos becomes size + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        // Counted before any continue, so blank, comment and faulty lines keep the numbering
        // right.
        ++lineNo;
        pos = end + 1;
        std::vector<Arg> args;
        size_t commentAt = 0;
        std::string error;
        if (!tokenize(line, args, commentAt, error)) {
            script.errors.push_back({lineNo, error});
            continue;
        }
        if (args.empty()) continue;
        if (args[0].kind != Arg::Word) {
            script.errors.push_back({lineNo, "a line starts with a command"});
            continue;
        }
        Command c;
        c.line = lineNo;
        c.verb = args[0].text;
        // Only the verb is folded to lower case; the error below quotes the word as it was typed.
        std::transform(c.verb.begin(), c.verb.end(), c.verb.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        if (!isKnownVerb(c.verb)) {
            script.errors.push_back({lineNo, "unknown command \"" + args[0].text + "\""});
            continue;
        }
        args.erase(args.begin());
        c.args = std::move(args);
        std::string_view src = line.substr(0, commentAt);
        while (!src.empty() && isBlank(src.back())) src.remove_suffix(1);
        while (!src.empty() && isBlank(src.front())) src.remove_prefix(1);
        c.source = std::string(src);
        script.commands.push_back(std::move(c));
    }
    return script;
}

// Reads names joined by dots, each with an optional index: "Form1.List2.List(0)" gives form Form1
// and the parts List2 (index -1) and List (index 0). The result is filled in only after every
// check, so a refused name leaves out empty; error may be null.
bool parseRef(std::string_view text, Ref& out, std::string* error) {
    out = Ref{};
    auto fail = [&](const std::string& why) {
        if (error) *error = "\"" + std::string(text) + "\" is no name of a form or control: " + why;
        return false;
    };
    std::vector<NamePart> parts;
    size_t i = 0;
    while (true) {
        if (i >= text.size() || !isIdentStart(text[i])) return fail("a name starts with a letter");
        NamePart p;
        while (i < text.size() && isIdentChar(text[i])) p.name += text[i++];
        if (i < text.size() && text[i] == '(') {
            ++i;
            size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            // At least one digit is required and a sign is not accepted, so -1 remains free to
            // mean "no index".
            if (i == start || i >= text.size() || text[i] != ')')
                return fail("an index is a number in parentheses");
            p.index = std::stoi(std::string(text.substr(start, i - start)));
            ++i;
        }
        parts.push_back(std::move(p));
        if (i >= text.size()) break;
        if (text[i] != '.') return fail(std::string("unexpected \"") + text[i] + "\"");
        ++i;
    }
    // The loop stores a part before it can break, so parts[0] exists here.
    if (parts[0].index >= 0) return fail("a form has no index");
    if (parts.size() > 3) return fail("at most Form.Control.Property");
    out.form = parts[0].name;
    out.parts.assign(parts.begin() + 1, parts.end());
    return true;
}

// Gives back a form parseRef accepts, though not always the same spelling: "A.B(03)" comes out as
// "A.B(3)".
std::string refText(const Ref& r) {
    std::string s = r.form;
    for (auto& p : r.parts) {
        s += "." + p.name;
        if (p.index >= 0) s += "(" + std::to_string(p.index) + ")";
    }
    return s;
}

}  // namespace tav::scenario
