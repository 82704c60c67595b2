/*
 * Holds a short ordered list of keys and values and moves it to and from a text file that closes
 * with the line "end". Line breaks are taken out as values are set, so one entry stays one line,
 * and reading depends on that. Removal flushes the folder as well, through the same path the
 * caller gave.
 */
#include "platform/files/intent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/files/text_files.h"

namespace tav::files {

namespace {

void syncFolder(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    // A bare file name has an empty parent path, so the current folder is opened instead.
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

}  // namespace

void Intent::set(const std::string& key, const std::string& value) {
    for (auto& e : entries_)
        if (e.first == key) {
            e.second = oneLine(value);
            return;
        }
    // A new key goes last; a key set again keeps its first place.
    entries_.emplace_back(key, oneLine(value));
}

std::string Intent::get(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return e.second;
    return "";
}

bool Intent::has(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return true;
    return false;
}

// A missing key, or text that starts with no number, gives 0.
long long Intent::number(const std::string& key) const { return std::strtoll(get(key).c_str(), nullptr, 10); }

bool Intent::write(const std::filesystem::path& file) const {
    std::string text;
    for (const auto& e : entries_) text += e.first + "=" + e.second + "\n";
    text += "end\n";
    return writeAllAtomic(file, text);
}

std::optional<Intent> Intent::read(const std::filesystem::path& file) {
    const auto text = readAll(file);
    if (!text) return std::nullopt;
    Intent in;
    bool ended = false;
    size_t from = 0;
    while (from < text->size()) {
        size_t at = text->find('\n', from);
        // Text after the last line break is dropped, so "end" counts only with its line break.
        if (at == std::string::npos) break;
        const std::string line = text->substr(from, at - from);
        from = at + 1;
        if (line == "end") {
            ended = true;
            break;
        }
        const size_t eq = line.find('=');
        // Split at the first "=": "a=b=c" gives key "a" and value "b=c".
        if (eq != std::string::npos) in.entries_.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    if (!ended) return std::nullopt;
    return in;
}

std::string digestOf(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool Intent::remove(const std::filesystem::path& file) {
    // A record already gone counts as removed.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) return false;
    syncFolder(file);
    return true;
}

}  // namespace tav::files
