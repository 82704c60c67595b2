// Controls of the control model: properties, the events that code writes run, and the
// property-by-name access the scenario runner and the tests use.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/forms/forms.h"

namespace tav::forms {

// ---------------------------------------------------------------------------------------------
// Text helpers for properties by name

namespace {

// Property names match whatever their case, so "caption" finds Caption. The characters pass
// through unsigned char because tolower is undefined for negative values.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Text boolText(bool b) { return b ? "True" : "False"; }
Text intText(long long v) { return std::to_string(v); }

Text numberText(double v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 8.25 gives "8.25" and 12.0 gives
    // "12".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Returns a view into the caller's text, which must outlive the result.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// nullopt means that the text is no boolean, which setBoolWith reports as a refused write. Of the
// numbers, -1, 1 and 0 are known; "2" is refused.
std::optional<bool> parseBool(std::string_view s) {
    s = trimmed(s);
    if (sameName(s, "true") || s == "-1" || s == "1") return true;
    if (sameName(s, "false") || s == "0") return false;
    return std::nullopt;
}

std::optional<long long> parseInt(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return std::nullopt;
    // strtoll needs a terminating NUL, which a string_view does not promise, hence the copy.
    std::string str(s);
    char* end = nullptr;
    long long v = std::strtoll(str.c_str(), &end, 10);
    // Anything left after the digits refuses the text: "12" gives 12, while "12.5" and "abc" give
    // nullopt.
    if (*end != '\0') return std::nullopt;
    return v;
}

std::optional<double> parseDouble(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return std::nullopt;
    std::string str(s);
    char* end = nullptr;
    double v = std::strtod(str.c_str(), &end);
    // strtod also reads "inf" and "nan" and returns infinity on overflow; isfinite refuses all of
    // these.
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Sets an int property through a setter when the text is a number.
template <class F>
bool setIntWith(const Text& value, F setter) {
    auto v = parseInt(value);
    if (!v) return false;
    setter(static_cast<int>(*v));
    // True says that the text was a number. The setter may still clamp or ignore the value, so
    // callers that must report a bad range test it themselves.
    return true;
}

template <class F>
bool setBoolWith(const Text& value, F setter) {
    auto v = parseBool(value);
    if (!v) return false;
    setter(*v);
    return true;
}

int lowerChar(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// Text order without regard to case (the sorted list's order).
bool lessNoCase(const Text& a, const Text& b) {
    // Bytes are compared in lower case, and a text that begins another comes before it: "ab"
    // before "ABC". Texts that differ in case alone count as equal. upper_bound and stable_sort in
    // ListBox both rely on this being a strict order.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowerChar(x) < lowerChar(y); });
}

// List() returns a reference, so an index without a row needs an object that lives on after the
// call.
const Text kEmpty;

}  // namespace

Text colorText(Color c) {
    char buf[16];
    // Eight hex digits with leading zeros: 255 gives "&H000000FF&", which parseColor reads back as
    // 255.
    std::snprintf(buf, sizeof buf, "&H%08X&", static_cast<unsigned>(c));
    return buf;
}

// Takes three forms: &H with hex digits and an optional closing ampersand, 0x with hex digits, and
// plain decimal. "&HFF&" loses its prefix and suffix and is read as "FF" in base 16, giving 255.
std::optional<Color> parseColor(std::string_view text) {
    std::string_view s = trimmed(text);
    int base = 10;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        s.remove_prefix(2);
        if (!s.empty() && s.back() == '&') s.remove_suffix(1);
        base = 16;
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    // Ten digits hold the largest 32-bit value, 4294967295; longer text is refused before it is
    // converted.
    if (s.empty() || s.size() > 10) return std::nullopt;
    std::string str(s);
    char* end = nullptr;
    unsigned long long v = std::strtoull(str.c_str(), &end, base);
    // strtoull accepts a sign and would turn "-1" into a huge positive number, so signs are
    // refused by hand. The last test keeps the value within 32 bits before the cast.
    if (*end != '\0' || str[0] == '-' || str[0] == '+' || v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<Color>(v);
}

const char* kindName(ControlKind k) {
    switch (k) {
        case ControlKind::CommandButton: return "CommandButton";
        case ControlKind::Label: return "Label";
        case ControlKind::TextBox: return "TextBox";
        case ControlKind::ListBox: return "ListBox";
        case ControlKind::ComboBox: return "ComboBox";
        case ControlKind::CheckBox: return "CheckBox";
        case ControlKind::OptionButton: return "OptionButton";
        case ControlKind::PictureBox: return "PictureBox";
        case ControlKind::Frame: return "Frame";
        case ControlKind::Line: return "Line";
        case ControlKind::Timer: return "Timer";
        case ControlKind::Menu: return "Menu";
        case ControlKind::Image: return "Image";
    }
    // Reached by a value outside the kinds above. With no default in the switch, a compiler can
    // warn when a new kind has no name here.
    return "Control";
}

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(Form& owner, ControlKind kind, std::string name, int index)
    : form_(owner), kind_(kind), name_(std::move(name)), index_(index) {
    // The form gets the pointer while the derived part is not built yet, so a virtual call made on
    // it at this point would reach Control's own version.
    form_.addControl(this);
}

Control::~Control() {
    // Both calls go through form_, so the form and its application must still exist when a control
    // is destroyed. The derived destructors have already run by now.
    form_.app().forgetControl(this);
    form_.removeControl(this);
}

std::string Control::fullName() const {
    std::string n = form_.name() + "." + name_;
    // Index 2 of a control cmdKey on form frmMain gives "frmMain.cmdKey(2)"; a negative index adds
    // nothing.
    if (index_ >= 0) n += "(" + std::to_string(index_) + ")";
    return n;
}

void Control::notify(Prop p) {
    if (!form_.isLoaded()) return;  // the front end reads the whole state when the form is created
    // The observer gets the control itself and not the new value, so the setters store their
    // change before they call notify.
    if (auto* o = form_.app().observer()) o->controlChanged(*this, p);
}

void Control::setContainer(Control* c) {
    // A control must not become its own container: isReachable follows the container pointers
    // until null and would not end.
    if (c == container_ || c == this) return;
    container_ = c;
    notify(Prop::Geometry);
}

void Control::setLeft(int v) { Move(v, top_); }
void Control::setTop(int v) { Move(left_, v); }
void Control::setWidth(int v) { Move(left_, top_, v, height_); }
void Control::setHeight(int v) { Move(left_, top_, width_, v); }

void Control::Move(int left, int top, int width, int height) {
    // A negative size means keep the present one, so setWidth(-1) changes nothing. Position values
    // may be negative and are stored as given.
    if (width < 0) width = width_;
    if (height < 0) height = height_;
    // The four values are compared and stored together, so a move that changes several of them
    // sends one notice, and one that changes none sends nothing.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(Prop::Geometry);
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    notify(Prop::Visible);
}

void Control::setEnabled(bool v) {
    // Enabling a timer that is enabled already returns here and does not restart its count;
    // setTimerEnabled handles that case.
    if (v == enabled_) return;
    enabled_ = v;
    notify(Prop::Enabled);
    // Enabling a timer starts its count again.
    if (v && kind_ == ControlKind::Timer) static_cast<Timer*>(this)->restart();
}

void Control::setBackColor(Color c) {
    if (c == backColor_) return;
    backColor_ = c;
    notify(Prop::Colors);
}

void Control::setForeColor(Color c) {
    if (c == foreColor_) return;
    foreColor_ = c;
    notify(Prop::Colors);
}

void Control::setFontName(const Text& f) {
    if (f == fontName_) return;
    fontName_ = f;
    notify(Prop::Font);
}

void Control::setFontSize(double s) {
    // Written as !(s > 0) so that NaN is refused too; s <= 0 would let it through.
    if (s == fontSize_ || !(s > 0)) return;
    fontSize_ = s;
    notify(Prop::Font);
}

void Control::setFontBold(bool b) {
    if (b == fontBold_) return;
    fontBold_ = b;
    notify(Prop::Font);
}

void Control::setCaption(const Text& c) {
    if (c == caption_) return;
    caption_ = c;
    notify(Prop::Caption);
}

// Decided by the kind alone. Whether the control can take the focus at this moment is for
// isReachable, and SetFocus asks both.
bool Control::canHoldFocus() const {
    switch (kind_) {
        case ControlKind::CommandButton:
        case ControlKind::TextBox:
        case ControlKind::ListBox:
        case ControlKind::ComboBox:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::PictureBox:
            return true;
        default:
            return false;
    }
}

bool Control::isReachable() const {
    // A single hidden or disabled container further up makes the control unreachable, even though
    // its own Visible and Enabled still read True.
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_ || !c->enabled_) return false;
    return form_.Visible() && form_.Enabled();
}

bool Control::SetFocus() {
    // A refusal leaves the focus where it is and is reported by false, not by an error.
    if (!canHoldFocus() || !isReachable()) return false;
    form_.app().moveFocus(this);
    return true;
}

bool Control::hasFocus() const { return form_.app().focused() == this; }

// The last stop of the lookup: derived classes test their own names first and pass the rest on to
// here. nullopt means that no such property exists, which differs from a property whose text is
// empty. Name and Index can be read here but have no counterpart in setProperty.
std::optional<Text> Control::property(std::string_view n) const {
    if (sameName(n, "Caption")) return Caption();
    if (sameName(n, "Visible")) return boolText(visible_);
    if (sameName(n, "Enabled")) return boolText(enabled_);
    if (sameName(n, "Left")) return intText(left_);
    if (sameName(n, "Top")) return intText(top_);
    if (sameName(n, "Width")) return intText(width_);
    if (sameName(n, "Height")) return intText(height_);
    if (sameName(n, "BackColor")) return colorText(backColor_);
    if (sameName(n, "ForeColor")) return colorText(foreColor_);
    if (sameName(n, "FontName")) return fontName_;
    if (sameName(n, "FontSize")) return numberText(fontSize_);
    if (sameName(n, "FontBold")) return boolText(fontBold_);
    if (sameName(n, "Tag")) return tag_;
    if (sameName(n, "TabIndex")) return intText(tabIndex_);
    if (sameName(n, "TabStop")) return boolText(tabStop_);
    if (sameName(n, "Name")) return name_;
    if (sameName(n, "Index")) return intText(index_);
    return std::nullopt;
}

// False means an unknown name or a value that does not parse, and the property is then unchanged.
// Values go through the setters and not straight into the members, so a write by name sends the
// same notices and runs the same events as a write by code.
bool Control::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Caption")) {
        setCaption(v);
        return true;
    }
    if (sameName(n, "Visible")) return setBoolWith(v, [this](bool b) { setVisible(b); });
    if (sameName(n, "Enabled")) return setBoolWith(v, [this](bool b) { setEnabled(b); });
    if (sameName(n, "Left")) return setIntWith(v, [this](int i) { setLeft(i); });
    if (sameName(n, "Top")) return setIntWith(v, [this](int i) { setTop(i); });
    if (sameName(n, "Width")) return setIntWith(v, [this](int i) { setWidth(i); });
    if (sameName(n, "Height")) return setIntWith(v, [this](int i) { setHeight(i); });
    if (sameName(n, "BackColor") || sameName(n, "ForeColor")) {
        auto c = parseColor(v);
        if (!c) return false;
        if (sameName(n, "BackColor")) setBackColor(*c);
        else setForeColor(*c);
        return true;
    }
    if (sameName(n, "FontName")) {
        setFontName(v);
        return true;
    }
    if (sameName(n, "FontSize")) {
        auto d = parseDouble(v);
        // setFontSize ignores such a size without a word, so it is refused here, where the caller
        // can be told.
        if (!d || *d <= 0) return false;
        setFontSize(*d);
        return true;
    }
    if (sameName(n, "FontBold")) return setBoolWith(v, [this](bool b) { setFontBold(b); });
    if (sameName(n, "Tag")) {
        setTag(v);
        return true;
    }
    if (sameName(n, "TabIndex")) return setIntWith(v, [this](int i) { setTabIndex(i); });
    if (sameName(n, "TabStop")) return setBoolWith(v, [this](bool b) { setTabStop(b); });
    return false;
}

// ---------------------------------------------------------------------------------------------
// CommandButton

void CommandButton::setStyle(int s) {
    if (s == style_) return;
    style_ = s;
    notify(Prop::Other);
}

void CommandButton::setPicture(const Text& p) {
    if (p == picture_) return;
    picture_ = p;
    notify(Prop::Picture);
}

char CommandButton::accessKey() const {
    const Text& c = caption_;
    // Stops one short of the end, so c[i + 1] exists and a trailing ampersand gives no key.
    // "&Save" gives 'S', "R&&D" gives 0, and "A && &b" gives 'B'.
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i] != '&') continue;
        if (c[i + 1] == '&') {  // "&&" is a literal ampersand
            // Together with the loop's own step this passes both ampersands; otherwise the second
            // one would be read as the mark of a key.
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c[i + 1])));
    }
    return 0;
}

std::optional<Text> CommandButton::property(std::string_view n) const {
    if (sameName(n, "Style")) return intText(style_);
    if (sameName(n, "Picture")) return picture_;
    if (sameName(n, "Default")) return boolText(default_);
    if (sameName(n, "Cancel")) return boolText(cancel_);
    return Control::property(n);
}

bool CommandButton::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Style")) return setIntWith(v, [this](int i) { setStyle(i); });
    if (sameName(n, "Picture")) {
        setPicture(v);
        return true;
    }
    if (sameName(n, "Default")) return setBoolWith(v, [this](bool b) { setDefault(b); });
    if (sameName(n, "Cancel")) return setBoolWith(v, [this](bool b) { setCancel(b); });
    return Control::setProperty(n, v);
}

// ---------------------------------------------------------------------------------------------
// Label

Label::Label(Form& f, std::string name, int index) : Control(f, ControlKind::Label, std::move(name), index) {
    // This sets a starting value that TabStop can change later. What keeps the focus off a label
    // is canHoldFocus.
    tabStop_ = false;
}

void Label::setAlignment(int a) {
    if (a == alignment_) return;
    alignment_ = a;
    notify(Prop::Other);
}

void Label::setBorderStyle(int b) {
    if (b == borderStyle_) return;
    borderStyle_ = b;
    notify(Prop::Other);
}

void Label::setTransparent(bool t) {
    if (t == transparent_) return;
    transparent_ = t;
    notify(Prop::Colors);
}

std::optional<Text> Label::property(std::string_view n) const {
    if (sameName(n, "Alignment")) return intText(alignment_);
    if (sameName(n, "BorderStyle")) return intText(borderStyle_);
    // BackStyle is transparent_ as a number: 0 for transparent, 1 for opaque. On writing, anything
    // but 0 counts as opaque, so a written 5 reads back as 1.
    if (sameName(n, "BackStyle")) return intText(transparent_ ? 0 : 1);
    if (sameName(n, "WordWrap")) return boolText(wordWrap_);
    return Control::property(n);
}

bool Label::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Alignment")) return setIntWith(v, [this](int i) { setAlignment(i); });
    if (sameName(n, "BorderStyle")) return setIntWith(v, [this](int i) { setBorderStyle(i); });
    if (sameName(n, "BackStyle")) return setIntWith(v, [this](int i) { setTransparent(i == 0); });
    if (sameName(n, "WordWrap")) return setBoolWith(v, [this](bool b) { setWordWrap(b); });
    return Control::setProperty(n, v);
}

// ---------------------------------------------------------------------------------------------
// TextBox

TextBox::TextBox(Form& f, std::string name, int index)
    : Control(f, ControlKind::TextBox, std::move(name), index) {
    backColor_ = colors::WindowBackground;
}

void TextBox::setText(const forms::Text& t) {
    // A limit of 0 means none. With a limit of 5, "ABCDEFG" is stored as "ABCDE". The comparison
    // below uses the cut text, so writing the same long text again counts as no change.
    forms::Text cut = (maxLength_ > 0 && static_cast<int>(t.size()) > maxLength_)
                          ? t.substr(0, static_cast<size_t>(maxLength_))
                          : t;
    if (cut == text_) return;
    text_ = std::move(cut);
    // The old selection could reach past the end of the new text, and SelText and setSelText count
    // on start plus length staying inside it.
    selStart_ = 0;
    selLength_ = 0;
    notify(Prop::Text);
    // Comes last, so a Change handler finds the new text and selection in place. A handler that
    // writes the same text back ends at the comparison above and does not run Change again.
    fire(Change);
}

void TextBox::setMaxLength(int n) {
    // Like the platform, a new limit does not cut the text already in the box.
    if (n < 0) n = 0;
    // A negative limit has become 0 by now, which setText and setSelText read as no limit.
    if (n == maxLength_) return;
    maxLength_ = n;
    notify(Prop::Other);
}

void TextBox::setPasswordChar(char c) {
    if (c == passwordChar_) return;
    passwordChar_ = c;
    // What the box shows changes though text_ does not, so the Text notice goes out but no Change
    // event runs.
    notify(Prop::Text);
}

void TextBox::setAlignment(int a) {
    if (a == alignment_) return;
    alignment_ = a;
    notify(Prop::Other);
}

void TextBox::setSelStart(int s) {
    s = std::clamp(s, 0, static_cast<int>(text_.size()));
    if (s == selStart_ && selLength_ == 0) return;
    selStart_ = s;
    // Moving the start drops the selection, so a range is selected by setting the start first and
    // the length second. In the other order the length is lost.
    selLength_ = 0;
    notify(Prop::Selection);
}

void TextBox::setSelLength(int n) {
    // The length is cut to what follows the start: with 10 characters and the start at 7, a length
    // of 5 becomes 3.
    n = std::clamp(n, 0, static_cast<int>(text_.size()) - selStart_);
    if (n == selLength_) return;
    selLength_ = n;
    notify(Prop::Selection);
}

forms::Text TextBox::SelText() const {
    return text_.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}

void TextBox::setSelText(const forms::Text& t) {
    forms::Text insert = t;
    if (maxLength_ > 0) {
        // The selected characters count as free because the new text replaces them: limit 10, 8
        // characters and 3 selected give 10 - (8 - 3) = 5. The sum goes below 0 when setMaxLength
        // has set a limit shorter than the text already there, hence the clamp.
        int room = maxLength_ - (static_cast<int>(text_.size()) - selLength_);
        if (room < 0) room = 0;
        if (static_cast<int>(insert.size()) > room) insert.resize(static_cast<size_t>(room));
    }
    forms::Text next = text_.substr(0, static_cast<size_t>(selStart_)) + insert +
                       text_.substr(static_cast<size_t>(selStart_ + selLength_));
    int caret = selStart_ + static_cast<int>(insert.size());
    // Both answers must be taken before the members they compare with are overwritten below.
    bool changed = next != text_;
    bool moved = caret != selStart_ || selLength_ != 0;
    text_ = std::move(next);
    selStart_ = caret;
    selLength_ = 0;
    // At most one notice goes out. Replacing a selection by the very same text leaves the text
    // alone but moves the caret behind it, so that sends Selection and runs no Change.
    if (changed) notify(Prop::Text);
    else if (moved) notify(Prop::Selection);
    if (changed) fire(Change);
}

forms::Text TextBox::displayText() const {
    if (passwordChar_ == 0) return text_;
    // One mask character stands for each byte, so positions such as selStart_ fit the masked text
    // as they fit the real one.
    return forms::Text(text_.size(), passwordChar_);
}

std::optional<forms::Text> TextBox::property(std::string_view n) const {
    if (sameName(n, "Text")) return text_;
    if (sameName(n, "MaxLength")) return intText(maxLength_);
    if (sameName(n, "SelStart")) return intText(selStart_);
    if (sameName(n, "SelLength")) return intText(selLength_);
    if (sameName(n, "SelText")) return SelText();
    if (sameName(n, "PasswordChar")) return passwordChar_ ? forms::Text(1, passwordChar_) : forms::Text();
    if (sameName(n, "Locked")) return boolText(locked_);
    if (sameName(n, "MultiLine")) return boolText(multiLine_);
    if (sameName(n, "Alignment")) return intText(alignment_);
    return Control::property(n);
}

bool TextBox::setProperty(std::string_view n, const forms::Text& v) {
    // A text box takes Caption as a second name for its text, so this write does not reach
    // setCaption.
    if (sameName(n, "Text") || sameName(n, "Caption")) {
        setText(v);
        return true;
    }
    if (sameName(n, "MaxLength")) return setIntWith(v, [this](int i) { setMaxLength(i); });
    if (sameName(n, "SelStart")) return setIntWith(v, [this](int i) { setSelStart(i); });
    if (sameName(n, "SelLength")) return setIntWith(v, [this](int i) { setSelLength(i); });
    if (sameName(n, "SelText")) {
        setSelText(v);
        return true;
    }
    if (sameName(n, "PasswordChar")) {
        // Empty text turns the mask off, one character sets it, and longer text is refused rather
        // than cut.
        if (v.size() > 1) return false;
        setPasswordChar(v.empty() ? 0 : v[0]);
        return true;
    }
    if (sameName(n, "Locked")) return setBoolWith(v, [this](bool b) { setLocked(b); });
    if (sameName(n, "MultiLine")) return setBoolWith(v, [this](bool b) { setMultiLine(b); });
    if (sameName(n, "Alignment")) return setIntWith(v, [this](int i) { setAlignment(i); });
    return Control::setProperty(n, v);
}

// ---------------------------------------------------------------------------------------------
// ListBox

ListBox::ListBox(Form& f, std::string name, int index) : ListBox(f, ControlKind::ListBox, std::move(name), index) {}

// Also the base constructor for ComboBox, which passes its own kind. setListIndex relies on that
// kind before it casts itself to ComboBox.
ListBox::ListBox(Form& f, ControlKind kind, std::string name, int index)
    : Control(f, kind, std::move(name), index) {
    backColor_ = colors::WindowBackground;
}

void ListBox::AddItem(const forms::Text& item, int index) {
    int n = ListCount();
    int pos;
    if (index >= 0) {
        // An index given by the caller wins even when the list is sorted; one past the end is cut
        // to the end.
        pos = std::min(index, n);
    } else if (sorted_) {
        // After the entries that sort equal to it, as the platform places them.
        auto it = std::upper_bound(items_.begin(), items_.end(), item, lessNoCase);
        pos = static_cast<int>(it - items_.begin());
    } else {
        pos = n;
    }
    items_.insert(items_.begin() + pos, item);
    // items_ and itemData_ run in parallel, so an insertion or removal must hit the same position
    // in both. A new row starts with data 0.
    itemData_.insert(itemData_.begin() + pos, 0);
    newIndex_ = pos;
    // An insertion at or above the selected row pushes it down: with row 2 selected, a new row at
    // 2 moves the selection to 3. With nothing selected, -1 stays below pos and is left alone. The
    // item selected is the same as before, so no Click runs.
    bool selectionMoved = listIndex_ >= pos;
    if (selectionMoved) ++listIndex_;  // the selection stays on the same item
    rowsChanged();
    if (selectionMoved) notify(Prop::ListIndex);
}

void ListBox::rowsChanged() {
    // Counted up before the notice, so an observer that looks at the version finds the new one.
    ++rowsVersion_;
    notify(Prop::Items);
}

void ListBox::AddItems(const std::vector<forms::Text>& add, const std::vector<int>* data) {
    if (add.empty()) return;
    const size_t oldCount = items_.size(), n = add.size();
    // data may be null or shorter than add; items without a number of their own get 0.
    auto dataOf = [data](size_t j) { return data && j < data->size() ? (*data)[j] : 0; };
    if (!sorted_) {
        items_.insert(items_.end(), add.begin(), add.end());
        for (size_t j = 0; j < n; ++j) itemData_.push_back(dataOf(j));
        // As if the items had been added one by one: the last of them is the newest.
        newIndex_ = static_cast<int>(items_.size()) - 1;
        rowsChanged();
        return;
    }
    // The new items in their sorted order (equal ones in the order given), merged with the
    // rows there: a row there stays before a new item that sorts equal to it.
    std::vector<size_t> order(n);
    for (size_t j = 0; j < n; ++j) order[j] = j;
    // Positions are sorted and not the texts themselves, so dataOf can still find the number that
    // belongs to an item. A stable sort keeps equal items in the order given.
    std::stable_sort(order.begin(), order.end(), [&add](size_t a, size_t b) { return lessNoCase(add[a], add[b]); });
    std::vector<forms::Text> rows;
    std::vector<int> rowData;
    rows.reserve(oldCount + n);
    rowData.reserve(oldCount + n);
    // The old index is kept apart because listIndex_ changes during the merge; compared with
    // listIndex_ itself, a later row could match a second time.
    const int selected = listIndex_;
    size_t i = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t j = order[k];
        // Old rows go first as long as the new item does not sort before them. With rows B and D
        // and new items c and A, the order is A, c: A is placed, then B, then c, and the loop
        // below adds D. A selection on B moves from row 0 to row 1.
        while (i < oldCount && !lessNoCase(add[j], items_[i])) {
            if (static_cast<int>(i) == selected) listIndex_ = static_cast<int>(rows.size());
            rows.push_back(std::move(items_[i]));
            rowData.push_back(itemData_[i]);
            ++i;
        }
        // NewIndex is the place of the item given last, not of the one placed last: in the example
        // above that is A, at row 0.
        if (j == n - 1) newIndex_ = static_cast<int>(rows.size());
        rows.push_back(add[j]);
        rowData.push_back(dataOf(j));
    }
    // The old rows that sort after the last new item, with the selection followed in the same way.
    for (; i < oldCount; ++i) {
        if (static_cast<int>(i) == selected) listIndex_ = static_cast<int>(rows.size());
        rows.push_back(std::move(items_[i]));
        rowData.push_back(itemData_[i]);
    }
    items_ = std::move(rows);
    itemData_ = std::move(rowData);
    rowsChanged();
    if (listIndex_ != selected) notify(Prop::ListIndex);
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return;
    items_.erase(items_.begin() + index);
    itemData_.erase(itemData_.begin() + index);
    // The newest row may be the one removed or may have moved, so there is no new index until the
    // next addition.
    newIndex_ = -1;
    bool selectionMoved = false;
    // Removing the selected row clears the selection; removing one above it lowers the index so
    // that the same item stays selected. Neither case runs Click.
    if (listIndex_ == index) {
        listIndex_ = -1;
        selectionMoved = true;
    } else if (listIndex_ > index) {
        --listIndex_;
        selectionMoved = true;
    }
    // A shorter list has a smaller last top row, so the old one could lie beyond it.
    topIndex_ = std::clamp(topIndex_, 0, lastTopIndex());
    rowsChanged();
    if (selectionMoved) notify(Prop::ListIndex);
}

void ListBox::Clear() {
    if (items_.empty() && listIndex_ == -1 && topIndex_ == 0) return;
    items_.clear();
    itemData_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    newIndex_ = -1;
    rowsChanged();
    notify(Prop::ListIndex);
}

const forms::Text& ListBox::List(int i) const {
    if (i < 0 || i >= ListCount()) return kEmpty;
    return items_[static_cast<size_t>(i)];
}

void ListBox::setList(int i, const forms::Text& t) {
    if (i < 0 || i >= ListCount() || items_[static_cast<size_t>(i)] == t) return;
    items_[static_cast<size_t>(i)] = t;
    rowsChanged();
}

bool ListBox::setListIndex(int i) {
    // -1 clears the selection and is valid; other values outside the rows are refused. Writing the
    // present index succeeds but runs no Click.
    if (i < -1 || i >= ListCount()) return false;
    if (i == listIndex_) return true;
    listIndex_ = i;
    // The list scrolls so that the selected row can be seen.
    if (i >= 0) {
        int rows = visibleRows();
        int top = topIndex_;
        // With top row 0 and 5 visible rows, selecting row 7 gives 7 - 5 + 1 = 3, so the row is
        // the last one in view. A row above the top becomes the first one, and a row already in
        // view scrolls nothing.
        if (i < top) top = i;
        else if (i >= top + rows) top = i - rows + 1;
        if (top != topIndex_) {
            topIndex_ = top;
            notify(Prop::TopIndex);
        }
    }
    // The combo box takes over its edit text before Click runs, so a handler reads the text of the
    // new selection. The cast holds because the kind is set by ComboBox's own constructor.
    if (kind_ == ControlKind::ComboBox) static_cast<ComboBox*>(this)->selectionChanged();
    notify(Prop::ListIndex);
    fire(Click);
    return true;
}

// With 12 rows and 5 visible the last top row is 7, which still fills the box. A list that fits
// entirely gives 0.
int ListBox::lastTopIndex() const { return std::max(0, ListCount() - visibleRows()); }

void ListBox::setTopIndex(int i) {
    i = std::clamp(i, 0, lastTopIndex());
    if (i == topIndex_) return;
    topIndex_ = i;
    notify(Prop::TopIndex);
}

int ListBox::ItemData(int i) const {
    if (i < 0 || i >= ListCount()) return 0;
    return itemData_[static_cast<size_t>(i)];
}

void ListBox::setItemData(int i, int v) {
    if (i < 0 || i >= ListCount()) return;
    // Changes the number alone: the rows stay as they are, so neither the version nor the observer
    // hears of it.
    itemData_[static_cast<size_t>(i)] = v;
}

const forms::Text& ListBox::Text() const { return List(listIndex_); }

int ListBox::rowHeightTwips() const {
    // Fitted to the platform's rows for the two sizes the screens use: 8.25 pt gives 195 twips,
    // 12 pt gives 295 twips (the order lists). Bold does not change the height.
    int h = static_cast<int>(std::lround(fontSize_ * 80.0 / 3.0 - 25.0));
    // 8.25 * 80 / 3 - 25 = 195 and 12 * 80 / 3 - 25 = 295. Very small sizes come out near or below
    // 0, and since visibleRows divides by this height, 15 is the least.
    return std::max(h, 15);
}

// At 8.25 pt a box 1000 twips high shows 1000 / 195 = 5 whole rows. One row is the least, also for
// a box lower than a row, so the scroll sum in setListIndex still brings the selected row to the
// top.
int ListBox::visibleRows() const { return std::max(1, height_ / rowHeightTwips()); }

std::optional<forms::Text> ListBox::property(std::string_view n) const {
    if (sameName(n, "ListIndex")) return intText(listIndex_);
    if (sameName(n, "ListCount")) return intText(ListCount());
    if (sameName(n, "TopIndex")) return intText(topIndex_);
    if (sameName(n, "NewIndex")) return intText(newIndex_);
    if (sameName(n, "Sorted")) return boolText(sorted_);
    if (sameName(n, "Text")) return Text();
    // List(i)
    if (n.size() > 6 && sameName(n.substr(0, 5), "List(") && n.back() == ')') {
        // "List(" takes 5 characters and the closing parenthesis 1, hence size minus 6: "List(12)"
        // has 8 characters and leaves the 2 of "12". An index outside the rows reads as empty
        // text, while one that is no number gives nullopt.
        auto i = parseInt(n.substr(5, n.size() - 6));
        if (!i) return std::nullopt;
        return List(static_cast<int>(*i));
    }
    return Control::property(n);
}

bool ListBox::setProperty(std::string_view n, const forms::Text& v) {
    if (sameName(n, "ListIndex")) {
        auto i = parseInt(v);
        // Unlike the setters called through setIntWith, setListIndex reports a bad index itself,
        // and that answer is passed on.
        return i && setListIndex(static_cast<int>(*i));
    }
    if (sameName(n, "TopIndex")) return setIntWith(v, [this](int i) { setTopIndex(i); });
    if (sameName(n, "Sorted")) return setBoolWith(v, [this](bool b) { setSorted(b); });
    if (n.size() > 6 && sameName(n.substr(0, 5), "List(") && n.back() == ')') {
        auto i = parseInt(n.substr(5, n.size() - 6));
        // setList ignores a bad index silently, so the range is tested here, where it can be
        // reported.
        if (!i || *i < 0 || *i >= ListCount()) return false;
        setList(static_cast<int>(*i), v);
        return true;
    }
    return Control::setProperty(n, v);
}

// ---------------------------------------------------------------------------------------------
// ComboBox

ComboBox::ComboBox(Form& f, std::string name, int index)
    : ListBox(f, ControlKind::ComboBox, std::move(name), index) {}

const forms::Text& ComboBox::Text() const {
    // In style 2 there is no edit text of its own: the text is the selected row, or empty when
    // none is selected.
    if (style_ == 2) return List(listIndex_);
    return editText_;
}

void ComboBox::setText(const forms::Text& t) {
    if (style_ == 2) {
        // A drop-down list only shows its own entries: the text selects the matching one.
        for (int i = 0; i < ListCount(); ++i)
            if (items_[static_cast<size_t>(i)] == t) {
                // The first row that matches exactly, case included, is selected through
                // setListIndex, so Click runs and not Change. A text that matches no row leaves
                // the selection as it was.
                setListIndex(i);
                return;
            }
        return;
    }
    if (t == editText_) return;
    editText_ = t;
    // An edit text that still equals the selected row keeps the selection. Otherwise the index is
    // dropped directly and not through setListIndex, which would run Click and empty the edit text
    // just stored.
    if (listIndex_ >= 0 && items_[static_cast<size_t>(listIndex_)] != t) {
        listIndex_ = -1;  // the edit text no longer shows the selected entry
        notify(Prop::ListIndex);
    }
    notify(Prop::Text);
    fire(Change);
}

// The selected entry becomes the edit text; the platform runs no Change for it (Click runs).
void ComboBox::selectionChanged() {
    // Text() follows listIndex_ in this style, so editText_ is left alone and just the notice is
    // needed.
    if (style_ == 2) {
        notify(Prop::Text);
        return;
    }
    // Clearing the selection empties the edit text as well.
    forms::Text t = listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)] : forms::Text();
    if (t == editText_) return;
    editText_ = std::move(t);
    notify(Prop::Text);
}

std::optional<forms::Text> ComboBox::property(std::string_view n) const {
    if (sameName(n, "Style")) return intText(style_);
    if (sameName(n, "Text")) return Text();
    return ListBox::property(n);
}

bool ComboBox::setProperty(std::string_view n, const forms::Text& v) {
    if (sameName(n, "Style")) return setIntWith(v, [this](int i) { setStyle(i); });
    if (sameName(n, "Text") || sameName(n, "Caption")) {
        setText(v);
        return true;
    }
    return ListBox::setProperty(n, v);
}

// ---------------------------------------------------------------------------------------------
// CheckBox, OptionButton

CheckBox::CheckBox(Form& f, std::string name, int index)
    : Control(f, ControlKind::CheckBox, std::move(name), index) {}

void CheckBox::setValue(int v) {
    // The values are 0, 1 and 2. A write outside them or of the present value is dropped, so Click
    // runs on real changes alone.
    if (v < 0 || v > 2 || v == value_) return;
    value_ = v;
    notify(Prop::Value);
    fire(Click);
}

std::optional<Text> CheckBox::property(std::string_view n) const {
    if (sameName(n, "Value")) return intText(value_);
    return Control::property(n);
}

bool CheckBox::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Value")) {
        auto i = parseInt(v);
        // Numbers are tried first because 2 is a value here and parseBool does not know it; words
        // come second.
        if (!i) {
            auto b = parseBool(v);  // "True" ticks, "False" clears
            if (!b) return false;
            i = *b ? 1 : 0;
        }
        // setValue would drop such a number silently, so the caller is told here.
        if (*i < 0 || *i > 2) return false;
        setValue(static_cast<int>(*i));
        return true;
    }
    return Control::setProperty(n, v);
}

OptionButton::OptionButton(Form& f, std::string name, int index)
    : Control(f, ControlKind::OptionButton, std::move(name), index) {}

void OptionButton::setValue(bool v) {
    // Every write of true runs Click, also on an option that is set already; a write of false
    // on a cleared option changes nothing.
    if (!v && !value_) return;
    // Must be taken before value_ is overwritten, or the notice below would not go out.
    const bool changed = v != value_;
    value_ = v;
    if (v) {
        // The other option buttons of the same container are cleared, without events.
        for (Control* c : form_.controls()) {
            // The container makes the group: buttons in two frames do not clear each other, and
            // those without a container form one group together.
            if (c == this || c->kind() != ControlKind::OptionButton || c->container() != container_) continue;
            auto* o = static_cast<OptionButton*>(c);
            if (o->value_) {
                o->value_ = false;
                o->notify(Prop::Value);
            }
        }
    }
    if (changed) notify(Prop::Value);
    // Runs after the rest of the group has been cleared, so a Click handler finds this option as
    // the one set.
    if (v) fire(Click);
}

void OptionButton::setStyle(int s) {
    if (s == style_) return;
    style_ = s;
    notify(Prop::Other);
}

std::optional<Text> OptionButton::property(std::string_view n) const {
    if (sameName(n, "Value")) return boolText(value_);
    if (sameName(n, "Style")) return intText(style_);
    return Control::property(n);
}

bool OptionButton::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Value")) return setBoolWith(v, [this](bool b) { setValue(b); });
    if (sameName(n, "Style")) return setIntWith(v, [this](int i) { setStyle(i); });
    return Control::setProperty(n, v);
}

// ---------------------------------------------------------------------------------------------
// PictureBox, Frame, Image, Line

PictureBox::PictureBox(Form& f, std::string name, int index)
    : Control(f, ControlKind::PictureBox, std::move(name), index) {}

void PictureBox::setPicture(const Text& p) {
    if (p == picture_) return;
    picture_ = p;
    notify(Prop::Picture);
}

void PictureBox::setBorderStyle(int b) {
    if (b == borderStyle_) return;
    borderStyle_ = b;
    notify(Prop::Other);
}

std::optional<Text> PictureBox::property(std::string_view n) const {
    if (sameName(n, "Picture")) return picture_;
    if (sameName(n, "BorderStyle")) return intText(borderStyle_);
    return Control::property(n);
}

bool PictureBox::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Picture")) {
        setPicture(v);
        return true;
    }
    if (sameName(n, "BorderStyle")) return setIntWith(v, [this](int i) { setBorderStyle(i); });
    return Control::setProperty(n, v);
}

Frame::Frame(Form& f, std::string name, int index) : Control(f, ControlKind::Frame, std::move(name), index) {
    tabStop_ = false;
}

Image::Image(Form& f, std::string name, int index) : Control(f, ControlKind::Image, std::move(name), index) {
    tabStop_ = false;
}

void Image::setPicture(const Text& p) {
    if (p == picture_) return;
    picture_ = p;
    notify(Prop::Picture);
}

std::optional<Text> Image::property(std::string_view n) const {
    if (sameName(n, "Picture")) return picture_;
    return Control::property(n);
}

bool Image::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Picture")) {
        setPicture(v);
        return true;
    }
    return Control::setProperty(n, v);
}

Line::Line(Form& f, std::string name, int index) : Control(f, ControlKind::Line, std::move(name), index) {
    tabStop_ = false;
}

void Line::setPoints(int x1, int y1, int x2, int y2) {
    // The four numbers change together with a single Geometry notice. They are apart from the
    // Left, Top, Width and Height kept by Control, which this leaves alone.
    if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) return;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    notify(Prop::Geometry);
}

void Line::setBorderWidth(int w) {
    // A width below 1 is ignored and the present one stays.
    if (w == borderWidth_ || w < 1) return;
    borderWidth_ = w;
    notify(Prop::Other);
}

std::optional<Text> Line::property(std::string_view n) const {
    if (sameName(n, "X1")) return intText(x1_);
    if (sameName(n, "Y1")) return intText(y1_);
    if (sameName(n, "X2")) return intText(x2_);
    if (sameName(n, "Y2")) return intText(y2_);
    // Read from foreColor_, so BorderColor and ForeColor give the same answer for a line.
    if (sameName(n, "BorderColor")) return colorText(foreColor_);
    if (sameName(n, "BorderWidth")) return intText(borderWidth_);
    return Control::property(n);
}

bool Line::setProperty(std::string_view n, const Text& v) {
    auto point = [&](int which) {
        return setIntWith(v, [&](int i) {
            // The present points are copied, one number is replaced and the four go through
            // setPoints, so writing X1 leaves the other end where it is. The index follows the
            // order x1, y1, x2, y2.
            int p[4] = {x1_, y1_, x2_, y2_};
            p[which] = i;
            setPoints(p[0], p[1], p[2], p[3]);
        });
    };
    if (sameName(n, "X1")) return point(0);
    if (sameName(n, "Y1")) return point(1);
    if (sameName(n, "X2")) return point(2);
    if (sameName(n, "Y2")) return point(3);
    if (sameName(n, "BorderColor")) {
        auto c = parseColor(v);
        if (!c) return false;
        setBorderColor(*c);
        return true;
    }
    if (sameName(n, "BorderWidth")) return setIntWith(v, [this](int i) { setBorderWidth(i); });
    return Control::setProperty(n, v);
}

// ---------------------------------------------------------------------------------------------
// Timer

Timer::Timer(Form& f, std::string name, int index) : Control(f, ControlKind::Timer, std::move(name), index) {
    tabStop_ = false;
    // The application is given a plain pointer, which the destructor has to take back.
    form_.app().registerTimer(this);
}

// Runs before Control's destructor, so the timer is unregistered while it is still on its form.
Timer::~Timer() { form_.app().unregisterTimer(this); }

void Timer::setInterval(int ms) {
    if (ms < 0) ms = 0;
    bool changed = ms != interval_;
    // Stored before restart, which adds interval_ to the present time and would otherwise use the
    // old value.
    interval_ = ms;
    restart();  // setting the interval starts the count again, also with the same value
    if (changed) notify(Prop::Other);
}

void Timer::setTimerEnabled(bool e) {
    // setEnabled restarts the count when the flag goes from off to on, but returns early when it
    // is on already. Remembering the old flag adds the restart for that second case without doing
    // it twice in the first.
    bool was = enabled_;
    setEnabled(e);
    if (e && was) restart();
}

// Counted in milliseconds on the application's own clock, not the system's: at 10000 with an
// interval of 250 the next run is due at 10250.
void Timer::restart() { nextDue_ = form_.app().now().toMillis() + interval_; }

std::optional<Text> Timer::property(std::string_view n) const {
    if (sameName(n, "Interval")) return intText(interval_);
    return Control::property(n);
}

bool Timer::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Interval")) return setIntWith(v, [this](int i) { setInterval(i); });
    return Control::setProperty(n, v);
}

// ---------------------------------------------------------------------------------------------
// Menu

Menu::Menu(Form& f, std::string name, Text caption, Menu* parent, int index)
    : Control(f, ControlKind::Menu, std::move(name), index), parent_(parent) {
    caption_ = std::move(caption);
    tabStop_ = false;
    // Parent and children hold plain pointers to each other, so both directions have to be undone
    // when either one is destroyed.
    if (parent_) parent_->children_.push_back(this);
}

Menu::~Menu() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children that outlive their parent become top-level menus; without this, isChoosable and
    // their own destructors would follow a pointer to a destroyed menu.
    for (Menu* child : children_) child->parent_ = nullptr;
}

void Menu::setChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    notify(Prop::Value);
}

bool Menu::isChoosable() const {
    // Follows the menu parents, not the containers that isReachable follows: a hidden or disabled
    // menu above blocks the whole branch below it.
    for (const Menu* m = this; m; m = m->parent_)
        if (!m->visible_ || !m->enabled_) return false;
    // Asks whether the form takes input, where isReachable asks for the form's Visible and
    // Enabled.
    return form_.acceptsInput();
}

std::optional<Text> Menu::property(std::string_view n) const {
    if (sameName(n, "Checked")) return boolText(checked_);
    if (sameName(n, "Shortcut")) return intText(shortcut_);
    return Control::property(n);
}

bool Menu::setProperty(std::string_view n, const Text& v) {
    if (sameName(n, "Checked")) return setBoolWith(v, [this](bool b) { setChecked(b); });
    if (sameName(n, "Shortcut")) return setIntWith(v, [this](int i) { setShortcut(i); });
    return Control::setProperty(n, v);
}

}  // namespace tav::forms
