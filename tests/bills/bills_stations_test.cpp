// Several stations save bills into one orders.dat at once (one process each): every bill
// number is used once, no record is torn and none is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "bills_fixture.h"

namespace tav::test {
namespace {

TEST_F(BillsFixture, StationsSavingAtOnceShareTheNumbers) {
    constexpr int kStations = 6, kBills = 40;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int st = 0; st < kStations; ++st) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char c;
            (void)::read(gate[0], &c, 1);  // all start together when the gate closes
            W_SERAFO1& s = g();
            for (int i = 0; i < kBills; ++i) {
                s.gOrderRec.Phone = std::to_string(st);
                s.gOrderRec.CustomerName = "STATION " + std::to_string(st) + " BILL " + std::to_string(i);
                s.gOrderRec.Lines[0][1] = std::string(21, char('A' + st));
                s.gOrderRec.Lines[1][1] = "end";
                s.gOrderRec.Total = (st * 1000 + i) * 100;
                if (SaveAndPrintOrder(p(), 0, 1) != 1) ::_exit(2);
            }
            // A question or message means a save failed.
            ::_exit(host.messages().empty() ? 0 : 3);
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station process " << pid;
    }

    const std::string all = orders();
    ASSERT_EQ(all.size(), size_t(kStations * kBills) * OrderRecord::kLength);
    std::map<std::string, int> seen;
    for (size_t n = 1; n <= billCount(); ++n) {
        const OrderRecord r = bill(n);
        EXPECT_EQ(OrderRecord::clean(r.BillNo), std::to_string(n));
        const int st = std::stoi(OrderRecord::clean(r.Phone));
        // Whole records only: the line and the total belong to the same station's bill.
        EXPECT_EQ(r.Lines[0][1], std::string(21, char('A' + st))) << n;
        EXPECT_EQ(r.Total / 100 / 1000, st) << n;
        ++seen[OrderRecord::clean(r.CustomerName)];
    }
    EXPECT_EQ(seen.size(), size_t(kStations * kBills));
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
}

}  // namespace
}  // namespace tav::test
