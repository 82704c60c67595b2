#pragma once
// Windows paths as the program builds them ("c:\tavolena\quintaro\system.dat", gDataDir &
// "orders.dat", "A:\SALE2026.MDB", "LPT1") mapped to the host.
//
// A drive letter maps to a folder under the shop root (c:\ -> <root>/c/, a:\ -> <root>/a/), each
// drive can be pointed elsewhere by the file <root>/drives.conf (lines "A=/media/usb"); "\"
// becomes "/"; every component is matched without regard to case (an existing entry wins, a new
// file keeps the case written). Port names (LPT1, LPT2, PRN, COM1 ...) map to device files, by
// default under <root>/ports/ (so a port is a plain file there), re-pointable in drives.conf
// ("LPT1=/dev/usb/lp0").

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::files {

namespace fs = std::filesystem;

class PathResolver {
public:
    // root: the shop root; drives.conf under it is read here (a damaged line is ignored).
    explicit PathResolver(fs::path root);
    // $TAVOLENA_ROOT, else $XDG_DATA_HOME/tavolena, else ~/.local/share/tavolena.
    static fs::path defaultRoot();

    const fs::path& root() const { return root_; }
    void setDrive(char letter, fs::path folder);
    fs::path driveFolder(char letter) const;

    // The host path for a Windows path. Relative paths (and "\..." without a drive) are taken
    // under drive C's root; "." and ".." are taken lexically and never leave the drive's folder;
    // trailing blanks and dots of a name are dropped; a NUL ends the path. When several entries
    // match without regard to case, the exact spelling wins, else the first by name.
    fs::path resolve(std::string_view windowsPath) const;
    // True for LPT1-9, PRN, COM1-9 (with or without a trailing ":").
    static bool isPortName(std::string_view name);

    // The way back, for messages: the shop's Windows path of a host path. A path in a drive's
    // folder gives the drive letter and the names below it ("c:\tavolena\data\orders.dat",
    // "a:\"); a port's device gives the port's name ("LPT1"). A path in no drive's folder is
    // given back as it is.
    std::string windowsPath(const fs::path& host) const;
    // The text with every host path of a drive or port in it written as windowsPath writes it
    // ("Cannot open <root>/c/noport/port.txt: ..." -> "Cannot open c:\noport\port.txt: ...").
    // A path ends at a line end, a quote, ":", ",", ";" or ")", and at a blank unless the next
    // word goes on with a "/"; dots that end it are the sentence's.
    std::string windowsText(std::string_view text) const;

    // While fenced, the file layer's writers refuse a file of a drive's folder whose folder,
    // links followed, lies in no drive's folder (files::writeLeavesShop). A program fences its
    // resolver for its life.
    void fenceWrites(bool on);
    // Whether host, a path in one of the drives' folders, lies (links followed) outside them
    // all. false for paths in no drive's folder and for ports.
    bool leavesDrives(const fs::path& host) const;

private:
    struct Mapping {
        std::string host;     // the folder or device, as resolve() builds it
        std::string windows;  // "c:\" for a drive; the port name for a port's device
        enum Kind { Drive, PortDevice, PortFolder } kind = Drive;
    };
    // Longest host path first.
    std::vector<Mapping> mappings() const;
    static std::string windowsOf(const Mapping& m, std::string_view rest);

    fs::path root_;
    std::map<char, fs::path> drives_;        // upper-case letter -> folder
    std::map<std::string, fs::path> ports_;  // upper-case port name -> device path
};

// File operations by Windows path, as the program uses them.
class FileSystem {
public:
    explicit FileSystem(PathResolver& resolver) : r_(resolver) {}
    PathResolver& resolver() const { return r_; }
    fs::path host(std::string_view windowsPath) const { return r_.resolve(windowsPath); }

    bool exists(std::string_view p) const;
    bool isDirectory(std::string_view p) const;
    // -1 when missing.
    int64_t fileLength(std::string_view p) const;
    // Creates the folder and its parents; true when it exists afterwards.
    bool makeDirectory(std::string_view p) const;
    // Replaces an existing destination, through a temporary file beside it, so a failed copy
    // leaves the old destination. false (with *error) on failure.
    bool copyFile(std::string_view from, std::string_view to, std::string* error = nullptr) const;
    bool removeFile(std::string_view p) const;
    // Never replaces an existing destination (false then).
    bool renameFile(std::string_view from, std::string_view to) const;
    // Names (not paths) of the entries of a folder matching a pattern with * and ? (case-
    // insensitive), sorted by name without regard to case.
    std::vector<std::string> list(std::string_view folder, std::string_view pattern = "*") const;

private:
    PathResolver& r_;
};

}  // namespace tav::files
