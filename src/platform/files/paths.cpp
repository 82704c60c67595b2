/*
 * Turns Windows paths and port names into host paths, turns host paths in messages back again, and
 * carries out file operations on the result. The file operations resolve their Windows path first,
 * then work on the host path, and those that change the disk report a refusal through errno, an
 * error text or a plain false. The fence is shared state of the process: a list of resolvers that
 * the writers consult through writeLeavesShop, so a write is refused as soon as one listed
 * resolver finds that it leaves the drives.
 */
#include "platform/files/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/files/disk.h"

namespace tav::files {

namespace {

// Only ASCII letters change case, whatever the locale, so the bytes of accented letters in UTF-8
// names compare as they are.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Case-insensitive order, ties broken by the bytes so the order is total.
bool lessNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = lower(a[i]), y = lower(b[i]);
        if (x != y) return (unsigned char)x < (unsigned char)y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached only for names equal but for case: "A.txt" comes before "a.txt", as "A" is the
    // smaller byte. Without it their order in a sorted list would be left open.
    return a < b;
}

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

// Upper-case port name without its ":" when the text is one, else empty.
std::string portKey(std::string_view name) {
    // Blanks around the name and one trailing ":" are dropped, so " lpt1: " gives "LPT1". "LPT0"
    // and "LPT10" give an empty text: the number is one digit from 1 to 9.
    std::string t = trim(name);
    if (!t.empty() && t.back() == ':') t.pop_back();
    for (char& c : t) c = upper(c);
    if (t == "PRN") return t;
    if (t.size() == 4 && (t.compare(0, 3, "LPT") == 0 || t.compare(0, 3, "COM") == 0) &&
        t[3] >= '1' && t[3] <= '9')
        return t;
    return {};
}

bool entryExists(const fs::path& p) {
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is missing still counts as existing.
    return ::lstat(p.c_str(), &st) == 0;
}

// The entry of folder dir that matches name: the exact name when it exists, else the first by
// name of those equal without regard to case, else the name as written.
// *exists tells whether dir holds the name returned.
std::string matchComponent(const fs::path& dir, const std::string& name, bool* exists) {
    *exists = true;
    // The exact name needs no search of the folder, and asking for it first is what makes it win
    // over other spellings.
    if (entryExists(dir / name)) return name;
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        *exists = false;
        return name;
    }
    std::string best;
    bool found = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view n(e->d_name);
        if (!equalNoCase(n, name)) continue;
        // readdir promises no order, so the smallest name by bytes is kept: for "data", with
        // "Data" and "DATA" present, the answer is "DATA" on every run.
        if (!found || n < std::string_view(best)) best = std::string(n), found = true;
    }
    ::closedir(d);
    *exists = found;
    return found ? best : name;
}

bool globMatch(std::string_view pat, std::string_view s) {
    size_t p = 0, i = 0, starP = std::string_view::npos, starI = 0;
    while (i < s.size()) {
        if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(s[i]))) {
            ++p, ++i;
        } else if (p < pat.size() && pat[p] == '*') {
            // The star first stands for nothing, and its place is remembered. On a later mismatch
            // it takes one more character and matching resumes just after it. With "*.mdb" and
            // "a.b.mdb", the first "." matches, "b" fails against "m", and the star grows until it
            // covers "a.b". Going back to the latest star is enough, since an earlier one need not
            // grow once a later one is reached.
            starP = p++, starI = i;
        } else if (starP != std::string_view::npos) {
            p = starP + 1, i = ++starI;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

}  // namespace

PathResolver::PathResolver(fs::path root) : root_(std::move(root)) {
    // With no drives.conf the loop reads nothing and every drive keeps its default folder. When a
    // letter or port is named twice, the later line wins.
    std::ifstream in(root_ / "drives.conf", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(std::string_view(t).substr(0, eq));
        std::string value = trim(std::string_view(t).substr(eq + 1));
        if (value.empty() || value.find('\0') != std::string::npos) continue;
        fs::path target(value);
        // A relative folder is taken under the shop root, not the current folder: "A=usb" gives
        // <root>/usb.
        if (target.is_relative()) target = root_ / target;
        // "A:" and "A" name the same drive. A port's colon is left for portKey to drop.
        if (key.size() == 2 && key[1] == ':') key.pop_back();
        if (key.size() == 1 && std::isalpha((unsigned char)key[0])) {
            drives_[upper(key[0])] = target;
        } else if (std::string port = portKey(key); !port.empty()) {
            ports_[port] = target;
        }
        // Anything else is a damaged line: ignored.
    }
}

fs::path PathResolver::defaultRoot() {
    // A variable that is set but empty is passed over like one that is not set.
    if (const char* r = std::getenv("TAVOLENA_ROOT"); r && *r) return fs::path(r);
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "tavolena";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h) / ".local" / "share" / "tavolena";
    return fs::current_path() / "tavolena";
}

void PathResolver::setDrive(char letter, fs::path folder) { drives_[upper(letter)] = std::move(folder); }

fs::path PathResolver::driveFolder(char letter) const {
    char u = upper(letter);
    if (auto it = drives_.find(u); it != drives_.end()) return it->second;
    // A letter without a mapping still gets a folder, <root>/a for "A", whether or not it exists
    // on the disk.
    return root_ / std::string(1, lower(u));
}

bool PathResolver::isPortName(std::string_view name) { return !portKey(name).empty(); }

std::vector<PathResolver::Mapping> PathResolver::mappings() const {
    std::vector<Mapping> m;
    auto add = [&m](fs::path host, std::string windows, Mapping::Kind kind) {
        // Trailing slashes go, so that whatever follows the mapping in a longer path begins with
        // "/", as windowsOf requires.
        std::string h = host.string();
        while (h.size() > 1 && h.back() == '/') h.pop_back();
        if (h.empty() || h == "/") return;  // a drive on the host's root names nothing by itself
        m.push_back({std::move(h), std::move(windows), kind});
    };
    for (char l = 'A'; l <= 'Z'; ++l) add(driveFolder(l), std::string(1, lower(l)) + ":\\", Mapping::Drive);
    for (const auto& [port, device] : ports_) add(device, port, Mapping::PortDevice);
    add(root_ / "ports", "", Mapping::PortFolder);
    std::stable_sort(m.begin(), m.end(),
                     [](const Mapping& a, const Mapping& b) { return a.host.size() > b.host.size(); });
    return m;
}

// rest: what follows the mapping's host path ("" or "/..."); empty when it names nothing there.
std::string PathResolver::windowsOf(const Mapping& m, std::string_view rest) {
    // The match must end at a whole name, or a drive on /shop/c would also claim /shop/cash.
    if (!rest.empty() && rest[0] != '/') return {};
    switch (m.kind) {
        case Mapping::Drive: {
            std::string w = m.windows;
            // The drive text already ends in "\", so the first "/" of rest is skipped: "c:\" with
            // "/data/x.dat" gives "c:\data\x.dat".
            for (char c : rest.substr(rest.empty() ? 0 : 1)) w += c == '/' ? '\\' : c;
            return w;
        }
        case Mapping::PortDevice:
            return rest.empty() ? m.windows : std::string();
        case Mapping::PortFolder:
            // Only an entry directly in the ports folder can be a port, and portKey still has to
            // know its name; the folder itself and deeper paths give an empty text.
            if (rest.size() < 2 || rest.find('/', 1) != std::string_view::npos) return {};
            return portKey(rest.substr(1));
    }
    return {};
}

std::string PathResolver::windowsPath(const fs::path& host) const {
    const std::string s = host.string();
    for (const Mapping& m : mappings()) {
        if (s.compare(0, m.host.size(), m.host) != 0) continue;
        // An empty answer means this mapping does not fit after all, so the search goes on with
        // the shorter ones.
        if (std::string w = windowsOf(m, std::string_view(s).substr(m.host.size())); !w.empty()) return w;
    }
    return s;
}

std::string PathResolver::windowsText(std::string_view text) const {
    const std::vector<Mapping> maps = mappings();
    const size_t n = text.size();
    auto pathChar = [](char c) {
        return std::isalnum((unsigned char)c) || c == '/' || c == '_' || c == '.' || c == '-';
    };
    auto stop = [](char c) {
        return c == '\n' || c == '\r' || c == '\t' || c == '"' || c == '\'' || c == ':' || c == ',' ||
               c == ';' || c == ')' || c == '\0';
    };
    // Where a path that goes on at j ends.
    auto runEnd = [&](size_t j) {
        size_t k = j;
        while (k < n && !stop(text[k])) {
            if (text[k] == ' ') {
                bool slash = false;
                // Looks ahead through the next word for a "/". In "/shop/c/my file/x.txt now" the
                // blank after "my" belongs to the path, because "file/x.txt" has a slash, and the
                // blank before "now" ends it.
                for (size_t w = k + 1; w < n && text[w] != ' ' && !stop(text[w]); ++w)
                    if (text[w] == '/') slash = true;
                if (!slash) break;
            }
            ++k;
        }
        while (k > j && text[k - 1] == '.') --k;
        return k;
    };
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        bool mapped = false;
        // A path may start only where the character before it could not belong to one, so /shop/c
        // is not picked out of the middle of /mnt/shop/c/x.
        if (i == 0 || !pathChar(text[i - 1])) {
            for (const Mapping& m : maps) {
                if (text.compare(i, m.host.size(), m.host) != 0) continue;
                const size_t j = i + m.host.size();
                const size_t e = runEnd(j);
                std::string w = windowsOf(m, text.substr(j, e - j));
                if (w.empty()) continue;
                out += w;
                // Goes on after the whole path. Mapped host paths are not empty, so i moves
                // forward and the loop ends.
                i = e;
                mapped = true;
                break;
            }
        }
        if (!mapped) out += text[i++];
    }
    return out;
}

fs::path PathResolver::resolve(std::string_view windowsPath) const {
    // A NUL ends the path, as it does for the system calls.
    if (size_t z = windowsPath.find('\0'); z != std::string_view::npos)
        windowsPath = windowsPath.substr(0, z);

    // Ports are looked for before drives, and the whole text must be the name: "LPT1" is a port,
    // while "c:\LPT1" is an ordinary path on drive C.
    if (std::string port = portKey(windowsPath); !port.empty()) {
        if (auto it = ports_.find(port); it != ports_.end()) return it->second;
        return root_ / "ports" / port;
    }

    std::string_view rest = windowsPath;
    char drive = 'C';
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha((unsigned char)rest[0])) {
        drive = upper(rest[0]);
        rest.remove_prefix(2);
    }

    // Components, with "." and ".." taken lexically and never above the drive's folder.
    // Trailing blanks and dots of a name are dropped, as the platform does.
    std::vector<std::string> parts;
    size_t i = 0;
    // The "<=" gives the text after the last separator its turn. Empty parts are skipped, so "\x",
    // "x" and "\\x" come out the same.
    while (i <= rest.size()) {
        size_t j = i;
        while (j < rest.size() && rest[j] != '\\' && rest[j] != '/') ++j;
        std::string c(rest.substr(i, j - i));
        i = j + 1;
        if (c.empty() || c == ".") continue;
        if (c == "..") {
            // With nothing left to take away, ".." has no effect: "c:\..\..\x" gives x directly in
            // the drive's folder.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        while (!c.empty() && (c.back() == ' ' || c.back() == '.')) c.pop_back();
        // A name of blanks and dots alone, such as "...", is now empty and names nothing. This
        // comes after the test for "..", which would otherwise be trimmed away before it could go
        // up a folder.
        if (c.empty()) continue;
        parts.push_back(std::move(c));
    }

    fs::path out = driveFolder(drive);
    // The path as written, when it names an existing entry, is the answer: every one of its
    // components then exists as written, and the entry spelt as written wins at each. One look
    // instead of one per component for the paths the program uses again and again.
    if (!parts.empty()) {
        fs::path exact = out;
        for (const auto& c : parts) exact /= c;
        if (entryExists(exact)) return exact;
    }
    bool existing = true;  // whether out names an existing folder, worth searching
    for (const auto& c : parts) {
        if (existing) {
            // Clears existing once a name is not found, and the names after it are added as
            // written. With only "data" on the disk, "c:\DATA\New\x.txt" becomes data/New/x.txt in
            // the drive's folder.
            std::string m = matchComponent(out, c, &existing);
            out /= m;
        } else {
            out /= c;
        }
    }
    return out;
}

// --- The write fence ---------------------------------------------------------------------

namespace {

// The list holds plain pointers, so a resolver must be unfenced as often as it was fenced before
// it is destroyed.
std::vector<const PathResolver*>& fenced() {
    static std::vector<const PathResolver*> v;
    return v;
}

// The path with its links followed; a part that does not exist yet is taken as written below
// the deepest one that does.
fs::path followed(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(p, ec);
    // When the links cannot be followed, the path is only tidied as text, so the caller still gets
    // one to compare.
    return ec ? p.lexically_normal() : r;
}

bool within(const fs::path& p, const fs::path& folder) {
    const std::string& a = p.native();
    std::string f = folder.native();
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    // The character after the folder's name must be "/" or the end, so /shop/cash is not within
    // /shop/c. The root "/" is let through by itself, since it already ends in the slash.
    return a.compare(0, f.size(), f) == 0 && (a.size() == f.size() || a[f.size()] == '/' || f == "/");
}

}  // namespace

void PathResolver::fenceWrites(bool on) {
    // Counted: several programs may share one resolver.
    auto& v = fenced();
    if (on) {
        v.push_back(this);
    } else if (auto it = std::find(v.begin(), v.end(), this); it != v.end()) {
        v.erase(it);
    }
}

bool PathResolver::leavesDrives(const fs::path& host) const {
    const fs::path lexical = host.lexically_normal();
    // Ports are let through before the drives are looked at, so a port device that lies in a
    // drive's folder is still treated as a port.
    if (within(lexical, root_ / "ports")) return false;
    for (const auto& [port, device] : ports_)
        if (lexical == device.lexically_normal()) return false;
    std::vector<fs::path> drives;
    bool inDrive = false;
    // All 26 letters are asked, because a drive without a mapping has its default folder too.
    for (char l = 'A'; l <= 'Z'; ++l) {
        const fs::path d = driveFolder(l).lexically_normal();
        if (within(lexical, d)) inDrive = true;
        drives.push_back(d);
    }
    if (!inDrive) return false;
    // The folder the file goes into, links followed, must lie in a drive's folder, also followed.
    const fs::path where = followed(lexical.parent_path());
    // The usual case: the folder, links followed, is still in the drive that the path names. Both
    // sides are followed, so a drive folder that is itself a link is no reason to refuse.
    for (const fs::path& d : drives)
        if (within(lexical, d) && within(where, followed(d))) return false;
    // A link from one drive into another stays in the shop. With A on /media/usb, a link in drive
    // C to /media/usb/old passes here, provided that drive A's folder exists; a link to a folder
    // in no drive does not.
    for (const fs::path& d : drives) {
        std::error_code ec;
        if (fs::exists(d, ec) && within(where, followed(d))) return false;
    }
    return true;
}

bool writeLeavesShop(const fs::path& p) {
    for (const PathResolver* r : fenced())
        if (r->leavesDrives(p)) return true;
    return false;
}

// --- FileSystem --------------------------------------------------------------------------

bool FileSystem::exists(std::string_view p) const {
    std::error_code ec;
    // Links are followed here, so a link whose target is missing does not exist for this call,
    // though removeFile can still remove it.
    return fs::exists(host(p), ec);
}

bool FileSystem::isDirectory(std::string_view p) const {
    std::error_code ec;
    return fs::is_directory(host(p), ec);
}

int64_t FileSystem::fileLength(std::string_view p) const {
    struct stat st;
    // A folder gives -1 as well, so 0 or more means that there is something other than a folder at
    // the path.
    if (::stat(host(p).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

bool FileSystem::makeDirectory(std::string_view p) const {
    fs::path h = host(p);
    std::error_code ec;
    // leavesDrives judges the parent of the path it is given, so a made-up name "x" is added to
    // have the new folder itself checked. A folder that already exists needs no write and passes.
    if (!fs::is_directory(h, ec) && (seams::writeRefused(h) || writeLeavesShop(h / "x"))) return false;
    fs::create_directories(h, ec);
    // create_directories returns false for a folder that was there before, so the disk is asked
    // instead.
    return fs::is_directory(h, ec);
}

bool FileSystem::copyFile(std::string_view from, std::string_view to, std::string* error) const {
    fs::path src = host(from), dst = host(to);
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (writeLeavesShop(dst)) return fail("Cannot create " + std::string(to) + ": " + errorText(kOutsideShop));
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The type is then
    // checked on the open descriptor, so what is checked is also what gets read.
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0) return fail("Cannot open " + std::string(from) + ": " + std::strerror(errno));
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return fail("Not a file: " + std::string(from));
    }
    // The copy goes to a temporary file beside the destination and replaces it only when
    // complete, so a failed copy leaves the old destination as it was.
    const fs::path tmp = temporaryBeside(dst);
    int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        // Kept before close, which may change errno.
        int e = errno;
        ::close(in);
        return fail("Cannot create " + std::string(to) + ": " + std::strerror(e));
    }
    std::string buf(1 << 16, '\0');
    bool ok = true;
    int err = 0;
    for (;;) {
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false, err = errno;
            break;
        }
        if (n == 0) break;
        // write may take fewer bytes than asked, so the rest is offered again from off; a signal
        // before any byte was written just repeats the call.
        for (ssize_t off = 0; off < n;) {
            ssize_t w = ::write(out, buf.data() + off, size_t(n - off));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false, err = errno;
                break;
            }
            off += w;
        }
        if (!ok) break;
    }
    ::close(in);
    // The bytes are flushed before the rename, or a power cut could leave the new name on
    // incomplete content. Each step runs or counts only while ok holds, so err keeps the first
    // failure, but close comes first in its test and so runs in either case.
    if (ok && ::fsync(out) != 0) ok = false, err = errno;
    if (::close(out) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), dst.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail("Cannot copy " + std::string(from) + " to " + std::string(to) + ": " + std::strerror(err));
    }
    return true;
}

bool FileSystem::removeFile(std::string_view p) const {
    fs::path h = host(p);
    struct stat st;
    // lstat does not follow a link, so unlink below removes the link and not its target. Folders
    // are refused.
    if (::lstat(h.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (seams::writeRefused(h) || writeLeavesShop(h)) {
        errno = seams::writeRefused(h) ? EROFS : kOutsideShop;
        return false;
    }
    if (seams::removalRefused(h)) {
        errno = EBUSY;
        return false;
    }
    return ::unlink(h.c_str()) == 0;
}

bool FileSystem::renameFile(std::string_view from, std::string_view to) const {
    fs::path a = host(from), b = host(to);
    // A rename changes the folders at both ends, so both paths must pass these checks; the refusal
    // to be moved concerns the source alone.
    if (seams::writeRefused(a) || seams::writeRefused(b)) {
        errno = EROFS;
        return false;
    }
    if (writeLeavesShop(a) || writeLeavesShop(b)) {
        errno = kOutsideShop;
        return false;
    }
    if (seams::removalRefused(a)) {
        errno = EBUSY;
        return false;
    }
    // A rename never replaces an existing destination.
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two codes say that the flag is not supported. Any other, such as EEXIST for a
    // destination that is there, is the final answer and stays in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (entryExists(b)) return false;  // file system without the no-replace flag
    return ::rename(a.c_str(), b.c_str()) == 0;
}

std::vector<std::string> FileSystem::list(std::string_view folder, std::string_view pattern) const {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(host(folder), ec);
    // A folder that is missing or cannot be read gives an empty list, the same as an empty folder.
    if (ec) return names;
    // "*.*" names every entry, with or without an extension.
    bool all = pattern.empty() || pattern == "*" || pattern == "*.*";
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // An error midway ends the listing, and the names gathered so far are returned.
        if (ec) break;
        std::string n = it->path().filename().string();
        if (all || globMatch(pattern, n)) names.push_back(std::move(n));
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}

}  // namespace tav::files
