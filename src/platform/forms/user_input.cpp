// A user's touches and keys, turned into the events the platform runs for them, in its order.

#include "platform/forms/user_input.h"

#include <algorithm>
#include <cctype>

namespace tav::forms::user {

namespace {

// Why a user cannot reach the form ("" when they can).
std::string formBlocked(const Form& f) {
    if (f.app().ended()) return "the program has ended";
    if (!f.Visible()) return f.name() + " is hidden";
    if (!f.Enabled()) return f.name() + " is disabled";
    const auto& stack = f.app().modalStack();
    if (!stack.empty() && stack.back() != &f) return f.name() + " is below the modal form " + stack.back()->name();
    return "";
}

// Why a user cannot touch the control ("" when they can).
std::string blocked(const Control& c) {
    if (c.kind() == ControlKind::Menu) {
        for (const Menu* m = static_cast<const Menu*>(&c); m; m = m->parent()) {
            if (!m->Visible()) return m->fullName() + " is hidden";
            if (!m->Enabled()) return m->fullName() + " is disabled";
        }
    } else {
        for (const Control* p = &c; p; p = p->container()) {
            if (!p->Visible()) return p->fullName() + " is hidden";
            if (!p->Enabled()) return p->fullName() + " is disabled";
        }
    }
    return formBlocked(c.form());
}

// The focus moves to a touched control that can hold it (LostFocus, GotFocus).
void focusByTouch(Control& c) {
    if (c.canHoldFocus() && !c.hasFocus()) c.SetFocus();
}

// The form's Default (Enter) or Cancel (Escape) button, when a user could press it.
CommandButton* formButton(Form& f, bool cancel) {
    for (Control* c : f.controls()) {
        if (c->kind() != ControlKind::CommandButton) continue;
        auto* b = static_cast<CommandButton*>(c);
        if ((cancel ? b->Cancel() : b->Default()) && blocked(*b).empty()) return b;
    }
    return nullptr;
}

void fireClick(Control& c) {
    if (c.Click) c.Click();
}

// Tab order: the next (or previous) control of the form that a user can tab to.
void tabFrom(Control& from, bool backwards) {
    std::vector<Control*> order;
    for (Control* c : from.form().controls())
        if (c == &from || (c->canHoldFocus() && c->TabStop() && c->isReachable())) order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    if (order.size() < 2) return;
    auto it = std::find(order.begin(), order.end(), &from);
    size_t i = static_cast<size_t>(it - order.begin());
    size_t n = order.size();
    size_t next = backwards ? (i + n - 1) % n : (i + 1) % n;
    order[next]->SetFocus();
}

// Alt+letter: the button whose caption marks that letter with "&".
bool runAccessKey(Form& f, int keyCode) {
    if (keyCode < 'A' || keyCode > 'Z') return false;
    for (Control* c : f.controls()) {
        if (c->kind() != ControlKind::CommandButton) continue;
        auto* b = static_cast<CommandButton*>(c);
        if (b->accessKey() == keyCode && blocked(*b).empty()) {
            focusByTouch(*b);
            fireClick(*b);
            return true;
        }
    }
    return false;
}

// Keys that move the caret or delete in a text box, and move the selection in a list.
void keyAction(Control& c, int keyCode, int shift) {
    if ((shift & kAltMask) && runAccessKey(c.form(), keyCode)) return;
    if (c.kind() == ControlKind::TextBox) {
        auto& t = static_cast<TextBox&>(c);
        int len = static_cast<int>(t.Text().size());
        switch (keyCode) {
            case keys::Delete:
                if (t.Locked()) return;
                if (t.SelLength() == 0) {
                    if (t.SelStart() >= len) return;
                    t.setSelLength(1);
                }
                t.setSelText("");
                return;
            case keys::Left: t.setSelStart(t.SelLength() > 0 ? t.SelStart() : t.SelStart() - 1); return;
            case keys::Right: t.setSelStart(t.SelStart() + (t.SelLength() > 0 ? t.SelLength() : 1)); return;
            case keys::Home: t.setSelStart(0); return;
            case keys::End: t.setSelStart(len); return;
            default: return;
        }
    }
    if (c.kind() == ControlKind::ListBox || c.kind() == ControlKind::ComboBox) {
        auto& l = static_cast<ListBox&>(c);
        int n = l.ListCount();
        if (n == 0) return;
        int i = l.ListIndex();
        int page = std::max(1, l.visibleRows() - 1);
        switch (keyCode) {
            case keys::Up: i = std::max(0, i - 1); break;
            case keys::Down: i = std::min(n - 1, i + 1); break;
            case keys::Home: i = 0; break;
            case keys::End: i = n - 1; break;
            case keys::PageUp: i = std::max(0, i - page); break;
            case keys::PageDown: i = std::min(n - 1, std::max(i, 0) + page); break;
            default: return;
        }
        l.setListIndex(i);
    }
}

// What a character does to the control once KeyPress has let it through.
void charAction(Control& c, int ascii) {
    if (c.kind() == ControlKind::TextBox) {
        auto& t = static_cast<TextBox&>(c);
        if (ascii == keys::Return && t.MultiLine()) {
            if (!t.Locked()) t.setSelText("\r\n");
            return;
        }
        if (ascii == keys::Back) {
            if (t.Locked()) return;
            if (t.SelLength() == 0) {
                if (t.SelStart() == 0) return;
                int at = t.SelStart() - 1;
                t.setSelStart(at);
                t.setSelLength(1);
            }
            t.setSelText("");
            return;
        }
        if (ascii >= 32 && ascii <= 255) {  // Windows-1252 characters 128-255 included
            if (!t.Locked()) t.setSelText(Text(1, static_cast<char>(ascii)));
            return;
        }
    }
    // (Enter and Escape reach here only when the form has no Default or Cancel button.)
    if (ascii == keys::Return) {
        if (c.kind() == ControlKind::CommandButton) fireClick(c);
        return;
    }
    if (ascii == keys::Space) {
        if (c.kind() == ControlKind::CommandButton) fireClick(c);
        else if (c.kind() == ControlKind::CheckBox) {
            auto& cb = static_cast<CheckBox&>(c);
            cb.setValue(cb.Value() == 0 ? 1 : 0);
        } else if (c.kind() == ControlKind::OptionButton) {
            auto& o = static_cast<OptionButton&>(c);
            if (!o.Value()) o.setValue(true);
        }
    }
}

// The character a key makes, as the platform's KeyPress gets it (0: none).
int asciiOf(int keyCode, int shift) {
    if (shift & kAltMask) return 0;
    if (keyCode >= 'A' && keyCode <= 'Z') {
        if (shift & kCtrlMask) return keyCode - 'A' + 1;
        return (shift & kShiftMask) ? keyCode : keyCode - 'A' + 'a';
    }
    if (shift & kCtrlMask) return 0;
    if (keyCode >= '0' && keyCode <= '9' && !(shift & kShiftMask)) return keyCode;
    if (keyCode >= 96 && keyCode <= 105) return '0' + keyCode - 96;  // number pad digits
    switch (keyCode) {
        case keys::Return:
        case keys::Back:
        case keys::Escape:
        case keys::Space: return keyCode;
        default: return 0;
    }
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Key codes of the punctuation keys (US layout), unshifted and shifted characters.
struct PunctKey {
    char plain, shifted;
    int keyCode;
};
constexpr PunctKey kPunct[] = {
    {';', ':', 186}, {'=', '+', 187}, {',', '<', 188}, {'-', '_', 189}, {'.', '>', 190}, {'/', '?', 191},
    {'`', '~', 192}, {'[', '{', 219}, {'\\', '|', 220}, {']', '}', 221}, {'\'', '"', 222},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The key that types one character.
KeyStroke strokeFor(char ch) {
    KeyStroke k;
    k.ascii = static_cast<unsigned char>(ch);
    unsigned char u = static_cast<unsigned char>(ch);
    if (std::isalpha(u) && u < 128) {
        k.keyCode = std::toupper(u);
        if (std::isupper(u)) k.shift = kShiftMask;
    } else if (u >= '0' && u <= '9') {
        k.keyCode = u;
    } else if (ch == ' ') {
        k.keyCode = keys::Space;
    } else if (ch == '\r' || ch == '\n') {
        k.keyCode = keys::Return;
        k.ascii = keys::Return;
    } else if (ch == '\b') {
        k.keyCode = keys::Back;
    } else if (ch == '\t') {
        k.keyCode = keys::Tab;
        k.ascii = 0;
    } else if (ch == 27) {
        k.keyCode = keys::Escape;
    } else {
        for (int d = 0; d < 10; ++d)
            if (kShiftedDigits[d] == ch) {
                k.keyCode = '0' + d;
                k.shift = kShiftMask;
            }
        for (const auto& p : kPunct) {
            if (p.plain == ch) k.keyCode = p.keyCode;
            if (p.shifted == ch) {
                k.keyCode = p.keyCode;
                k.shift = kShiftMask;
            }
        }
        // Other characters (accented letters of Windows-1252) come with no key code.
    }
    return k;
}

}  // namespace

std::string click(Control& c) {
    if (auto why = blocked(c); !why.empty()) return why;
    switch (c.kind()) {
        case ControlKind::Menu: return chooseMenu(static_cast<Menu&>(c));
        case ControlKind::Timer:
        case ControlKind::Line: return c.fullName() + " cannot be clicked";
        default: break;
    }
    focusByTouch(c);
    // A focus handler may have taken the control away (hidden or disabled it): the press is lost.
    if (!blocked(c).empty()) return "";
    int x = c.Width() / 2, y = c.Height() / 2;
    if (c.MouseDown) c.MouseDown(kLeftButton, 0, x, y);
    if (c.MouseUp) c.MouseUp(kLeftButton, 0, x, y);
    switch (c.kind()) {
        case ControlKind::CheckBox: {
            auto& cb = static_cast<CheckBox&>(c);
            cb.setValue(cb.Value() == 0 ? 1 : 0);  // grey (2) clears
            break;
        }
        case ControlKind::OptionButton: {
            // A click on the selected option runs Click again; on another it selects it.
            auto& o = static_cast<OptionButton&>(c);
            if (o.Value()) fireClick(o);
            else o.setValue(true);
            break;
        }
        case ControlKind::ListBox:
        case ControlKind::ComboBox:
            break;  // a list's Click is its selection change (tapRow, select)
        default:
            fireClick(c);
    }
    return "";
}

std::string dblClick(Control& c) {
    if (auto why = blocked(c); !why.empty()) return why;
    std::string r;
    if (c.kind() == ControlKind::ListBox || c.kind() == ControlKind::ComboBox) {
        auto& l = static_cast<ListBox&>(c);
        r = l.ListIndex() >= 0 ? tapRow(l, l.ListIndex()) : click(c);
    } else {
        r = click(c);
    }
    if (!r.empty()) return r;
    if (!blocked(c).empty()) return "";
    if (c.DblClick) c.DblClick();
    return "";
}

std::string key(Control& c, int keyCode, int shift) {
    KeyStroke k;
    k.keyCode = keyCode;
    k.shift = shift;
    k.ascii = asciiOf(keyCode, shift);
    return key(c, k);
}

std::string key(Control& c, const KeyStroke& k) {
    if (auto why = blocked(c); !why.empty()) return why;
    Form& f = c.form();
    const bool preview = f.KeyPreview();
    int code = k.keyCode;
    const int shift = k.shift;

    // Keys the platform handles before any handler sees them: Tab moves the focus; Enter presses
    // the Default button (a focused button takes it itself) and Escape the Cancel button.
    if (code == keys::Tab) {
        tabFrom(c, (shift & kShiftMask) != 0);
        return "";
    }
    if ((code == keys::Return && c.kind() != ControlKind::CommandButton) || code == keys::Escape) {
        if (CommandButton* b = formButton(f, code == keys::Escape)) {
            fireClick(*b);
            return "";
        }
    }

    if (preview && code != 0) {
        f.Form_KeyDown(code, shift);
        if (code == 0) return "";
    }
    // A menu shortcut runs the menu instead of the key.
    if (shift == 0) {
        if (Menu* m = f.findShortcut(code)) {
            if (m->Click) m->Click();
            return "";
        }
    }
    if (code != 0 && c.KeyDown) {
        c.KeyDown(code, shift);
        if (code == 0) return "";
    }
    if (code != 0) keyAction(c, code, shift);

    if (k.ascii != 0) {
        int a = k.ascii;
        if (preview) f.Form_KeyPress(a);
        if (a != 0 && c.KeyPress) c.KeyPress(a);
        if (a != 0) charAction(c, a);
    }

    int up = k.keyCode;
    if (up != 0) {
        if (preview) f.Form_KeyUp(up, shift);
        if (up != 0 && c.KeyUp) c.KeyUp(up, shift);
    }
    return "";
}

std::string typeText(Control& c, const Text& chars) {
    for (char ch : chars) {
        if (auto why = key(c, strokeFor(ch)); !why.empty()) return why;
    }
    return "";
}

std::string focus(Control& c) {
    if (auto why = blocked(c); !why.empty()) return why;
    if (!c.canHoldFocus()) return c.fullName() + " cannot take the focus";
    focusByTouch(c);
    return "";
}

std::string mouseDown(Control& c, int button, int shift, int x, int y) {
    if (auto why = blocked(c); !why.empty()) return why;
    if (c.MouseDown) c.MouseDown(button, shift, x, y);
    return "";
}

std::string mouseUp(Control& c, int button, int shift, int x, int y) {
    if (auto why = blocked(c); !why.empty()) return why;
    if (c.MouseUp) c.MouseUp(button, shift, x, y);
    return "";
}

std::string tapRow(ListBox& list, int row, int button) {
    if (auto why = blocked(list); !why.empty()) return why;
    if (row < 0) return list.fullName() + " has no row " + std::to_string(row);
    focusByTouch(list);
    if (!blocked(list).empty()) return "";
    int h = list.rowHeightTwips();
    int x = list.Width() / 2;
    int y = (row - list.TopIndex()) * h + h / 2;
    // MouseDown comes before the selection changes; a right press selects nothing. A tap below
    // the last row selects nothing either.
    if (list.MouseDown) list.MouseDown(button, 0, x, y);
    if (button == kLeftButton && row < list.ListCount() && blocked(list).empty()) list.setListIndex(row);
    if (list.MouseUp) list.MouseUp(button, 0, x, y);
    return "";
}

std::string select(ListBox& list, int row) {
    if (auto why = blocked(list); !why.empty()) return why;
    if (row < 0 || row >= list.ListCount()) return list.fullName() + " has no row " + std::to_string(row);
    focusByTouch(list);
    if (!blocked(list).empty()) return "";
    list.setListIndex(row);
    return "";
}

std::string chooseMenu(Menu& m) {
    if (auto why = blocked(m); !why.empty()) return why;
    if (m.Click) m.Click();
    return "";
}

std::string closeForm(Form& f) {
    if (auto why = formBlocked(f); !why.empty()) return why;
    if (f.BorderStyle() == 0 || !f.ControlBox()) return f.name() + " has no close box";
    int cancel = 0;
    f.Form_QueryUnload(cancel);
    if (cancel == 0) f.Hide();
    return "";
}

bool parseKey(const std::string& text, KeyStroke& out) {
    KeyStroke k;
    std::string_view rest = text;
    // Modifiers, as "Alt+L", "Shift+Tab", "Ctrl+C" (a lone "+" is the plus key).
    while (rest.size() > 1) {
        size_t plus = rest.find('+');
        if (plus == std::string_view::npos || plus == 0 || plus + 1 >= rest.size()) break;
        std::string mod = lower(rest.substr(0, plus));
        if (mod == "alt") k.shift |= kAltMask;
        else if (mod == "shift") k.shift |= kShiftMask;
        else if (mod == "ctrl" || mod == "control") k.shift |= kCtrlMask;
        else return false;
        rest = rest.substr(plus + 1);
    }
    if (rest.empty()) return false;
    if (rest.size() == 1) {
        KeyStroke one = strokeFor(rest[0]);
        if (one.keyCode == 0 && one.ascii == 0) return false;
        bool letter = one.keyCode >= 'A' && one.keyCode <= 'Z';
        // With modifiers written out, a letter's case adds no Shift ("Alt+L" is Alt and L).
        if (letter && k.shift != 0) {
            one.shift = 0;
            one.ascii = (k.shift & kShiftMask) ? one.keyCode : one.keyCode - 'A' + 'a';
        }
        k.keyCode = one.keyCode;
        k.shift |= one.shift;
        k.ascii = one.ascii;
        if (k.shift & kAltMask) k.ascii = 0;
        else if ((k.shift & kCtrlMask) && k.keyCode >= 'A' && k.keyCode <= 'Z') k.ascii = k.keyCode - 'A' + 1;
        else if (k.shift & kCtrlMask) k.ascii = 0;
        out = k;
        return true;
    }
    std::string name = lower(rest);
    static const std::pair<const char*, int> named[] = {
        {"enter", keys::Return},   {"return", keys::Return}, {"escape", keys::Escape}, {"esc", keys::Escape},
        {"space", keys::Space},    {"tab", keys::Tab},       {"delete", keys::Delete}, {"del", keys::Delete},
        {"backspace", keys::Back}, {"back", keys::Back},     {"up", keys::Up},         {"down", keys::Down},
        {"left", keys::Left},      {"right", keys::Right},   {"home", keys::Home},     {"end", keys::End},
        {"pageup", keys::PageUp},  {"pgup", keys::PageUp},   {"pagedown", keys::PageDown},
        {"pgdn", keys::PageDown},  {"insert", keys::Insert}, {"ins", keys::Insert},
    };
    int code = 0;
    for (const auto& [n, c] : named)
        if (name == n) code = c;
    if (code == 0 && name.size() >= 2 && name[0] == 'f') {
        std::string digits = name.substr(1);
        if (std::all_of(digits.begin(), digits.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); })) {
            int n = std::stoi(digits);
            if (n >= 1 && n <= 12) code = keys::F1 + n - 1;
        }
    }
    if (code == 0) return false;
    k.keyCode = code;
    k.ascii = asciiOf(code, k.shift);
    out = k;
    return true;
}

}  // namespace tav::forms::user
