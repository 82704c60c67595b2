// The order record and the retrieved-order record against known bytes, and the numbering rule
// of the day's order file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "bills/bills.h"

namespace tav {
namespace {

// Cuts one field out of an encoded record. substr shortens a width that runs past the end and
// throws when the offset itself is past it, so callers check the record's size first.
std::string at(const std::string& rec, size_t offset, size_t width) { return rec.substr(offset, width); }

// Pins the byte layout through literal offsets, so a moved or resized field fails here even when
// encode and decode still agree with each other.
TEST(OrderRecordTest, EncodesEveryFieldAtItsOffset) {
    OrderRecord r;
    r.BillNo = "7";
    r.Phone = "5551234";
    r.CustomerName = "ANN";
    r.Address = std::string(32, 'A');  // the panel allows 32: the record keeps 29
    r.Address2 = "";
    r.Comment = "RING";
    r.OrderType = "DELIVERY";
    r.Total = 107400;  // 10.74
    const char* texts[] = {"L0", "L1", "L2", "L3", "L4"};
    // Rows 0 to 4 hold order lines and row 5 the "end" marker, which is why lineCount gives 5
    // further down: the marker itself is not counted.
    for (int i = 0; i < 5; ++i) {
        r.Lines[i][1] = texts[i];
        r.Lines[i][2] = "1.00";
    }
    r.Lines[5][1] = "end";
    r.Lines[5][2] = "0.00";
    r.TimeEntered = "17:45";
    r.Payment = "1";

    const std::string b = r.encode();
    ASSERT_EQ(b.size(), 3610u);
    EXPECT_EQ(at(b, 0, 3), "7  ");
    EXPECT_EQ(at(b, 3, 11), "5551234    ");
    EXPECT_EQ(at(b, 14, 29), "ANN" + std::string(26, ' '));
    EXPECT_EQ(at(b, 43, 29), std::string(29, 'A'));
    EXPECT_EQ(at(b, 72, 29), std::string(29, ' '));  // assigned empty: blanks
    EXPECT_EQ(at(b, 101, 29), "RING" + std::string(25, ' '));
    EXPECT_EQ(at(b, 130, 15), "DELIVERY       ");
    // The total is an 8-byte integer, low byte first, in ten-thousandths: 10.74 is 107400, or hex
    // 01A388, stored as 88 A3 01. The explicit length keeps the zero bytes that would otherwise
    // end the literal.
    EXPECT_EQ(at(b, 145, 8), std::string("\x88\xA3\x01\x00\x00\x00\x00\x00", 8));
    // Lines are stored column by column, 41 rows of 21 bytes each, so a cell starts at 153 + 21 *
    // (41 * column + row). Row 0 of column 1 is 153 + 861 = 1014, and row 5 is 105 bytes further,
    // at 1119.
    EXPECT_EQ(at(b, 1014, 21), "L0" + std::string(19, ' '));  // row 0, column 1
    EXPECT_EQ(at(b, 1875, 21), "1.00" + std::string(17, ' '));  // row 0, column 2
    EXPECT_EQ(at(b, 1119, 21), "end" + std::string(18, ' '));   // row 5, column 1
    EXPECT_EQ(at(b, 1980, 21), "0.00" + std::string(17, ' '));
    EXPECT_EQ(at(b, 153, 861), std::string(861, '\0'));         // column 0: never written
    EXPECT_EQ(at(b, 1140, 21), std::string(21, '\0'));          // row 6 after the end row
    EXPECT_EQ(at(b, 2736, 861), std::string(861, '\0'));        // column 3
    EXPECT_EQ(at(b, 3597, 10), "17:45     ");
    EXPECT_EQ(at(b, 3607, 2), std::string("\0\0", 2));
    EXPECT_EQ(at(b, 3609, 1), "1");

    const OrderRecord d = OrderRecord::decode(b);
    // Encoding again must give the same bytes, so decode has to keep blanks and zero bytes apart:
    // an assigned empty field is blanks, a cell never written is zeros.
    EXPECT_EQ(d.encode(), b);
    EXPECT_EQ(d.Total, 107400);
    EXPECT_EQ(d.lineCount(), 5);
    EXPECT_EQ(OrderRecord::clean(d.OrderType), "DELIVERY");
    EXPECT_FALSE(d.isEmpty());

    // Works on a copy, so only the flag and the total differ. The negative total shows that the
    // sign survives the 8 bytes.
    OrderRecord cashed = d;
    cashed.CashedOut = 1;
    cashed.Total = -25000;
    const std::string c = cashed.encode();
    EXPECT_EQ(at(c, 3607, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(OrderRecord::decode(c).Total, -25000);
}

TEST(OrderRecordTest, ZeroRecordAndShortBuffer) {
    // 100 bytes are far less than a record; decode takes them without failing, and the fields
    // beyond them come out as zeros.
    const OrderRecord z = OrderRecord::decode(std::string(100, '\0'));
    EXPECT_TRUE(z.isEmpty());
    EXPECT_EQ(z.encode(), std::string(3610, '\0'));
    EXPECT_EQ(z.lineCount(), 40);  // no "end" row in rows 0 to 39
    EXPECT_EQ(OrderRecord::clean(z.Phone), "");
}

// Only whole records count: a torn tail of any length takes no number.
TEST(OrderRecordTest, NextRecordNumberCountsWholeRecords) {
    // The tails of 1804 and 1806 bytes lie on either side of half a record, 1805. Rounding the
    // division would turn 3 records and 1806 bytes into 4 and give number 5; counting whole
    // records gives 4.
    const int64_t L = 3610;
    struct Case {
        int64_t length, next;
    } cases[] = {{0, 1}, {1, 1}, {3 * L, 4}, {3 * L + 1804, 4}, {3 * L + 1806, 4}, {L / 2, 1},
                 {3 * L + 2000, 4}, {3 * L + L - 1, 4}, {999 * L, 1000}};
    for (const Case& c : cases) EXPECT_EQ(NextRecordNumber(c.length, 3610), c.next) << c.length;
}

// This record has its own layout: a 4-byte bill number, an 8-byte time and the total as 6
// characters of text. The line grid therefore starts at 131, again column by column: column 1 at
// 131 + 21 * 41, column 2 at 131 + 21 * 82.
TEST(RetrievedOrderRecordTest, EncodesEveryFieldAtItsOffset) {
    RetrievedOrderRecord e;
    e.BillNo = "12";
    e.Phone = "5551234    ";
    e.CustomerName = "ANN";
    e.Address = "12 ELM";
    e.Address2 = "APT 3";
    e.OrderType = "PICK UP";
    e.TimeEntered = "17:45";
    e.Total = "1234.5";
    e.Lines[0][1] = "LARGE";
    e.Lines[0][2] = "12.50";
    e.Lines[1][1] = "end";
    const std::string b = e.encode();
    ASSERT_EQ(b.size(), 3575u);
    EXPECT_EQ(at(b, 0, 4), "12  ");
    EXPECT_EQ(at(b, 4, 11), "5551234    ");
    EXPECT_EQ(at(b, 15, 3), "ANN");
    EXPECT_EQ(at(b, 44, 6), "12 ELM");
    EXPECT_EQ(at(b, 73, 5), "APT 3");
    EXPECT_EQ(at(b, 102, 15), "PICK UP        ");
    EXPECT_EQ(at(b, 117, 8), "17:45   ");
    EXPECT_EQ(at(b, 125, 6), "1234.5");
    EXPECT_EQ(at(b, 131 + 21 * 41, 21), "LARGE" + std::string(16, ' '));
    EXPECT_EQ(at(b, 131 + 21 * 42, 3), "end");
    EXPECT_EQ(at(b, 131 + 21 * 82, 5), "12.50");
    EXPECT_EQ(at(b, 131, 861), std::string(861, '\0'));
    EXPECT_EQ(RetrievedOrderRecord::decode(b).encode(), b);
}

// The one write at a known number of the order file: over the same bill only, and never past one
// after the last record.
TEST(OrderFilePutTest, WritesOnlyOverTheSameBillAndLeavesNoGap) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tavolena-put-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto f = files::RecordFile::open(dir / "orders.dat", OrderRecord::kLength);
    ASSERT_TRUE(f);
    OrderRecord bill;
    bill.BillNo = "1";
    bill.Phone = "5551234";
    bill.OrderType = "DELIVERY";
    bill.TimeEntered = "12:00";
    bill.Lines[0][1] = "end";
    ASSERT_TRUE(f->put(1, bill.encode()));
    bill.BillNo = "2";
    ASSERT_TRUE(f->put(2, bill.encode()));
    // Taken after the number became 2, so it stands for bill 2 as a station reads it back, with
    // its fields padded to full width.
    const OrderRecord asRead = OrderRecord::decode(bill.encode());

    // Each call changes a fresh copy, so a case differs from the stored bill only in the field it
    // names.
    auto other = [&](auto change) {
        OrderRecord r = asRead;
        change(r);
        return r;
    };
    // read is the bill as the caller last saw it; without a value the put is for a new bill. Both
    // stored bills share telephone, type and time, so asRead at number 1 is refused by the bill
    // number alone. With two records stored, a new bill fits only at 3; at 5 it would leave 3 and
    // 4 unfilled.
    struct Case {
        const char* name;
        int64_t n;
        std::optional<OrderRecord> read;
        OrderPut want;
    } cases[] = {
        {"the same bill", 2, asRead, OrderPut::Written},
        {"the same bill, fields as typed", 2, other([](OrderRecord& r) { r.Phone = "5551234"; r.BillNo = "2"; }),
         OrderPut::Written},
        {"another telephone", 2, other([](OrderRecord& r) { r.Phone = "5559999"; }), OrderPut::NotThatBill},
        {"another time of entry", 2, other([](OrderRecord& r) { r.TimeEntered = "12:01"; }), OrderPut::NotThatBill},
        {"another order type", 2, other([](OrderRecord& r) { r.OrderType = "PICK UP"; }), OrderPut::NotThatBill},
        {"another number", 1, asRead, OrderPut::NotThatBill},
        {"past the last record", 3, asRead, OrderPut::NotThatBill},
        {"a new bill after the last", 3, std::nullopt, OrderPut::Written},
        {"a new bill past it, leaving a gap", 5, std::nullopt, OrderPut::NotThatBill},
        {"a new bill over a stored one", 1, std::nullopt, OrderPut::NotThatBill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t length = f->byteLength();
        std::string before;
        f->get(1, before);
        // The bytes offered are bill 2's in every case; only the position and the expected earlier
        // content vary. A null pointer marks a new bill.
        EXPECT_EQ(PutOrderRecord(*f, c.n, bill.encode(), c.read ? &*c.read : nullptr), c.want);
        if (c.want == OrderPut::NotThatBill) {
            std::string now;
            f->get(1, now);
            EXPECT_EQ(f->byteLength(), length);
            EXPECT_TRUE(now == before);
        }
        // An accepted new bill makes the file three records long. Cutting it back to two gives the
        // next case the same start, on which the meaning of numbers 3 and 5 depends.
        if (f->byteLength() > 2 * int64_t(OrderRecord::kLength)) {
            ASSERT_TRUE(f->truncateRecords(2));
        }
    }
    f->close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tav
