#include "program/order_record.h"

#include "platform/files/record_file.h"

namespace tav {

namespace field = files::field;

std::array<std::array<std::string, OrderRecord::kColumns>, OrderRecord::kRows> OrderRecord::blankLines() {
    std::array<std::array<std::string, kColumns>, kRows> lines;
    for (auto& row : lines)
        for (auto& cell : row) cell.assign(kCellWidth, '\0');
    return lines;
}

std::string OrderRecord::encode() const {
    std::string rec(kLength, '\0');
    field::putText(rec, kBillNoAt, kBillNoWidth, BillNo);
    field::putText(rec, kPhoneAt, kPhoneWidth, Phone);
    field::putText(rec, kNameAt, kNameWidth, CustomerName);
    field::putText(rec, kAddressAt, kAddressWidth, Address);
    field::putText(rec, kAddress2At, kAddress2Width, Address2);
    field::putText(rec, kCommentAt, kCommentWidth, Comment);
    field::putText(rec, kOrderTypeAt, kOrderTypeWidth, OrderType);
    field::putI64(rec, kTotalAt, Total);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) field::putText(rec, cellOffset(r, c), kCellWidth, Lines[r][c]);
    field::putText(rec, kTimeAt, kTimeWidth, TimeEntered);
    field::putI16(rec, kCashedOutAt, CashedOut);
    field::putText(rec, kPaymentAt, kPaymentWidth, Payment);
    return rec;
}

OrderRecord OrderRecord::decode(std::string_view bytes) {
    std::string rec(bytes.substr(0, std::min(bytes.size(), kLength)));
    rec.resize(kLength, '\0');
    // Each field copied into the record's own text, which already has its width.
    auto raw = [&](std::string& to, size_t at, size_t width) { to.assign(rec, at, width); };
    OrderRecord o;
    raw(o.BillNo, kBillNoAt, kBillNoWidth);
    raw(o.Phone, kPhoneAt, kPhoneWidth);
    raw(o.CustomerName, kNameAt, kNameWidth);
    raw(o.Address, kAddressAt, kAddressWidth);
    raw(o.Address2, kAddress2At, kAddress2Width);
    raw(o.Comment, kCommentAt, kCommentWidth);
    raw(o.OrderType, kOrderTypeAt, kOrderTypeWidth);
    o.Total = field::getI64(rec, kTotalAt);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) raw(o.Lines[r][c], cellOffset(r, c), kCellWidth);
    raw(o.TimeEntered, kTimeAt, kTimeWidth);
    o.CashedOut = field::getI16(rec, kCashedOutAt);
    raw(o.Payment, kPaymentAt, kPaymentWidth);
    return o;
}

std::string OrderRecord::billNumberText(int64_t recordNo) {
    std::string s = std::to_string(recordNo);
    if (s.size() < kBillNoWidth) s.resize(kBillNoWidth, ' ');
    return s;
}

std::string OrderRecord::clean(std::string_view f) {
    size_t b = 0, e = f.size();
    auto blank = [](char c) { return c == ' ' || c == '\0'; };
    while (b < e && blank(f[b])) ++b;
    while (e > b && blank(f[e - 1])) --e;
    std::string s(f.substr(b, e - b));
    for (char& c : s)
        if (c == '\0') c = ' ';
    return s;
}

int OrderRecord::lineCount() const {
    for (int r = 0; r < kRows - 1; ++r)
        if (clean(Lines[r][kTextColumn]) == "end") return r;
    return kRows - 1;
}

bool OrderRecord::isEmpty() const {
    const std::string rec = encode();
    return rec.find_first_not_of('\0') == std::string::npos;
}

}  // namespace tav
