// The backup of the system files (action 3 of the password prompt).
//
// The databases that the screens hold open are closed before the copy and opened again after
// it, on every way out. Only the data sources that were open are closed, and exactly those are
// opened again; one that cannot be opened again is named in a message.
#include "back_office/backup.h"

#include <cerrno>
#include <functional>
#include <vector>

#include "back_office/password.h"
#include "customers/Form2.h"
#include "order_screen/Form1.h"
#include "platform/files/disk.h"
#include "program/program.h"

namespace tav {

using namespace forms;

namespace {

bool isDiskFull(int e) { return e == ENOSPC || e == EDQUOT; }

// The description the user sees for an error of the source side and of the target side.
std::string sourceError(int e) {
    switch (e) {
        case ENOENT: case ENOTDIR: return "File not found";
        case EACCES: case EPERM: return "Permission denied";
        case EBUSY: case ETXTBSY: return "File already open";
        default: return "Path/File access error";
    }
}

std::string targetError(int e) {
    if (isDiskFull(e)) return "Disk full";
    switch (e) {
        case ENOENT: case ENOTDIR: return "Path not found";
        case EACCES: case EPERM: case EROFS: return "Permission denied";
        case ENXIO: case ENODEV:
#ifdef ENOMEDIUM
        case ENOMEDIUM:
#endif
            return "Device unavailable";
        case EIO: return "Device I/O error";
        case EBUSY: case ETXTBSY: return "File already open";
        default: return "Path/File access error";
    }
}

// A data source the backup closed, and how to open it again.
struct HeldSource {
    std::string name;  // "Form1.Data1"
    db::DataSource* source;
    std::function<void()> afterOpen;  // keeps a screen's bound controls in step
};

// The data sources in the order they are closed, with those that were open marked.
struct HeldDatabases {
    std::vector<HeldSource> closed;  // in closing order
};

HeldDatabases closeDatabases(Program& p) {
    Form1& f1 = p.form<Form1>();
    std::vector<HeldSource> all = {{"Form1.Data1", &f1.Data1, nullptr}, {"Form1.Data2", &f1.Data2, nullptr},
                                   {"Form1.Data3", &f1.Data3, nullptr}, {"Form1.Data4", &f1.Data4, nullptr},
                                   {"Form1.Data5", &f1.Data5, nullptr}, {"Form1.Data6", &f1.Data6, nullptr}};
    // The maintenance screen's source exists only once that screen has been created.
    if (p.isLoaded("Form2")) {
        Form2& f2 = p.form<Form2>();
        all.push_back({"Form2.Data1", &f2.Data1, [&f2] { f2.ShowCurrentRecord(); }});
    }
    all.push_back({"Form1.datGeneral", &f1.datGeneral, nullptr});
    HeldDatabases held;
    for (auto& s : all) {
        if (!s.source->isOpen()) continue;
        s.source->Close();
        if (s.afterOpen) s.afterOpen();  // the bound labels show no record while it is closed
        held.closed.push_back(s);
    }
    return held;
}

// Opens the closed sources again, in the order given by their names; each on the database name
// and table it holds.
void reopenDatabases(Program& p, const HeldDatabases& held, const std::vector<std::string>& order) {
    for (const std::string& name : order) {
        for (const HeldSource& s : held.closed) {
            if (s.name != name) continue;
            const bool ok = s.source->Refresh();
            if (s.afterOpen) s.afterOpen();
            if (!ok) {
                const std::string what = s.source->displayName().empty() ? s.source->DatabaseName().string()
                                                                         : s.source->displayName();
                p.MsgBox("The database " + what + " could not be opened again (" + s.source->error() +
                             "). Restart the program before taking orders.",
                         Buttons::OK, "ERROR");
            }
        }
    }
}

const std::vector<std::string> kReopenAfterCopy = {"Form1.Data4", "Form1.Data5", "Form2.Data1", "Form1.Data3",
                                                   "Form1.Data6", "Form1.Data1", "Form1.Data2", "Form1.datGeneral"};
const std::vector<std::string> kReopenAfterError = {"Form1.Data1", "Form1.Data2", "Form1.Data3", "Form1.Data4",
                                                    "Form1.Data5", "Form1.Data6", "Form2.Data1", "Form1.datGeneral"};

}  // namespace

BackupCopyResult CopyFileForBackup(const std::filesystem::path& from, const std::filesystem::path& to) {
    BackupCopyResult r;
    const files::CopyOutcome c = files::copyWholeFile(from, to);
    switch (c.status) {
        case files::CopyStatus::Copied:
            r.ok = true;
            break;
        case files::CopyStatus::SameFile:
            r.sameFile = true;
            break;
        case files::CopyStatus::SourceFailed:
            // A read that fails part-way is the disk's; an open that fails, the file's.
            r.description = c.error == EIO ? "Device I/O error" : sourceError(c.error);
            break;
        case files::CopyStatus::TargetFailed:
            r.diskFull = isDiskFull(c.error);
            r.description = targetError(c.error);
            break;
    }
    return r;
}

void BackUpSystemFiles(Program& p) {
    W_SERAFO1& g = p.g;
    Form1& f1 = p.form<Form1>();
    password& pw = p.form<password>();

    pw.Text1.setText("");
    pw.Hide();
    f1.setEnabled(false);

    if (p.MsgBox("Press OK to backup your Tavolena system files.", Buttons::OKCancel,
                 "Backup Tavolena system files?") != Answer::OK) {
        f1.setEnabled(true);
        f1.SetFocus();
        return;
    }

    // A backup folder that is the data directory or the station's folder (whatever drive, link or
    // spelling leads there) would put the files over themselves or over the station's own.
    const std::filesystem::path folder = p.host(g.gBackupDir + kBackupFiles[0]).parent_path();
    std::string live;
    if (files::sameFile(folder, p.host(g.gDataDir)))
        live = "the shop's data directory " + g.gDataDir;
    else if (files::sameFile(folder, p.host(g.gLocalDir)))
        live = "this station's folder " + g.gLocalDir;
    if (!live.empty()) {
        p.MsgBox("The backup folder " + g.gBackupDir + " is " + live +
                     ".\nNothing has been copied. Set another backup folder (a disk) in system.dat.",
                 Buttons::OK, "ERROR");
        f1.setEnabled(true);
        f1.ENTERORDER.SetFocus();
        return;
    }

    f1.waitmessage.setCaption("Copying system files.");
    f1.PLEASEWAIT.setVisible(true);
    f1.Refresh();

    // Temporary files of a backup cut short on this disk go first.
    files::removeStaleTemporaries(folder);
    const HeldDatabases held = closeDatabases(p);
    auto finish = [&](const std::vector<std::string>& order) {
        reopenDatabases(p, held, order);
        f1.setEnabled(true);
        f1.ENTERORDER.SetFocus();
    };

    for (size_t k = 0; k < kBackupFiles.size();) {
        const std::string name = kBackupFiles[k];
        const std::string target = g.gBackupDir + name;
        const BackupCopyResult r = CopyFileForBackup(p.host(g.gDataDir + name), p.host(target));
        if (r.ok) {
            ++k;
            continue;
        }
        if (r.diskFull) {
            // The copy left no partial file, and a copy of an earlier backup stays whole.
            if (p.MsgBox("Insert a blank disk (or make space) and press OK when ready.", Buttons::OKCancel,
                         "DISK IS FULL") == Answer::OK) {
                // The same file again, onto the disk now in the drive.
                f1.PLEASEWAIT.setVisible(true);
                continue;
            }
            p.MsgBox("Please remove disk and press OK.", Buttons::OK, "");
            f1.PLEASEWAIT.setVisible(false);
            finish(kReopenAfterError);
            return;
        }
        f1.PLEASEWAIT.setVisible(false);
        const std::string description =
            r.sameFile ? target + " is the same file as " + g.gDataDir + name : r.description;
        p.MsgBox("Error in copying files.\n(" + description + ")\nCheck to see if disk is in drive ", Buttons::OK,
                 "ERROR");
        finish(kReopenAfterError);
        return;
    }

    f1.PLEASEWAIT.setVisible(false);
    p.MsgBox("Finished copying files.\nRemove disk and press OK", Buttons::OK, "FINISHED COPYING");
    finish(kReopenAfterCopy);
}

}  // namespace tav
