// The start-up of the whole program (the load event of the order screen), the order screen's
// activation rule and its Exit command, and the small shared procedures they use.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "back_office/cashout.h"
#include "back_office/password.h"
#include "back_office/previous_days.h"
#include "back_office/saleshis.h"
#include "bills/sales.h"
#include "customers/Form2.h"
#include "customers/Form4.h"
#include "customers/frmKeyboardAddress.h"
#include "customers/reminder.h"
#include "order_screen/Form1.h"
#include "platform/files/disk.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"
#include "program/vb.h"
#include "startup/Form3.h"
#include "startup/startup.h"

namespace tav {

using forms::Answer;
using forms::Buttons;

void ApplyStationRole(Program& p, forms::Menu& dayendreport, forms::Menu& salesreport,
                      forms::Menu& mnuLoadPreviousDaysSales) {
    if (p.g.gStationRole != 2) return;
    dayendreport.setVisible(false);
    salesreport.setVisible(false);
    mnuLoadPreviousDaysSales.setVisible(false);
}

// ---- The new-customer count -----------------------------------------------------------------

namespace {

// How long the end waits for another station that holds cuscount.dat.
constexpr int kCustomerCountWaitMs = 10000;

// cuscount.dat where none is: made whole, holding 0, as one step, so that no station ever finds
// it empty; a station that made it first keeps its own.
void makeCustomerCountFile(const std::filesystem::path& host) {
    std::error_code ec;
    if (std::filesystem::exists(host, ec)) return;
    const std::filesystem::path tmp =
        host.parent_path() / ("." + host.filename().string() + ".new" + std::to_string(::getpid()));
    if (!files::writeAllAtomic(tmp, "0\r\n")) return;
    if (::link(tmp.c_str(), host.c_str()) != 0 && errno != EEXIST) {
        // A share without hard links: made in place, empty only for the moment of the write.
        int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            const ssize_t w = ::write(fd, "0\r\n", 3);
            (void)w;
            ::fsync(fd);
            ::close(fd);
        }
    }
    ::unlink(tmp.c_str());
}

}  // namespace

void WriteCustomerCount(Program& p) {
    W_SERAFO1& g = p.g;
    if (!g.gCustomerCountOpen) return;
    g.gCustomerCountOpen = false;
    const auto host = p.host(g.gDataDir + "cuscount.dat");
    makeCustomerCountFile(host);
    // Under the lock the count is read as it stands now (other stations may have added theirs
    // since our start) and replaced whole through a temporary file: a kill at any moment leaves
    // the old count or the new one. A station waiting for the lock meanwhile finds the new file
    // once it has the lock and reads that.
    auto f = files::RecordFile::open(host, 1);
    if (!f || f->lockExclusive(kCustomerCountWaitMs) != files::RecordFile::Lock::Acquired) return;
    const auto text = files::readAll(host);
    if (!text) return;
    const int64_t current = vb::ValInteger(vb::Trim(*text));
    const int64_t added = int64_t(g.gNewCustomerCount) - g.gStartCustomerCount;
    const int64_t count = std::clamp<int64_t>(current + added, 0, INT16_MAX);
    files::writeAllAtomic(host, std::to_string(count) + "\r\n");
    f->close();
}

// ---- The start-up ---------------------------------------------------------------------------

namespace {

// The four-digit year of a sales row's date ("mm/dd/yyyy", or "yyyy-mm-dd" from other tools);
// false when the text holds no such year.
bool salesDateYear(const std::string& date, int& year) {
    auto digits = [](std::string_view s) {
        return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit((unsigned char)c); });
    };
    std::string_view s(date);
    size_t slash2 = s.find('/') == std::string_view::npos ? std::string_view::npos : s.find('/', s.find('/') + 1);
    std::string_view y;
    if (slash2 != std::string_view::npos) {
        y = s.substr(slash2 + 1, 4);
    } else if (s.size() >= 4) {
        y = s.substr(0, 4);
    }
    if (!digits(y)) return false;
    year = std::stoi(std::string(y));
    return true;
}

// On 1 or 2 January: keep last year's sales database as sale<yyyy>.mdb and start the year
// with the empty one prepared as C:\temp.mdb.
void OfferNewYear(Program& p, Form3& f3) {
    W_SERAFO1& g = p.g;
    if (g.gSalesHistory != "on") return;
    const sys::DateTime today = p.now();
    if (today.month != 1 || (today.day != 1 && today.day != 2)) return;
    db::Recordset& rs = f3.Data1.recordset();
    if (rs.atEOF()) return;
    int year = 0;
    if (!salesDateYear(rs.text("date"), year) || year == today.year) return;

    const Answer a = p.MsgBox(
        "Today appears to be a new year. If you have completed the Day End for December 31, you "
        "should click YES to create a new sales database for " +
            std::to_string(today.year) + ".\rIf you have not done the Day End for December 31 then "
                                         "click NO to continue loading normally.",
        Buttons::YesNo, "CONFIRM");
    if (a != Answer::Yes) return;

    f3.Show();
    saleshis& sh = p.form<saleshis>();
    const std::string sales = g.gLocalDir + "sales.mdb";
    const std::string closed = g.gLocalDir + "sale" + std::to_string(year) + ".mdb";
    f3.Data1.Close();
    sh.Data1.Close();
    // The closed year is kept whole (a copy through a temporary file) before sales.mdb changes,
    // and sales.mdb changes by one rename only, to the year's empty database: a kill at any
    // moment leaves the year's rows in sales.mdb, or in sale<yyyy>.mdb beside the empty one.
    // A half-emptied sales.mdb is never made, so none can be copied over a complete year.
    std::string err;
    if (!p.fs().copyFile(sales, closed, &err))
        throw StartupError("Unable to start Tavolena: the sales database " + sales +
                           " could not be copied to " + closed + " (" + err + ").");
    const std::filesystem::path salesHost = p.host(sales);
    const std::string blank = "C:\\temp.mdb";
    std::error_code ec;
    if (p.fs().exists(blank)) {
        // The empty database is taken as it is: one rename consumes it, or, on another disk, a
        // copy beside sales.mdb renamed over it.
        std::filesystem::rename(p.host(blank), salesHost, ec);
        if (ec) {
            const std::filesystem::path tmp = files::temporaryBeside(salesHost);
            const files::CopyOutcome c = files::copyWholeFile(p.host(blank), tmp);
            if (!c.ok() || (std::filesystem::rename(tmp, salesHost, ec), ec)) {
                std::filesystem::remove(tmp, ec);
                throw StartupError("Unable to start Tavolena: " + blank + " could not be copied to " + sales + " (" +
                                   std::strerror(c.ok() ? EIO : c.error) + ").");
            }
            p.fs().removeFile(blank);
        }
    } else {
        // Without it, a copy of the year emptied beside sales.mdb serves as well.
        const std::filesystem::path tmp = files::temporaryBeside(salesHost);
        const files::CopyOutcome c = files::copyWholeFile(salesHost, tmp);
        bool emptied = c.ok();
        if (emptied) {
            db::DataSource copy;
            copy.setDatabaseName(tmp);
            copy.setRecordSource("sales");
            emptied = copy.Refresh();
            db::Recordset* all = emptied ? &copy.recordset() : nullptr;
            emptied = emptied && all->BeginTrans(&err);
            for (; emptied && !all->atEOF(); all->MoveFirst()) emptied = all->Delete(&err);
            emptied = emptied && all->CommitTrans(&err);
            copy.Close();
        }
        if (!emptied || (std::filesystem::rename(tmp, salesHost, ec), ec)) {
            std::filesystem::remove(tmp, ec);
            throw StartupError("Unable to start Tavolena: the records of " + sales + " could not be deleted (" +
                               (err.empty() ? std::string(c.ok() ? "rename failed" : std::strerror(c.error)) : err) +
                               ").");
        }
    }
    OpenDataSource(p, sh.Data1, sales, "sales");
}

}  // namespace

void Form1::Form_Load() {
    Program& p = prog(*this);
    W_SERAFO1& g = p.g;
    // A signal that ends the station ends it as Exit does, without its questions.
    p.endOnSignal = [&p] { WriteCustomerCount(p); };
    try {
        // 1-3: the station folder, the store identity, the loading screen's banner.
        g.gLocalDir = "c:\\tavolena\\quintaro\\";
        LoadStoreIdentity(p);
        Form3& f3 = p.form<Form3>();
        f3.Label2.setCaption("Licensed to " + g.gStoreName);

        // 4: the settings files, in this order.
        LoadSystemSettings(p);
        LoadPasswords(p);
        LoadPrinterSettings(p);
        LoadPrintSettings(p);
        LoadRedPrintWords(p);
        LoadDriverNames(p);
        LoadDiscountPrices(p);
        const auto specialCaptions = LoadSpecials(p);
        for (size_t i = 0; i < specialCaptions.size(); ++i) {
            if (!specialnum.exists(int(i))) specialnum.load(int(i), specialCaptions[i], &specials);
            specialnum(int(i)).setCaption(specialCaptions[i]);
        }
        LoadTwoForOnePrices(p);
        LoadPizzaPrices(p);
        for (const auto& name : LoadPriceList(p, "drinks1.dat")) cboDrinks1.AddItem(name);
        for (const auto& entry : LoadExtraToppings(p)) gourmetlist.AddItem(entry);
        LoadPromo(p);
        LoadCustomerCount(p);
        BuildPrintTrailer(p);
        ApplyStationRole(p, dayendreport, salesreport, mnuLoadPreviousDaysSales);
        const auto twinCaptions = LoadTwinSpecials(p);
        for (size_t k = 1; k < twinCaptions.size(); ++k) {
            if (!twins_specialnum.exists(int(k))) twins_specialnum.load(int(k), twinCaptions[k], &mnu_twins_specials);
            twins_specialnum(int(k)).setCaption(twinCaptions[k]);
        }
        LoadPercentDiscount(p);
        // The station settings' page captions and the 2-4-1 button.
        page1button.setCaption(g.gPageCaptions[0]);
        page2button.setCaption(g.gPageCaptions[1]);
        page3button.setCaption(g.gPageCaptions[2]);
        page4.setCaption(g.gPageCaptions[3]);
        if (vb::LCase(g.gTwoForOneSwitch) == "yes") cmdTwoForOneSpecial.setVisible(true);

        // 5: one running copy per station.
        if (p.platform().anotherCopyRunning && p.platform().anotherCopyRunning()) {
            p.MsgBox("Please exit Tavolena before starting again.", Buttons::OK,
                     "TAVOLENA IS ALREADY RUNNING");
            p.endProgram();
        }

        // A day end or a cash-out that was cut short is finished or undone before the day's files
        // are read; a day end settled changes the new-customer count.
        if (SettlePendingDayEnd(p) != password::Settled::Nothing) {
            g.gNewCustomerCount = 0;
            g.gStartCustomerCount = 0;
            LoadCustomerCount(p);
        }
        cashout::SettlePendingMarks(p);
        SettlePendingPreviousDay(p);
        // Temporary files that a kill left: of the station's folder (a new year cut short) and of
        // the customers' last bills.
        files::removeStaleTemporaries(p.host(g.gLocalDir));
        files::removeStaleTemporaries(p.host(g.gDataDir + "lastord\\"));

        // 6-8: the sales-history database and the new year.
        mnu_sales_history.setVisible(false);
        OpenDataSource(p, f3.Data1, g.gLocalDir + "sales.mdb", "sales");
        if (g.gSalesHistory == "on") {
            mnu_sales_history.setVisible(true);
            OpenDataSource(p, p.form<saleshis>().Data1, g.gLocalDir + "sales.mdb", "sales");
        }
        OfferNewYear(p, f3);

        // 9-10: the loading screen, then the per-run values.
        f3.Show();
        WaitSeconds(p, 3);
        g.gModifierRow = -1;
        g.gEditingOrder = 0;
        g.gPasswordAction = 0;
        g.gTwoForOneBusy = 0;
        g.gAddressDeleteKey = 0;

        // 11-18: retrieve watch, date, taxes, prefixes, Pizza page prices, streets.
        const int16_t watch = LoadRetrieveWatch(p);
        sales& sl = p.form<sales>();
        sl.Check1.setEnabled(true);
        sl.Check1.setValue(watch);
        g.gTodayText = TodayText(p.now());
        LoadTaxRates(p);
        LoadExchangePrefixes(p);
        g.gEditBillNo = 0;
        LoadPizzaPagePrices(p);
        g.gListTapButton = 0;
        g.gListTapY = 0;
        BindDataSource(p, Data5, g.gDataDir + "streets.mdb", "streets");
        BindDataSource(p, Data4, g.gLocalDir + "name.mdb", "name");
        LoadStreets(p, Data5);
        g.gToppingCount = 0;
        g.gLastLookupFound = 0;

        // 19: the Subs and Misc. page panels.
        Picture2(2).setVisible(false);
        Picture2(2).setWidth(9975);
        Picture2(2).setHeight(6395);
        Picture3.setWidth(9975);
        Picture3.setHeight(6400);

        // 20: the menu databases; the maintenance screen keeps the local name.mdb its load opened,
        // so that the customer report and the backup's reopening name the file it shows.
        BindDataSource(p, Data1, g.gDataDir + "scr1.mdb", "scr1");
        BindDataSource(p, Data2, g.gDataDir + "scr2.mdb", "scr2");
        BindDataSource(p, Data3, g.gDataDir + "SCR3.MDB", "scr3");
        BindDataSource(p, Data6, g.gDataDir + "scr4.mdb", "scr3");
        BindDataSource(p, p.form<Form2>().Data1, g.gLocalDir + "name.mdb", "name");
        ReopenDataSource(Data2);

        // 21-22: extras and the misc list.
        const std::pair<const char*, std::pair<W_SERAFO1::ExtraTable*, forms::ListBox*>> extras[] = {
            {"extra2.mdb", {&g.gExtraItems2, &lstPage2ExtraItems}},
            {"extra3.mdb", {&g.gExtraItems3, &lstPage3ExtraItems}},
            {"extra4.mdb", {&g.gExtraItems4, &lstPage4ExtraItems}}};
        for (const auto& [file, target] : extras)
            for (const auto& name : LoadExtras(p, datGeneral, file, *target.first)) target.second->AddItem(name);
        datGeneral.Close();
        for (const auto& entry : LoadMiscList(p)) Combo1.AddItem(entry);

        // 23: item tables and button captions: Subs, Misc., Pasta, Pizza.
        const std::string blank13(13, ' ');
        LoadItemTable(p, Data2, g.gSubsItems, "secnum", "secnam", "secpri", blank13);
        for (int i = 0; i <= 39; ++i) dbpush2(i).setCaption(vb::Left(g.gSubsItems[size_t(i)][1], 10));
        ReopenDataSource(Data3);
        LoadItemTable(p, Data3, g.gMiscItems, "TRDNUM", "TRDnam", "TRDpri", blank13);
        for (int i = 0; i <= 39; ++i) dbpush(i).setCaption(vb::Left(g.gMiscItems[size_t(i)][1], 14));
        ReopenDataSource(Data6);
        LoadItemTable(p, Data6, g.gPastaItems, "TRDNUM", "TRDnam", "TRDpri", blank13);
        for (int i = 0; i <= 39; ++i) pg4(i).setCaption(vb::Left(g.gPastaItems[size_t(i)][1], 14));
        ReopenDataSource(Data1);
        LoadItemTable(p, Data1, g.gPizzaItems, "selecnum", "selecnam", "dddd", "");
        for (int i = 0; i <= 54; ++i) DBPUSH1(i).setCaption(vb::Left(g.gPizzaItems[size_t(i)][1], 13));

        // 24-25: the small panel button, the street lists.
        dbpush_smlpic.setVisible(false);
        ReopenDataSource(Data5);
        if (g.gStreetCount > 0) {
            forms::ListBox& panelList = p.form<Form4>().List3;
            forms::ListBox& keyboardList = p.form<frmKeyboardAddress>().lstStreets;
            std::vector<std::string> streets;
            streets.reserve(size_t(g.gStreetCount));
            for (int32_t k = 0; k < g.gStreetCount; ++k) streets.push_back(g.gStreets[size_t(k)][0]);
            panelList.AddItems(streets);
            keyboardList.AddItems(streets);
        }

        // 26: the customer panel starts empty.
        Form4& f4 = p.form<Form4>();
        f4.phonenum.setText("");
        f4.nametxt.setText("");
        f4.address.setText("");
        f4.comment.setCaption("");
        g.gStreetPrefix.clear();
        f4.Label17.setCaption("");

        // 27-28: the order screen under the panel, CASH, the clock; the loading screen goes.
        Show();
        setEnabled(false);
        f4.setVisible(true);
        f4.Show();
        f4.Option1.setValue(true);
        f4.Label18.setCaption(PanelClockText(p.now()));
        f3.Hide();

        // 29: on Fridays the backup reminder first; otherwise the panel's first focus runs
        // the reset for the first order.
        if (std::string(sys::weekdayName(p.now().weekday())) == "Friday") {
            f4.setEnabled(false);
            reminder& r = p.form<reminder>();
            r.Show();
            r.Command1.SetFocus();
        } else {
            g.gOrderResetPending = "true";
            f4.txtFocusMonitor.SetFocus();
        }
    } catch (const forms::ProgramEnded&) {
        throw;
    } catch (const StartupError& e) {
        p.MsgBox(e.what(), Buttons::OK, kStartupErrorTitle);
        p.endProgram();
    } catch (const std::exception& e) {
        p.MsgBox(std::string("Unable to start Tavolena: ") + e.what(), Buttons::OK, kStartupErrorTitle);
        p.endProgram();
    }
}

// The screens that lie over the order screen keep the focus when it is clicked.
void Form1::Form_Activate() {
    Program& p = prog(*this);
    if (p.isLoaded("Form2")) {
        Form2& f2 = p.form<Form2>();
        if (f2.Visible()) f2.Show();
    }
    if (p.isLoaded("sales")) {
        sales& s = p.form<sales>();
        if (s.Visible()) s.Show();
    }
}

void Form1::exit_Click() {
    Program& p = prog(*this);
    W_SERAFO1& g = p.g;
    if (List2.ListCount() > 0) {
        p.MsgBox("Order List Must Be Cleared Before Exiting", Buttons::OK, "Can't Exit");
        return;
    }
    if (g.gNewCustomerCount > 0)
        p.MsgBox("New customer count = " + std::to_string(g.gNewCustomerCount), Buttons::OK, "NOTE");
    const Answer a = p.MsgBox("Do you want to exit WINDOWS also?", Buttons::YesNoCancel, "EXIT WINDOWS?");
    if (a == Answer::Cancel) {
        ENTERORDER.SetFocus();
        return;
    }
    WriteCustomerCount(p);
    if (a == Answer::Yes && p.platform().powerOff) p.platform().powerOff();
    p.endProgram();
}

}  // namespace tav
