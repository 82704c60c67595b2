#pragma once
// The start-up's procedures: the settings loaders and the start-up tables. Each loader reads
// its file into the shared state `g` of the Program; where a loader fills a list or menu of the
// order screen it returns the entries and the start-up puts them in place.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "program/dates.h"
#include "program/fileio.h"
#include "program/program.h"

namespace tav {

class drivercash;

// A failure that stops the start-up: shown with the title "UNEXPECTED ERROR", then the program
// ends. The text names the file and what is wrong with it.
struct StartupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
constexpr const char* kStartupErrorTitle = "UNEXPECTED ERROR";

// ---- Settings files ---------------------------------------------------------------------

// The lines of a settings file. Throws StartupError naming the file when it cannot be read,
// or when it holds fewer than minLines lines.
std::vector<std::string> ReadSettingsLines(Program& p, const std::string& path, size_t minLines = 0);
// A text of a shop file as a message quotes it: in double quotes, control characters (a NUL
// would end the message) written as \xNN, a long text cut after 40 characters with "...".
std::string MessageQuote(std::string_view text);
// The value of a settings line: the text after its first "="; false when the line has none.
bool SettingValue(std::string_view line, std::string& value);
// The name of a settings line: the text before its first "=", at most 20 characters.
std::string SettingName(std::string_view line);

// Store identity from "store.dat" in gLocalDir: lines 2, 3, 4 are name, address, telephone
// (the value after "="). The name is held in upper case.
void LoadStoreIdentity(Program& p);

// system.dat. Ends the program with its own messages on any failure, or when a client
// station finds no data files on the server.
void LoadSystemSettings(Program& p);
void LoadPrinterSettings(Program& p);                     // tmu200.dat
void LoadPasswords(Program& p);                           // password.dat
void LoadPrintSettings(Program& p);                       // print.dat
void BuildPrintTrailer(Program& p);
void LoadRedPrintWords(Program& p);                       // redprint.dat
void LoadDriverNames(Program& p);                         // drivers.dat -> drivercash.Combo1
void LoadDiscountPrices(Program& p);                      // discount.dat
std::vector<std::string> LoadSpecials(Program& p);        // special.dat: the menu captions
void LoadTwoForOnePrices(Program& p);                     // 241spec.dat
void LoadPizzaPrices(Program& p);                         // pizzapri.dat
// The named file's entry names (for the drinks list); fills gDrinkPrices for "drinks1.dat".
std::vector<std::string> LoadPriceList(Program& p, const std::string& fileName);
std::vector<std::string> LoadExtraToppings(Program& p);   // xtra_top.dat: gourmet list entries
void LoadPromo(Program& p);                               // promo.dat
void LoadCustomerCount(Program& p);                       // cuscount.dat
// twinsp.dat: the captions of the 25 Twin Pizza menu items (index 1 to 25; 0 unused; an entry
// is set only where a line gave one).
std::vector<std::string> LoadTwinSpecials(Program& p);
void LoadPercentDiscount(Program& p);                     // percent.dat

// The scrambled form of password.dat: one line of four 5-digit groups for a password of at
// most 4 characters (shorter ones are padded with blanks). Tools that write the file use it.
std::string EncodePasswordLine(const std::string& password);
// The password of one scrambled line; false when the line is damaged.
bool DecodePasswordLine(std::string_view line, std::string& password);

// ---- Start-up tables ----------------------------------------------------------------------

int16_t LoadRetrieveWatch(Program& p);  // rtd.dat record 1, into gRetrieveWatch
void LoadTaxRates(Program& p);          // taxes.dat
void LoadExchangePrefixes(Program& p);  // customer.dat
void LoadPizzaPagePrices(Program& p);   // page1.dat
// Binds the data source to a database (Windows path) and table and opens it; StartupError
// naming the file when it cannot.
void OpenDataSource(Program& p, db::DataSource& ds, const std::string& path,
                    const std::string& table);
void BindDataSource(Program& p, db::DataSource& ds, const std::string& path,
                    const std::string& table);
// Opens a bound data source again (first record current); StartupError naming the file.
void ReopenDataSource(db::DataSource& ds);
// streets.mdb through the street data source: gStreets and gStreetCount.
void LoadStreets(Program& p, db::DataSource& data5);
// One extras database through the data source: the table (rows 0 to n) and the names.
std::vector<std::string> LoadExtras(Program& p, db::DataSource& ds, const std::string& database,
                                    W_SERAFO1::ExtraTable& table);
// misc.dat: always 24 entries of 19 characters.
std::vector<std::string> LoadMiscList(Program& p);
// One menu page's item table from its open data source. Fields: number, name, price; a missing
// name or price is stored as blankValue. Records past the table's rows stop the start-up.
void LoadItemTable(Program& p, db::DataSource& ds, W_SERAFO1::ItemTable& table,
                   const char* numberField, const char* nameField, const char* priceField,
                   const std::string& blankValue);

// ---- Amounts of the shop's files ------------------------------------------------------------
// Every price and amount the start-up reads lies within -99,999.99 to 99,999.99 and every tax
// rate within 0 to 1, or the start-up stops (StartupError, "UNEXPECTED ERROR") naming the file,
// where the value stands (`where`: "on line 3", "in record 4 (WINGS)") and its text. A blank
// value is no price and reads 0.
constexpr Money kMaxShopPrice = 999'999'900;  // 99,999.99
// A price of a settings file or a menu database, read by vb::ReadPriceText ("2.50 each" is
// 2.50): a text that begins with no number or whose number runs on into other characters
// ("$2.50", "1,25"), or a price out of range, stops the start-up.
Money ShopPrice(const std::string& path, const std::string& where, std::string_view text);
// A tax rate written as a fraction (".13"), read the same way: a number from 0 to 1.
Money ShopTaxRate(const std::string& path, const std::string& where, std::string_view text);
// A price stored as an amount (page1.dat): within the range.
void CheckShopAmount(const std::string& path, const std::string& where, Money amount);

// Hides the back-office menus of the order screen on a client station.
void ApplyStationRole(Program& p, forms::Menu& dayendreport, forms::Menu& salesreport,
                      forms::Menu& mnuLoadPreviousDaysSales);

// Adds this station's new customers since the start to the count in cuscount.dat, under the
// file's exclusive lock (other stations write the same file), replacing the file whole. Ignores
// every error, as the program's text-file writes do. Nothing is written before the start-up has
// read the count, nor after the day end has cleared it, nor a second time.
//
// It is also the end that a signal (a logout, a service stop) asks for: what Exit does without
// its questions (the start-up makes it the Program's endOnSignal); the order on the screens, if
// any, is not saved.
void WriteCustomerCount(Program& p);

}  // namespace tav
