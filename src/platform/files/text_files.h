#pragma once
// Line-oriented text files, by host path. Bytes are kept as they are (Windows-1252).
//
// Reading: a line ends at CR LF or at a lone CR; a lone LF stays inside its line; the last line
// may lack its end. Writing: lines end with CR LF. Whole-file replacement goes through a
// temporary file in the same folder and a rename, so a failed write leaves the old content.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::files {

// The most a settings file may hold: a bigger one is damaged (or a link to a device).
constexpr size_t kSettingsFileLimit = size_t(1) << 20;

// nullopt when the file cannot be read, with *error (when given) set to an errno or a cause of
// disk.h: only a regular file is read (a pipe, a device or a folder is refused at once, never
// waited on), and one past maxBytes is refused with kFileTooLarge before it is read.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& p, int* error = nullptr,
                                                  size_t maxBytes = SIZE_MAX);
std::optional<std::string> readAll(const std::filesystem::path& p, int* error = nullptr,
                                   size_t maxBytes = SIZE_MAX);
// What a failed read says after "the file X ": "is missing", "is not a regular file", "is
// larger than 1 MiB", "cannot be read (permission denied)" ...
std::string readProblem(int error);
// Replaces the file with these bytes (temporary file, fsync, rename, folder fsync); a replaced
// file keeps its permissions. A link in its place is replaced, never followed, so nothing
// outside the folder changes; a pipe, a device or a folder there is refused (kNotRegularFile).
// false with errno set on failure, the old content kept.
bool writeAllAtomic(const std::filesystem::path& p, const std::string& bytes);
// Takes the next piece of a file being written; false (errno set) when it could not be written.
using PieceWriter = std::function<bool(std::string_view piece)>;
// The same write with the bytes handed over piece by piece, so a large file is never held whole:
// fill writes every piece through the writer it is given and returns false to give the write up
// (a piece not written, a source that failed), which leaves the old content.
bool writeAtomicInPieces(const std::filesystem::path& p, const std::function<bool(const PieceWriter&)>& fill);
// Appends the line and CR LF, creating the file when missing; flushed before it returns. Only
// a regular file is appended to: a link (kLinkNotFollowed), a pipe or a device
// (kNotRegularFile) is refused. false with errno set on failure.
bool appendLine(const std::filesystem::path& p, const std::string& line);
// Splits text into lines by the reading rules above.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace tav::files
