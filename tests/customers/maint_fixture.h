#pragma once
// A started minimal shop whose four maintenance databases (name.mdb, name744.mdb, name748.mdb,
// name749.mdb of the station folder) hold the rows a test writes, with the maintenance screen
// opened from the order screen's menu.

#include <optional>
#include <string>
#include <vector>

#include "back_office/password.h"
#include "customers/Form2.h"
#include "customers/Form4.h"
#include "order_screen/Form1.h"
#include "platform/db/db.h"
#include "platform/forms/user_input.h"
#include "support/program_fixture.h"

namespace tav::test {

class MaintTest : public ProgramFixture {
protected:
    static std::string db(const char* file) { return std::string(kStation) + file; }

    // A customer row: phone, name, address, comment, count (nullopt = Null).
    static Row customer(db::Value phone, db::Value name, db::Value address, db::Value comment,
                        db::Value count) {
        return {{"cusphone", phone}, {"cusname", name}, {"cusaddress", address},
                {"cusaddress2", " "}, {"comment", comment}, {"good_cust", count}};
    }
    // n plain customers numbered from first.
    static std::vector<Row> customers(int n, int first) {
        std::vector<Row> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back(customer(std::to_string(first + i), "CUSTOMER " + std::to_string(i),
                                    std::to_string(i + 1) + " OAK AVE", " ", "1"));
        return rows;
    }

    // Lays out the shop with the four databases and the streets, starts it and opens Form2.
    void startWith(const std::vector<std::vector<Row>>& databases, const std::vector<std::string>& streets = {}) {
        layOutMinimalShop();
        const char* files[] = {"name.mdb", "name744.mdb", "name748.mdb", "name749.mdb"};
        for (size_t i = 0; i < 4; ++i) writeTable(db(files[i]), "name", i < databases.size() ? databases[i] : std::vector<Row>{});
        std::vector<Row> streetRows;
        for (const auto& s : streets) streetRows.push_back({{"street", s}});
        writeTable(std::string(kData) + "streets.mdb", "streets", streetRows);
        ASSERT_TRUE(start());
        // Past the order-type panel onto the order screen, then File > Manager > Add/Remove Streets.
        p().form<Form4>().Hide();
        f1().setEnabled(true);
        f1().ENTERORDER.SetFocus();
        ASSERT_EQ(forms::user::chooseMenu(f1().addremove), "");
        ASSERT_TRUE(f2().Visible());
    }

    Form1& f1() { return p().form<Form1>(); }
    Form2& f2() { return p().form<Form2>(); }

    // Every row of a database, as the fields phone, name, address, comment, count.
    std::vector<std::vector<db::Value>> rowsOf(const std::string& database) {
        db::DataSource ds;
        ds.setDatabaseName(hostPath(database));
        ds.setRecordSource("name");
        EXPECT_TRUE(ds.Refresh()) << ds.error();
        std::vector<std::vector<db::Value>> out;
        for (ds.recordset().MoveFirst(); !ds.recordset().atEOF(); ds.recordset().MoveNext()) {
            std::vector<db::Value> v;
            for (const char* f : {"cusphone", "cusname", "cusaddress", "comment", "good_cust"})
                v.push_back(ds.recordset().field(f));
            out.push_back(v);
        }
        return out;
    }

    void touch(forms::Control& c) { ASSERT_EQ(forms::user::click(c), "") << c.fullName(); }
};

}  // namespace tav::test
