// The readers of the shop's settings texts: the lines of a settings file, a line's name and
// value, the leading-number and money readings of a value, the "0.00" and number texts made
// from them, and the scrambled password lines. Whatever the bytes, nothing faults, and the
// readings agree with each other.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/text_files.h"
#include "startup/startup.h"
#include "program/vb.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// A plain decimal text of at most 12 integer digits and no exponent: the reading that Val and
// ValMoney must agree on.
bool modest(std::string_view t) {
    size_t digits = 0;
    bool point = false;
    for (char c : t) {
        if (c == '.') point = true;
        else if (c >= '0' && c <= '9') digits += point ? 0 : 1;
        else if (c == 'e' || c == 'E' || c == 'd' || c == 'D') return false;
    }
    return digits <= 12;
}

constexpr tav::Money kMoneyLimit = 1'000'000'000'000'000'000;  // 10^14 in ten-thousandths

void readValue(std::string_view value) {
    using namespace tav;
    const double v = vb::Val(value);
    const Money m = vb::ValMoney(value);
    if (std::isfinite(v) && std::fabs(v) < 1e12 && modest(value))
        check(std::fabs(v * 10000.0 - double(m)) <= 1.0 + std::fabs(v) * 1e-9);
    // "0.00" reads back as the amount rounded to the cent (ValMoney holds 14 whole digits).
    const std::string text = vb::FormatMoney(m);
    Money back = 0;
    check(vb::ParseMoney(text, back) && vb::ReadPriceText(text) == back);
    const Money cents = vb::RoundToCents(m);
    if (cents > -kMoneyLimit && cents < kMoneyLimit) check(back == cents);
    (void)vb::StrMoney(m);
    (void)vb::Str(v);
    Money parsed = 0;
    if (vb::ParseMoney(value, parsed)) check(parsed == m);
    // The price files' reading: a plain number reads as ValMoney reads it; whatever follows a
    // blank changes nothing; a text with a sign of money before it is refused.
    const std::optional<Money> price = vb::ReadPriceText(value);
    if (vb::ParseMoney(value, parsed)) check(price == parsed);
    if (price) {
        if (value.find_first_not_of(" \t") != std::string_view::npos)
            check(vb::ReadPriceText(std::string(value) + " each") == price);
        check(!vb::ReadPriceText("$" + std::string(value)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tav;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = files::splitLines(text);
    for (const std::string& line : lines) {
        const std::string name = SettingName(line);
        check(name.size() <= 20 && line.compare(0, name.size(), name) == 0);
        std::string value;
        if (SettingValue(line, value)) {
            const size_t eq = line.find('=');
            check(eq != std::string::npos && line.substr(eq + 1) == value);
            readValue(value);
        } else {
            check(line.find('=') == std::string::npos);
        }
        readValue(line);
        std::string password;
        if (DecodePasswordLine(line, password)) {
            std::string again;
            check(DecodePasswordLine(EncodePasswordLine(password), again) && again == password);
        }
    }
    return 0;
}
