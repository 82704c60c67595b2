#pragma once
// The demo shop: a complete, ready-to-start shop of our own writing ("Quintaro Pizza") laid out
// under a shop root, for a new user and for every scenario test (`shop demo`).
//
// Under ROOT:
//   c/tavolena/quintaro/   the station folder "c:\tavolena\quintaro\": system.dat, tmu200.dat,
//                          store.dat, sales.mdb (this year), sale<year-1>.mdb (last year), the
//                          customer databases name.mdb, name744.mdb, name748.mdb, name749.mdb
//   c/tavolena/data/       the data directory "c:\tavolena\data\": every shop settings file,
//                          the start-up tables, the menu and street databases, the folders
//                          lastord and sales
//   c/temp.mdb             the empty sales database the new-year step takes ("C:\temp.mdb")
//   a/                     drive A:, the backup disk
//   printed/               bills and reports printed as PDF files
//   ports/                 printer ports as files (LPT1 ...)
//   README-demo.txt        the default passwords and where the bills appear

#include <filesystem>
#include <string>
#include <vector>

namespace tav::demo {

struct Options {
    // 100,000 customers and 5,000 streets, for benchmarks.
    bool large = false;
    // Lay the shop out again over an existing one: the station and data folders are emptied
    // first. Without it an existing shop is refused.
    bool force = false;
    // The day the shop is laid out, the sales history's today: sales.mdb holds this year's
    // business days up to the day before (from 2 January; the shop is closed on New Year's
    // Day), sale<year-1>.mdb last year's November and December. A year of 0 takes today from
    // the system clock. A test or scenario with a fixed clock passes its own date, so that the
    // history's figures and the new-year question come exactly when it expects.
    int year = 0, month = 0, day = 0;
};

// The shop's Windows folders, as system.dat and the start-up name them.
inline constexpr const char* kStationDir = "c:\\tavolena\\quintaro\\";
inline constexpr const char* kDataDir = "c:\\tavolena\\data\\";

// The default passwords that password.dat holds, scrambled as the start-up reads them
// (EncodePasswordLine of startup/startup.h): the manager's (every back-office action) and the
// recall password (recalling an order only).
inline constexpr const char* kManagerPassword = "1234";
inline constexpr const char* kRecallPassword = "5678";

// A known customer of every size of shop: in name.mdb, two address lines and a comment.
inline constexpr const char* kKnownCustomerPhone = "5551234";

// Lays the shop out. false with *error (a readable sentence naming the file) on failure or
// when a shop exists and force is not set. laidOut, when given, receives one line per file or
// folder written (paths relative to the root).
bool layOutDemoShop(const std::filesystem::path& root, const Options& o, std::string* error,
                    std::vector<std::string>* laidOut = nullptr);

// One line of password.dat for a password of at most 4 characters, as the start-up reads it
// (the start-up's EncodePasswordLine: the scramble has one definition).
std::string scramblePasswordLine(const std::string& password);

}  // namespace tav::demo
