#pragma once
// Whole files onto a disk that may fill up or refuse: the copy of a whole file through a
// temporary file beside its target, the same-file test, and the writes that every whole-file
// writer of this layer goes through.
//
// Two seams let tests and the scenario runner act out what is hard to come by on a build
// machine: a folder that behaves as a disk with little room left, and a file that cannot be
// removed or renamed (as one held open by another station on a share).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tav::files {

enum class CopyStatus { Copied, SourceFailed, TargetFailed, SameFile };

struct CopyOutcome {
    CopyStatus status = CopyStatus::Copied;
    int error = 0;  // errno of the side that failed
    bool ok() const { return status == CopyStatus::Copied; }
};

// Copies the regular file `from` to `to`. The bytes go to a temporary file in the target's
// folder, are flushed and only then renamed over `to`, so a copy that fails (a full disk, a
// disk pulled out) leaves the target as it was and no temporary file behind. A target that is
// the source itself (same device and inode, whatever path or link led there) is refused before
// anything is written. A target that is a link is replaced by the copy, never followed, so no
// file outside the target's folder changes. The copy keeps the source's permission bits where
// the disk keeps any.
CopyOutcome copyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether two paths name one file or folder (device and inode, links followed); false when
// either is missing.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Writes all n bytes to fd, going on after a signal; false with errno set on failure.
bool writeFully(int fd, const char* data, size_t n);

// A suffix for a temporary file's name, unique across the processes and stations that share a
// folder.
std::string tempSuffix();

// The temporary file of a write of `target`: beside it, named "." + its name + tempSuffix(). Every
// temporary file of this layer is named so; readTemporaryName tells such a name again.
std::filesystem::path temporaryBeside(const std::filesystem::path& target);

struct TemporaryName {
    std::string target;   // the name of the file it was written for
    long pid = 0;         // the process that wrote it
    std::string machine;  // the machine's tag ("" in names of older programs)
};
std::optional<TemporaryName> readTemporaryName(std::string_view entry);

// Removes from `folder` the temporary files (of `target` only, when given; SQLite's journal of
// a temporary database included) that a write cut short left: those of a process of this
// machine that no longer runs, and any a day old. The number removed.
int removeStaleTemporaries(const std::filesystem::path& folder, std::string_view target = {});

// Writes all n bytes to fd, an open file directly in `folder`; false with errno set on failure.
bool writeAllInFolder(int fd, const std::filesystem::path& folder, const char* data, size_t n);

// Causes of failure of this layer, carried in errno beside the system's own codes.
constexpr int kNotRegularFile = 10001;  // a pipe, a device, a folder where a file belongs
constexpr int kFileTooLarge = 10002;    // a file past the size its reader takes
constexpr int kLinkNotFollowed = 10003; // a link where a file is written in place
constexpr int kWriteTimedOut = 10004;   // a device that took no bytes within its time limit
constexpr int kOutsideShop = 10005;     // a folder that a link leads out of the shop's drives

// Whether a write of the file at p would land outside the folders that the shop's drives map
// to, through a link somewhere on its way (a linked folder, a linked drive folder's content).
// Only paths in a drive's folder are fenced, and only while a PathResolver is fenced
// (PathResolver::fenceWrites); port files and devices are ports, never fenced.
bool writeLeavesShop(const std::filesystem::path& p);

// The cause in a few words for a message: the system's text for its codes ("Permission
// denied", "Read-only file system"), "Not a regular file" ... for those of this layer.
std::string errorText(int err);

namespace seams {
// The folder acts as a disk with freeBytes of room beyond what its files hold now: a write
// into a file directly in it that would take its files' sizes past that writes what fits and
// fails with ENOSPC. A negative freeBytes ends the act for that folder.
void setDiskFree(const std::filesystem::path& folder, int64_t freeBytes);
// The file (by device and inode) can be neither removed nor renamed: EBUSY.
void setUndeletable(const std::filesystem::path& file);
// The folder acts as a read-only disk: a file directly in it cannot be created, opened for
// writing, replaced or removed (EROFS). false ends the act.
void setReadOnly(const std::filesystem::path& folder, bool on = true);
// Whether a write to the file at p (in a folder that setReadOnly named) is refused.
bool writeRefused(const std::filesystem::path& p);
// The room the folder's act leaves (0 or more); INT64_MAX when no act holds for it. Writes in
// place that grow a file (fixed-record files) ask it first.
int64_t roomLeft(const std::filesystem::path& folder);
// Ends every act of this process.
void clearAll();
// Whether the entry at p (not followed) is one that setUndeletable named.
bool removalRefused(const std::filesystem::path& p);
}  // namespace seams

}  // namespace tav::files
