#pragma once
// Line-oriented text files, by host path. Bytes are kept as they are (Windows-1252).
//
// Reading: a line ends at CR LF or at a lone CR; a lone LF stays inside its line; the last line
// may lack its end. Writing: lines end with CR LF. Whole-file replacement goes through a
// temporary file in the same folder and a rename, so a failed write leaves the old content.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::files {

// nullopt when the file cannot be read.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& p);
std::optional<std::string> readAll(const std::filesystem::path& p);
// Replaces the file with these bytes (temporary file, fsync, rename, folder fsync); a replaced
// file keeps its permissions. A device or pipe (a printer port) is written in place. false on
// failure, the old content kept.
bool writeAllAtomic(const std::filesystem::path& p, const std::string& bytes);
// Takes the next piece of a file being written; false (errno set) when it could not be written.
using PieceWriter = std::function<bool(std::string_view piece)>;
// The same write with the bytes handed over piece by piece, so a large file is never held whole:
// fill writes every piece through the writer it is given and returns false to give the write up
// (a piece not written, a source that failed), which leaves the old content.
bool writeAtomicInPieces(const std::filesystem::path& p, const std::function<bool(const PieceWriter&)>& fill);
// Appends the line and CR LF, creating the file when missing; flushed before it returns.
bool appendLine(const std::filesystem::path& p, const std::string& line);
// Splits text into lines by the reading rules above.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace tav::files
