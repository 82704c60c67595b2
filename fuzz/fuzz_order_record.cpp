// The bill records of orders.dat and the retrieved-order log re.dat as a damaged or foreign file
// can hold them: decoding never fails, keeps every stored byte, and what the sales screen and
// the recall draw from a record is made without fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "program/order_record.h"
#include "bills/retrieved_order_record.h"
#include "bills/sales.h"
#include "program/vb.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The bytes a record of `length` is stored as: cut to the length or padded with zero bytes.
std::string stored(std::string_view bytes, size_t length) {
    std::string s(bytes.substr(0, std::min(bytes.size(), length)));
    s.resize(length, '\0');
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tav;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const OrderRecord r = OrderRecord::decode(bytes);
    check(r.encode() == stored(bytes, OrderRecord::kLength));
    check(r.isEmpty() == (stored(bytes, OrderRecord::kLength).find_first_not_of('\0') == std::string::npos));
    const int lines = r.lineCount();
    check(lines >= 0 && lines <= OrderRecord::kRows - 1);
    for (int i = 0; i < lines; ++i) {
        const std::string text = OrderRecord::clean(r.Lines[size_t(i)][OrderRecord::kTextColumn]);
        check(text != "end");
        (void)vb::FormatMoney(vb::ValMoney(OrderRecord::clean(r.Lines[size_t(i)][OrderRecord::kPriceColumn])));
    }
    // The sales screen's lines and viewer for this bill, at the shop's usual tax rates.
    for (SalesLineForm form : {SalesLineForm::Opening, SalesLineForm::Delivery, SalesLineForm::PickUp,
                               SalesLineForm::WalkIn})
        (void)SalesListLine(r, 1000, form);
    (void)OrderHasType(r);
    (void)ViewerBillText(r, 1300, 500);
    (void)PlainAmount(r.Total);

    const RetrievedOrderRecord e = RetrievedOrderRecord::decode(bytes);
    check(e.encode() == stored(bytes, RetrievedOrderRecord::kLength));
    (void)RetrievedListLine(e);
    W_SERAFO1 g;
    g.gTax1Rate = 1300;
    g.gTax2Rate = 500;
    (void)RetrievedOrderText(g, e, "TOTAL");
    return 0;
}
