// After a closed year has been viewed, the sales history's Close binds sales.mdb again, so the
// next day end writes its row into the current year's database and never into the closed one.

#include "back_office/saleshis.h"
#include "day_end_fixture.h"

namespace tav::test {
namespace {

class SalesHistoryThenDayEnd : public BackOffice {
protected:
    // The dates of the rows of a sales database.
    std::vector<std::string> dates(const std::string& file) {
        std::vector<std::string> out;
        db::DataSource ds;
        ds.setDatabaseName(hostPath(st(file)));
        ds.setRecordSource("sales");
        EXPECT_TRUE(ds.Refresh()) << ds.error();
        for (auto& rs = ds.recordset(); !rs.atEOF(); rs.MoveNext()) out.push_back(rs.text("date"));
        return out;
    }
};

TEST_F(SalesHistoryThenDayEnd, TheDayGoesIntoSalesMdb) {
    writeBills(threeBills());
    const size_t closedRows = dates("sale2025.mdb").size();
    saleshis& s = p().form<saleshis>();

    request(f1().mnu_sales_history);
    typePassword("1234");
    clickOk();
    ASSERT_TRUE(s.Visible());
    ASSERT_EQ(forms::user::select(s.Combo2, 1), "");
    ASSERT_EQ(s.Data1.displayName(), st("sale2025.mdb"));
    ASSERT_EQ(forms::user::click(s.EsCommand1), "");

    ASSERT_TRUE(runDayEnd());
    const auto current = dates("sales.mdb");
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), "05/14/2026");
    EXPECT_EQ(dates("sale2025.mdb").size(), closedRows);
}

}  // namespace
}  // namespace tav::test
