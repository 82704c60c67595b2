// Every text of every screen is readable on what lies behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/forms/forms.h"
#include "support/program_fixture.h"

namespace tav::test {
namespace {

using forms::Color;
using forms::Control;
using forms::ControlKind;

// The colour a system colour stands for, as the front end paints it; plain colours as they are.
Color plain(Color c) {
    if (!(c & 0x80000000u)) return c;
    switch (c & 0xFF) {
        case 0x05: case 0x0E: return 0xFFFFFF;
        case 0x08: case 0x12: return 0x000000;
        case 0x10: case 0x11: case 0x0C: return 0x808080;
        case 0x0D: return 0x800000;
        default: return 0xC0C0C0;
    }
}

// Relative luminance and contrast ratio of two colours (&H00BBGGRR&).
double luminance(Color c) {
    c = plain(c);
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c & 0xFF) + 0.7152 * lin((c >> 8) & 0xFF) + 0.0722 * lin((c >> 16) & 0xFF);
}
double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What is drawn behind a control: its own fill, else its container's, else its form's.
Color groundOf(const Control& c) {
    const bool see = c.kind() == ControlKind::Label && static_cast<const forms::Label&>(c).Transparent();
    if (!see) return c.BackColor();
    if (const Control* k = c.container()) return groundOf(*k);
    return c.form().BackColor();
}

// Below this ratio a bold text is hard to make out at the counter (yellow on light grey is 1.7,
// red on light blue 1.2; black or red on the screens' pure blue, about 2.2 to 2.4, still reads).
constexpr double kReadable = 2.0;

class ScreenColours : public ProgramFixture {};

TEST_F(ScreenColours, EveryTextStandsOutFromItsGround) {
    layOutDemoShop();
    ASSERT_TRUE(start());
    host.clear();
    for (forms::Form* f : p().forms()) {
        for (const Control* c : f->controls()) {
            // Labels get their texts as the screens run; the others show the caption they have.
            const ControlKind k = c->kind();
            const bool captioned = k == ControlKind::CheckBox || k == ControlKind::OptionButton ||
                                   k == ControlKind::PictureBox;
            if (k != ControlKind::Label && !(captioned && !c->Caption().empty())) continue;
            EXPECT_GE(contrast(c->ForeColor(), groundOf(*c)), kReadable)
                << c->fullName() << " \"" << c->Caption() << "\" " << forms::colorText(c->ForeColor()) << " on "
                << forms::colorText(groundOf(*c));
        }
    }
}

}  // namespace
}  // namespace tav::test
