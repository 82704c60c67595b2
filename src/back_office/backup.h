#pragma once
// The backup of the system files: the shop's menu, customer and street databases, the settings
// files, the program and the setup program, copied from the data directory to the backup folder
// of the station settings (a removable disk). A disk that fills up is handled file by file: no
// partial copy stays, and the user may insert another disk and carry on with the same file.

#include <array>
#include <filesystem>
#include <string>

namespace tav {

class Program;

// The files the backup copies, in this order, spelled as they are written to the backup folder.
inline constexpr std::array<const char*, 31> kBackupFiles = {
    "scr1.mdb",     "scr2.mdb",     "scr3.mdb",    "scr4.mdb",     "name.mdb",     "name744.MDB",
    "name748.MDB",  "name749.mdb",  "STREETS.mdb", "EXTRA2.MDB",   "EXTRA3.MDB",   "EXTRA4.MDB",
    "system.dat",   "promo.dat",    "redprint.dat", "tmu200.dat",  "pizzapri.dat", "241spec.dat",
    "drinks1.dat",  "xtra_top.DAT", "page1.dat",   "discount.dat", "special.dat",  "misc.dat",
    "print.dat",    "password.dat", "taxes.dat",   "DRIVERS.dat",  "CUSTOMER.dat", "tavolena.exe",
    "setup.exe"};

// Action 3 of the password prompt, run by its Ok once password 1 is accepted: empties and hides
// the prompt, asks for confirmation, closes the databases the screens hold open, copies
// gDataDir & name to gBackupDir & name for each file of the list, opens the databases again and
// ends with the order screen enabled and the focus on ENTERORDER (Cancel at the confirmation:
// the order screen enabled and focused, nothing closed or copied). A backup folder that is the
// data directory or the station's folder is refused before anything is copied.
void BackUpSystemFiles(Program& p);

// One file's copy to the backup folder, as the backup makes it: through a temporary file in the
// backup folder, renamed over the target once whole, so a copy that fails leaves an earlier copy
// as it was; a target that is the source itself is refused before anything is written.
struct BackupCopyResult {
    bool ok = false;
    bool diskFull = false;    // the target has no room left
    bool sameFile = false;    // the target is the source file itself
    std::string description;  // the error's description ("File not found", "Disk full", ...)
};
BackupCopyResult CopyFileForBackup(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tav
