// Stations killed at any moment while they save bills and add customers (SIGKILL: no handler,
// no clean-up). Every station process starts up on the shared shop, then adds a customer and
// saves a bill, again and again; once a save has returned it notes the bill, and once a
// customer is stored it notes the customer, in its own log, flushed to disk. The test kills
// stations at random moments and starts new ones in their place. Afterwards every bill a
// station reported saved is in orders.dat, whole, under its own number and only there; every
// record of the file is a whole bill; and the customer database is sound and holds every
// customer reported stored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "bills/bills.h"
#include "customers/customers.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// What a station stores for its i-th bill of generation gen (a station started anew after a
// kill is the next generation), so that any record can be checked against its own name.
struct BillOf {
    std::string name, line;
    Money total = 0;
    BillOf(int station, int gen, int i)
        : name("S" + std::to_string(station) + " G" + std::to_string(gen) + " N" + std::to_string(i)),
          line(std::string(OrderRecord::kCellWidth, char('A' + (gen * 7 + i) % 26))),
          total(Money(station * 1000003 + gen * 1009 + i) * 100) {}
    // From a stored name; false when the name is none of ours.
    static bool parse(const std::string& name, int& station, int& gen, int& i) {
        return std::sscanf(name.c_str(), "S%d G%d N%d", &station, &gen, &i) == 3;
    }
};

std::string customerPhone(int station, int gen, int i) {
    return std::to_string(station) + "-" + std::to_string(gen) + "-" + std::to_string(i);
}

class StationKillTest : public ProgramFixture {
protected:
    void SetUp() override {
        layOutMinimalShop();
        logs = root / "logs";
        fs::create_directories(logs);
    }

    fs::path logOf(int station, int gen) const {
        return logs / ("station" + std::to_string(station) + "-" + std::to_string(gen) + ".log");
    }

    // One line of the station's log, on disk before it returns.
    static void note(int fd, const std::string& line) {
        const std::string l = line + "\n";
        if (::write(fd, l.data(), l.size()) != ssize_t(l.size()) || ::fsync(fd) != 0) ::_exit(4);
    }

    // The station process: starts up, tells the test it is running, then works until killed.
    [[noreturn]] void runStation(int station, int gen, int readyFd) {
        const int log = ::open(logOf(station, gen).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (log < 0) ::_exit(2);
        // A message box in a station means a save or an add failed: the test reports it.
        host.onUnexpected = [log](const std::string& what) { note(log, "M " + what); };
        if (!start()) ::_exit(3);
        if (::write(readyFd, "r", 1) != 1) ::_exit(2);
        ::close(readyFd);
        W_SERAFO1& s = g();
        for (int i = 0;; ++i) {
            std::string phone = customerPhone(station, gen, i), name = "CUSTOMER " + phone,
                        address = std::to_string(i) + " KILL ST", address2 = "", comment = "";
            if (AddCustomer(p(), phone, name, address, address2, comment)) note(log, "C " + phone);

            const BillOf b(station, gen, i);
            s.gOrderRec = OrderRecord{};
            s.gOrderRec.Phone = std::to_string(station);
            s.gOrderRec.CustomerName = b.name;
            s.gOrderRec.OrderType = "PICK UP";
            s.gOrderRec.Lines[0][OrderRecord::kTextColumn] = b.line;
            s.gOrderRec.Lines[1][OrderRecord::kTextColumn] = "end";
            s.gOrderRec.Total = b.total;
            s.gOrderRec.TimeEntered = "12:34";  // the last fields of the record: a torn one lacks them
            s.gOrderRec.Payment = "1";
            SaveAttempt attempt;
            while (SaveAndPrintOrder(p(), 0, 1, &attempt) == 0) {
            }
            if (attempt.writtenBill > 0) note(log, "B " + std::to_string(attempt.writtenBill) + " " + b.name);
        }
    }

    // Starts a station and waits until it has started up.
    pid_t spawn(int station, int gen) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            runStation(station, gen, ready[1]);
        }
        ::close(ready[1]);
        pollfd pf{ready[0], POLLIN, 0};
        char c;
        const bool started = ::poll(&pf, 1, 60000) == 1 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        EXPECT_TRUE(started) << "station " << station << " generation " << gen << " did not start";
        return pid;
    }

    fs::path logs;
};

TEST_F(StationKillTest, BillsAndCustomersReportedSavedSurviveKillsAtAnyMoment) {
    constexpr int kStations = 4, kKills = 48;
    std::mt19937 random(std::random_device{}());
    std::vector<pid_t> pids(kStations);
    std::vector<int> gens(kStations, 0);
    for (int st = 0; st < kStations; ++st) pids[size_t(st)] = spawn(st, 0);
    auto killStation = [&](int st) {
        const pid_t pid = pids[size_t(st)];
        ASSERT_GT(pid, 0);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Anything but the kill means the station stopped by itself: it found a fault.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "station " << st << " generation " << gens[size_t(st)] << " ended with status " << status;
    };
    for (int k = 0; k < kKills; ++k) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        const int st = int(random() % kStations);
        killStation(st);
        pids[size_t(st)] = spawn(st, ++gens[size_t(st)]);
    }
    for (int st = 0; st < kStations; ++st) killStation(st);

    // What the stations reported.
    std::map<int64_t, std::string> reportedBills;  // bill number -> name
    std::set<std::string> reportedCustomers;
    for (const auto& entry : fs::directory_iterator(logs)) {
        std::ifstream in(entry.path());
        std::string text(std::istreambuf_iterator<char>(in), {});
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);  // a line cut by the kill
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("B ", 0) == 0) {
                const size_t sp = line.find(' ', 2);
                const int64_t n = std::stoll(line.substr(2, sp - 2));
                const std::string name = line.substr(sp + 1);
                EXPECT_TRUE(reportedBills.emplace(n, name).second)
                    << "bill " << n << " reported for " << name << " and " << reportedBills[n];
            } else if (line.rfind("C ", 0) == 0) {
                reportedCustomers.insert(line.substr(2));
            } else {
                ADD_FAILURE() << entry.path().filename() << ": " << line;
            }
        }
    }
    ASSERT_FALSE(reportedBills.empty()) << "no station saved a bill before it was killed";
    ASSERT_FALSE(reportedCustomers.empty()) << "no station stored a customer before it was killed";

    // Every record is a whole bill of one station, numbered by its place, its name only once.
    const std::string all = readFile(std::string(kData) + "orders.dat");
    const size_t whole = all.size() / OrderRecord::kLength;
    std::set<std::string> names;
    for (size_t n = 1; n <= whole; ++n) {
        const OrderRecord r = OrderRecord::decode(std::string_view(all).substr((n - 1) * OrderRecord::kLength, OrderRecord::kLength));
        const std::string name = OrderRecord::clean(r.CustomerName);
        int st = -1, gen = -1, i = -1;
        ASSERT_TRUE(BillOf::parse(name, st, gen, i)) << "record " << n << " is no whole bill: \"" << name << "\"";
        const BillOf b(st, gen, i);
        EXPECT_EQ(OrderRecord::clean(r.BillNo), std::to_string(n).substr(0, 3)) << name;
        EXPECT_EQ(OrderRecord::clean(r.Phone), std::to_string(st)) << name;
        EXPECT_EQ(r.Lines[0][OrderRecord::kTextColumn], b.line) << name;
        EXPECT_EQ(OrderRecord::clean(r.Lines[1][OrderRecord::kTextColumn]), "end") << name;
        EXPECT_EQ(r.Total, b.total) << name;
        EXPECT_EQ(OrderRecord::clean(r.TimeEntered), "12:34") << name;
        EXPECT_EQ(r.Payment, "1") << name;
        EXPECT_TRUE(names.insert(name).second) << name << " is stored twice";
    }
    // Every bill reported saved is there, under the number it was reported with.
    for (const auto& [n, name] : reportedBills) {
        ASSERT_LE(size_t(n), whole) << name << " reported as bill " << n;
        const OrderRecord r = OrderRecord::decode(std::string_view(all).substr(size_t(n - 1) * OrderRecord::kLength, OrderRecord::kLength));
        EXPECT_EQ(OrderRecord::clean(r.CustomerName), name) << "bill " << n;
    }

    // The customer database is sound (its next user rolls back what a kill left half done) and
    // holds every customer reported stored, once.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(hostPath(std::string(kStation) + "name.mdb").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    auto text = [&](const std::string& sql, const std::string& bound = "") {
        sqlite3_stmt* st = nullptr;
        std::string out = "(error " + std::string(sqlite3_errmsg(db)) + ")";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            if (!bound.empty()) sqlite3_bind_text(st, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(text("PRAGMA integrity_check"), "ok");
    for (const std::string& phone : reportedCustomers)
        EXPECT_EQ(text("SELECT COUNT(*) FROM name WHERE cusphone = ?", phone), "1") << phone;
    sqlite3_close(db);
    std::cout << "[ stations ] " << kKills + kStations << " kills, " << reportedBills.size() << " bills and "
              << reportedCustomers.size() << " customers reported saved, " << whole << " bills stored\n";
}

}  // namespace
}  // namespace tav::test
