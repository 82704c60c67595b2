// Entering an order on a disk with little room left: what could not be written is named, and an
// order that was not saved leaves nothing in the day's files.
#include <gtest/gtest.h>

#include "bills_fixture.h"
#include "platform/files/disk.h"

namespace tav::test {
namespace {

using forms::Answer;

class BillsFullDisk : public BillsFixture {
protected:
    void TearDown() override {
        files::seams::clearAll();
        BillsFixture::TearDown();
    }
    static std::string d(const std::string& f) { return std::string(kData) + f; }
};

TEST_F(BillsFullDisk, WhatCouldNotBeWrittenIsNamed) {
    const int64_t kNone = -1;
    struct Case {
        const char* name;
        int64_t dataRoom, lastOrderRoom;  // bytes left on each folder's disk (kNone: plenty)
        bool stored, inCallbackList, lastOrderWritten;
        const char* named;  // the file the message names ("" for no message)
    } cases[] = {
        {"room for everything", kNone, kNone, true, true, true, ""},
        {"no room for the last-order file", kNone, 0, true, true, false, "c:\\tavolena\\data\\lastord\\5551234.txt"},
        {"room for the bill only", OrderRecord::kLength + 3, kNone, true, false, true,
         "c:\\tavolena\\data\\callback.dat"},
        {"no room for the bill", 100, kNone, false, false, false, ""},
    };
    g().gSaveLastOrder = "yes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(d("callback.dat"), "5550000,\r\n");
        writeFile(d("lastord\\5551234.txt"), "THE BILL BEFORE\r\n");
        const std::string before = orders();
        if (c.dataRoom != kNone) files::seams::setDiskFree(hostPath(d("")), c.dataRoom);
        if (c.lastOrderRoom != kNone) files::seams::setDiskFree(hostPath(d("lastord")), c.lastOrderRoom);
        host.clear();
        putOrder({}, {{"WINGS", "7.00"}});
        if (c.named[0]) answer(Answer::OK);
        if (!c.stored) {
            answer(Answer::No);  // the save's question: give up
            answer(Answer::OK);  // "The order was not saved."
        }
        enter();
        files::seams::clearAll();

        EXPECT_EQ(billCount(), before.size() / OrderRecord::kLength + (c.stored ? 1 : 0));
        if (!c.stored) {
            EXPECT_TRUE(orders() == before);  // no torn record either
            EXPECT_EQ(lastMessage()->title, "ORDER NOT SAVED");
        }
        EXPECT_EQ(readFile(d("callback.dat")), std::string("5550000,\r\n") + (c.inCallbackList ? "5551234,\r\n" : ""));
        EXPECT_EQ(readFile(d("lastord\\5551234.txt")) == "THE BILL BEFORE\r\n", !c.lastOrderWritten);
        if (c.named[0]) {
            const forms::MessageRequest* m = nullptr;
            for (const auto& s : host.messages())
                if (s.request.title == "FILE NOT WRITTEN") m = &s.request;
            ASSERT_TRUE(m);
            EXPECT_EQ(m->text.rfind(std::string("The file ") + c.named + " could not be written. The bill is stored", 0),
                      0u)
                << m->text;
        } else {
            for (const auto& s : host.messages()) EXPECT_NE(s.request.title, "FILE NOT WRITTEN");
        }
    }
}

}  // namespace
}  // namespace tav::test
