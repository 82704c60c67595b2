// The settings loaders of the start-up: the station settings (system.dat, tmu200.dat), the
// store identity and the shop settings of the data directory.

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "back_office/drivercash.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "program/vb.h"
#include "startup/startup.h"

namespace tav {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw StartupError("Unable to start Tavolena: the file " + path + " " + problem + ".");
}

// A whole number of the 16-bit range from the leading number of a text.
bool toInt16(std::string_view text, int16_t& out) {
    double v = std::round(vb::Val(text));
    if (v < -32768 || v > 32767) return false;
    out = static_cast<int16_t>(v);
    return true;
}

// The line of a settings file by its number (1 = the header); nullptr past the end.
const std::string* lineAt(const std::vector<std::string>& lines, size_t number) {
    return number >= 1 && number <= lines.size() ? &lines[number - 1] : nullptr;
}

// Stores the value of a line when it has one.
void takeValue(const std::vector<std::string>& lines, size_t number, std::string& into) {
    std::string v;
    if (const std::string* l = lineAt(lines, number); l && SettingValue(*l, v)) into = v;
}

// Password characters are stored as 5-digit numbers: the code plus 12345 times the position.
constexpr int kPasswordShift[4] = {12345, 24690, 37035, 49380};

}  // namespace

std::vector<std::string> ReadSettingsLines(Program& p, const std::string& path, size_t minLines) {
    int err = 0;
    auto lines = files::readLines(p.host(path), &err, files::kSettingsFileLimit);
    if (!lines) fail(path, files::readProblem(err));
    if (lines->size() < minLines) {
        fail(path, "holds " + std::to_string(lines->size()) +
                       (lines->size() == 1 ? " line" : " lines") + " but must hold at least " +
                       std::to_string(minLines));
    }
    return std::move(*lines);
}

std::string MessageQuote(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    if (text.size() > kShown) out += "...";
    return out + "\"";
}

bool SettingValue(std::string_view line, std::string& value) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    value.assign(line.substr(eq + 1));
    return true;
}

std::string SettingName(std::string_view line) {
    return std::string(line.substr(0, std::min(line.find('='), size_t(20))));
}

// ---- Store identity ------------------------------------------------------------------------

void LoadStoreIdentity(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gLocalDir + "store.dat";
    auto lines = ReadSettingsLines(p, path, 1);
    std::string name;
    takeValue(lines, 2, name);
    g.gStoreName = vb::UCase(name);
    takeValue(lines, 3, g.gStoreAddress);
    takeValue(lines, 4, g.gStorePhone);
}

// ---- Station settings ----------------------------------------------------------------------

namespace {

// A folder name that the station can use as written: no control characters (a NUL would end
// the path early), none of the characters a Windows path cannot hold, a drive letter only at
// the start, and the closing "\" that file names are appended to.
std::string dataDirectoryProblem(const std::string& dir) {
    if (dir.empty()) return "names no data directory";
    for (size_t i = 0; i < dir.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(dir[i]);
        if (c < 0x20 || c == 0x7F || std::string_view("<>\"|?*").find(char(c)) != std::string_view::npos ||
            (c == ':' && i != 1))
            return "names the data directory " + MessageQuote(dir) + ", which holds a character no folder name can hold";
    }
    if (dir.back() != '\\') return "names the data directory " + MessageQuote(dir) + ", which must end with \"\\\"";
    return {};
}

}  // namespace

void LoadSystemSettings(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gLocalDir + "system.dat";
    std::string problem;
    bool refused = false;  // a client station that finds no server
    try {
        // The whole file is read and checked before anything is made in the data directory, so a
        // damaged file never leaves folders behind under a name it garbled.
        int err = 0;
        auto lines = files::readLines(p.host(path), &err, files::kSettingsFileLimit);
        if (!lines) {
            throw std::runtime_error(err == ENOENT || err == ENOTDIR
                                         ? "File not found: " + path
                                         : "The file " + path + " " + files::readProblem(err) + ".");
        }
        if (lines->empty()) throw std::runtime_error("Input past end of file: the file " + path + " is empty.");
        auto damaged = [&](size_t fileLine, const std::string& what) {
            return std::runtime_error("The file " + path + " is damaged: line " + std::to_string(fileLine) + " " +
                                      what + ".");
        };
        bool dataLine = false;
        for (size_t n = 1; n < lines->size(); ++n) {  // data line n is file line n + 1
            std::string v;
            const bool has = SettingValue((*lines)[n], v);
            if (n == 1) dataLine = has;
            if (!has) continue;
            switch (n) {
            case 1: g.gDataDir = v; break;
            case 2:
                if (!toInt16(v, g.gStationRole))
                    throw damaged(3, "holds the station role " + MessageQuote(v) + ", out of range");
                break;
            case 3: g.gRetrievePasswordRequired = vb::LCase(v); break;
            case 4: g.gSaveLastOrder = vb::LCase(v); break;
            case 5: g.gArchiveOrders = vb::LCase(v); break;
            case 6: g.gBackupDir = vb::LCase(v); break;
            case 7: g.gSalesHistory = vb::LCase(v); break;
            case 8: case 9: case 10: case 11: g.gPageCaptions[n - 8] = v; break;
            case 12: g.gMapUrlTemplate = v; break;
            case 13: g.gMapBrowserCommand = vb::Trim(v) + " "; break;
            case 14: g.gSystemReports = v; break;
            case 15: g.gTwoForOneSwitch = v; break;
            case 16: g.gDevelopmentMode = v; break;
            default: break;
            }
        }
        if (!dataLine) throw damaged(2, "names no data directory (it holds no \"=\")");
        if (const std::string why = dataDirectoryProblem(g.gDataDir); !why.empty()) throw damaged(2, why);

        // The data directory itself: a client finds it on the server, or finds no server.
        const bool folder = p.fs().isDirectory(g.gDataDir);
        if (g.gStationRole == 2 && (!folder || p.fs().list(g.gDataDir, "*.dat").empty())) {
            refused = true;
        } else if (!folder) {
            throw std::runtime_error("Path not found: the data directory " + g.gDataDir + " named on line 2 of " +
                                     path + " " + (p.fs().exists(g.gDataDir) ? "is not a folder." : "does not exist."));
        } else {
            for (const char* name : {"sales", "lastord"}) {
                const std::string dir = g.gDataDir + name;
                if (!p.fs().isDirectory(dir) && !p.fs().makeDirectory(dir))
                    throw std::runtime_error("Path/File access error: cannot create the folder " + dir + ".");
            }
        }
    } catch (const std::runtime_error& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        p.MsgBox(problem + "\n\nUnable to start Tavolena, unexpected error.\r\n" + problem +
                     "\nThe server computer must be turned on before the client computer(s).",
                 forms::Buttons::OK, kStartupErrorTitle);
        p.endProgram();
    }
    if (refused) {
        p.MsgBox("Unable to connect to server.\nThe server computer must be turned on before the "
                 "client computer(s).",
                 forms::Buttons::OK);
        p.endProgram();
    }
}

void LoadPrinterSettings(Program& p) {
    W_SERAFO1& g = p.g;
    auto lines = ReadSettingsLines(p, g.gLocalDir + "tmu200.dat", 2);
    takeValue(lines, 3, g.gPrinterFontName);
    std::string v;
    if (const std::string* l = lineAt(lines, 4); l && SettingValue(*l, v) &&
                                                 !toInt16(v, g.gPrinterFontSize))
        fail(g.gLocalDir + "tmu200.dat", "holds a printer font size out of range");
    if (const std::string* l = lineAt(lines, 5); l && SettingValue(*l, v))
        g.gUseWindowsPrinter = vb::Trim(vb::LCase(v));
    takeValue(lines, 6, g.gPrinterPortPath);
}

// ---- Print, password and driver settings ---------------------------------------------------

std::string EncodePasswordLine(const std::string& password) {
    const std::string pw = vb::Fixed(password, 4);
    std::string out;
    char buf[8];
    for (int k = 0; k < 4; ++k) {
        std::snprintf(buf, sizeof buf, "%05d", static_cast<unsigned char>(pw[k]) + kPasswordShift[k]);
        out += buf;
    }
    return out;
}

bool DecodePasswordLine(std::string_view line, std::string& password) {
    std::string chars;
    for (int k = 0; k < 4; ++k) {
        const std::string group = vb::Mid(line, size_t(5 * k + 1), 5);
        if (group.size() != 5) return false;
        const double code = std::round(vb::Val(group)) - kPasswordShift[k];
        if (code < 0 || code > 255) return false;
        chars += static_cast<char>(static_cast<unsigned char>(code));
    }
    password = vb::Trim(chars);
    return true;
}

void LoadPasswords(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "password.dat";
    std::string text;
    try {
        text = ReadTextFile(p, path, files::kSettingsFileLimit);
    } catch (const FileError& e) {
        fail(path, files::readProblem(e.cause));
    }
    const size_t br = text.find("\r\n");
    if (br == std::string::npos) fail(path, "holds only one password line");
    // The passwords themselves never appear in a message.
    if (!DecodePasswordLine(std::string_view(text).substr(0, br), g.gPassword1) ||
        !DecodePasswordLine(std::string_view(text).substr(br + 2), g.gPassword2))
        fail(path, "is damaged");
}

void LoadPrintSettings(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "print.dat";
    std::string err;
    auto f = files::RecordFile::open(p.host(path), 119, &err);
    if (!f) fail(path, "cannot be opened (" + err + ")");
    std::string rec;
    if (!f->get(1, rec)) fail(path, "cannot be read");
    g.gBillHeader1 = files::field::getText(rec, 0, 39);
    g.gBillHeader2 = files::field::getText(rec, 39, 39);
    g.gBillFooter = files::field::getText(rec, 78, 39);
    g.gPrintFeedLines = files::field::getI16(rec, 117);
}

void BuildPrintTrailer(Program& p) {
    for (int i = 0; i < p.g.gPrintFeedLines; ++i) p.g.gPrintTrailer += '\n';
}

void LoadRedPrintWords(Program& p) {
    W_SERAFO1& g = p.g;
    auto lines = ReadSettingsLines(p, g.gDataDir + "redprint.dat", 2);
    std::string* words[3] = {&g.gRedWord1, &g.gRedWord2, &g.gRedWord3};
    for (size_t i = 0; i < 3; ++i) {
        std::string v;
        if (const std::string* l = lineAt(lines, 3 + i); l && SettingValue(*l, v))
            *words[i] = vb::Left(v, 5);
    }
}

void LoadDriverNames(Program& p) {
    auto lines = ReadSettingsLines(p, p.g.gDataDir + "drivers.dat", 1);
    forms::ComboBox& list = p.form<drivercash>().Combo1;
    for (size_t i = 1; i < lines.size(); ++i) list.AddItem(lines[i]);
}

void LoadPromo(Program& p) {
    W_SERAFO1& g = p.g;
    auto lines = ReadSettingsLines(p, g.gDataDir + "promo.dat", 5);
    std::string* switches[3] = {&g.gPromoWalkIn, &g.gPromoPickUp, &g.gPromoDelivery};
    for (size_t i = 0; i < 3; ++i) {
        std::string v;
        if (SettingValue(lines[1 + i], v)) *switches[i] = vb::Trim(v);
    }
    for (size_t i = 5; i < lines.size(); ++i) g.gPromoText += lines[i] + "\n\r";
}

void LoadCustomerCount(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "cuscount.dat";
    g.gCustomerCountOpen = true;
    if (!p.fs().exists(path)) return;
    std::string text;
    try {
        text = ReadTextFile(p, path, files::kSettingsFileLimit);
    } catch (const FileError& e) {
        fail(path, files::readProblem(e.cause));
    }
    int16_t n = 0;
    if (!toInt16(vb::Trim(text), n)) fail(path, "holds a count out of range");
    g.gNewCustomerCount = n;
    g.gStartCustomerCount = n;
}

// ---- Prices and menus ----------------------------------------------------------------------

namespace {
// Where a settings value stands, for a message.
std::string onLine(size_t fileLine) { return "on line " + std::to_string(fileLine); }
}  // namespace

void LoadPizzaPrices(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "pizzapri.dat";
    auto lines = ReadSettingsLines(p, path, 5);
    for (size_t s = 0; s < 4; ++s) {
        std::string v;
        const std::string& l = lines[1 + s];
        g.gExtraToppingPrice[s] = ShopPrice(path, onLine(2 + s), SettingValue(l, v) ? std::string_view(v) : l);
    }
}

void LoadDiscountPrices(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "discount.dat";
    auto lines = ReadSettingsLines(p, path, 1);
    for (size_t n = 1; n < lines.size(); ++n) {
        std::string v;
        if (!SettingValue(lines[n], v)) continue;
        if (n > 48) fail(path, "holds more than 48 prices");
        g.gDiscountPrices[n] = ShopPrice(path, onLine(n + 1), v);
    }
}

// A list line without "=" repeats the entry before it (an empty one at the start).
struct ListEntry {
    std::string name, value;
    bool named = false;
};
static ListEntry listEntry(const std::string& line, const ListEntry& previous) {
    ListEntry e;
    if (SettingValue(line, e.value)) {
        e.name = SettingName(line);
        e.named = true;
    } else {
        e.name = previous.name;
        e.value = previous.value;
    }
    return e;
}

std::vector<std::string> LoadPriceList(Program& p, const std::string& fileName) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + fileName;
    auto lines = ReadSettingsLines(p, path, 1);
    const bool drinks = fileName == "drinks1.dat";
    std::vector<std::string> names;
    ListEntry e;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (i >= g.gDrinkPrices.size()) fail(path, "holds more than 51 entries");
        e = listEntry(lines[i + 1], e);
        names.push_back(e.name);
        if (drinks) {
            ShopPrice(path, onLine(i + 2) + " (" + MessageQuote(e.name) + ")", e.value);
            g.gDrinkPrices[i] = e.value;
        }
    }
    return names;
}

std::vector<std::string> LoadExtraToppings(Program& p) {
    auto lines = ReadSettingsLines(p, p.g.gDataDir + "xtra_top.dat", 1);
    std::vector<std::string> entries;
    for (size_t i = 1; i < lines.size(); ++i) entries.push_back(vb::Left(lines[i], 19));
    return entries;
}

std::vector<std::string> LoadSpecials(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "special.dat";
    auto lines = ReadSettingsLines(p, path, 1);
    std::vector<std::string> captions;
    ListEntry e;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        e = listEntry(lines[i + 1], e);
        if (e.named) g.gSpecialNames += e.name + ",";
        g.gSpecialPrices.push_back(ShopPrice(path, onLine(i + 2) + " (" + MessageQuote(e.name) + ")", e.value));
        captions.push_back(e.name);
    }
    return captions;
}

std::vector<std::string> LoadTwinSpecials(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "twinsp.dat";
    auto lines = ReadSettingsLines(p, path, 1);
    std::vector<std::string> captions(1);
    ListEntry e;
    for (size_t k = 1; k < lines.size(); ++k) {
        e = listEntry(lines[k], e);
        if (e.named) g.gTwinSpecialNames += e.name + ",";
        if (k <= 25) {
            g.gTwinSpecialPrice[k] = ShopPrice(path, onLine(k + 1) + " (" + MessageQuote(e.name) + ")", e.value);
            captions.push_back(e.name);
        }
    }
    return captions;
}

void LoadTwoForOnePrices(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "241spec.dat";
    auto lines = ReadSettingsLines(p, path, 7);
    std::string v;
    for (size_t s = 0; s < 4; ++s)
        if (SettingValue(lines[1 + s], v)) g.gTwoForOnePrice[s] = ShopPrice(path, onLine(2 + s), v);
    if (SettingValue(lines[5], v)) g.gTwoForOneDeliveryPrice = ShopPrice(path, onLine(6), v);
    if (SettingValue(lines[6], v)) g.gTwoForOneDeliveryText = v;
}

void LoadPercentDiscount(Program& p) {
    W_SERAFO1& g = p.g;
    const std::string path = g.gDataDir + "percent.dat";
    auto lines = ReadSettingsLines(p, path, 3);
    std::string v;
    if (SettingValue(lines[1], v)) g.gPercentRate = ShopPrice(path, onLine(2), vb::Trim(v));
    if (SettingValue(lines[2], v)) g.gPercentLabel = vb::Trim(v);
}

}  // namespace tav
