#pragma once
// The text-file helpers and the print routine every screen uses. Paths are Windows paths,
// resolved through the Program.

#include <stdexcept>
#include <cstdint>
#include <string>
#include <string_view>

#include "program/program.h"

namespace tav {

// A failure reading or writing a file; the text names the file.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
    FileError(const std::string& text, int why) : std::runtime_error(text), cause(why) {}
    int cause = 0;  // an errno or a cause of the file layer (files::readProblem words it)
};

// The whole file as one text, lines joined by CR LF; the final CR LF is dropped when the text
// is longer than 3 characters. Throws FileError when the file cannot be read (missing, no
// regular file, past maxBytes, no permission), its text naming the file and the cause.
std::string ReadTextFile(Program& p, std::string_view path, size_t maxBytes = SIZE_MAX);
// Replaces the file with the text and a closing CR LF. Throws nothing: on any error the file
// keeps its earlier content and the answer is false.
bool WriteTextFile(Program& p, std::string_view path, const std::string& text);
// Adds the text and CR LF to the file, creating it when missing. Throws FileError.
void AppendTextFile(Program& p, std::string_view path, const std::string& text);

// Every occurrence of find replaced, left to right, never searched again.
std::string ReplaceText(const std::string& text, const std::string& find,
                        const std::string& replacement);

// The message for amounts (of a file, or typed) whose sum is more than can be counted: `what`
// names them and where they come from ("The day's sales in c:\...\orders.dat"). The caller
// shows no figure for the sum.
void TellSumTooLarge(Program& p, const std::string& what);

// One finished text to the Windows printer (one job, in the font the caller set) or, unless the
// station prints there, as plain text plus CR LF to the printer port. Returns false (with
// *error) when the job could not be printed, so callers that care can offer a retry.
bool PrintText(Program& p, const std::string& text, std::string* error = nullptr);

}  // namespace tav
