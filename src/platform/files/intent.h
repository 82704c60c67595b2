#pragma once
// The record of a step under way that a kill must not split: written whole and flushed before
// the step's first change, naming what the step changes and what stood before, and removed once
// the step has completed or has been undone. The next run reads it back to finish or undo.
//
// The file holds one "key=value" line per entry (values without line breaks), in the order
// written.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav::files {

class Intent {
public:
    void set(const std::string& key, const std::string& value);
    // "" when the key is missing.
    std::string get(const std::string& key) const;
    bool has(const std::string& key) const;
    long long number(const std::string& key) const;
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

    // Replaces the file with this record, through a temporary file, flushed with its folder.
    bool write(const std::filesystem::path& file) const;
    // nullopt when there is no record; a record cut short (no "end" line) is read as none, since
    // its step has not changed anything yet.
    static std::optional<Intent> read(const std::filesystem::path& file);
    // Removes the record, flushed with its folder; true when none is left.
    static bool remove(const std::filesystem::path& file);

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// A digest of bytes (64-bit FNV-1a, 16 hex digits) for a record to tell a file's content again.
std::string digestOf(std::string_view bytes);

}  // namespace tav::files
