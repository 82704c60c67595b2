#pragma once
// The control model: forms, their controls, events, focus, modal showing, message boxes, menus
// and the timer. The screens' logic runs on this model alone; the Qt front end only mirrors it
// (model -> widgets) and forwards touches and keys (user_input.h). No Qt here.
//
// Rules the screens rely on:
//  - A form is created, and its Form_Load run, the first time code asks the Application for it
//    (Application::form<F>() or by name). Forms live until the program ends.
//  - Writes by code run handlers synchronously, before the write returns:
//      TextBox::setText fires Change when the text changes (MaxLength cuts code writes too);
//      ListBox::setListIndex fires Click whenever the index changes (-1 clears the selection);
//      OptionButton::setValue(true) clears the others of its group and fires Click (only when
//      it was not already set); CheckBox::setValue fires Click when the value changes;
//      Control::SetFocus runs LostFocus of the control that had the focus, then GotFocus.
//  - Every modal interaction (message box, input box, modal form, letting events run) goes
//    through the one ModalHost seam of the Application.
//  - Strings are 8-bit Windows-1252 text, byte for byte as the files hold them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/system/clock.h"

namespace tav::forms {

using Text = std::string;  // Windows-1252 bytes
using Color = uint32_t;    // the platform's &H00BBGGRR& value

constexpr int kTwipsPerPixel = 15;  // at 96 dpi

// Colours as the platform writes them (&H00BBGGRR&).
namespace colors {
constexpr Color Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Green = 0x00FF00,
                Blue = 0xFF0000, Yellow = 0x00FFFF, Cyan = 0xFFFF00, Magenta = 0xFF00FF,
                ButtonFace = 0xC0C0C0, WindowBackground = 0xFFFFFF, WindowText = 0x000000;
}
// "&H0000FFFF&" for 0x00FFFF.
Text colorText(Color c);
// Parses "&H0000FFFF&", "&HFFFF&", "0x00FFFF" or a decimal number.
std::optional<Color> parseColor(std::string_view text);

// Key codes (the platform's vbKey values).
namespace keys {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
              Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112, F2 = 113, F3 = 114,
              F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120, F10 = 121, F11 = 122,
              F12 = 123;
}
// Shift-state bits of key and mouse events.
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;
// Mouse buttons.
constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

// Ends the program at once (the platform's End). Thrown by Application::endProgram and caught by
// whoever drives the event loop (the Qt main, the scenario runner, tests).
struct ProgramEnded : std::exception {
    const char* what() const noexcept override { return "program ended"; }
};

class Application;
class Form;
class Control;
class Menu;

// What changed, for the front end's mirror.
enum class Prop {
    Caption, Text, Visible, Enabled, Geometry, Colors, Font, Items, ListIndex, TopIndex, Value,
    Selection, Picture, Focus, Other
};

// The front end's view of the model. Every notification arrives after the model has changed.
class ModelObserver {
public:
    virtual ~ModelObserver() = default;
    virtual void formCreated(Form&) {}
    virtual void formChanged(Form&, Prop) {}
    virtual void controlChanged(Control&, Prop) {}
    virtual void focusChanged(Control* now) {}
};

// ---------------------------------------------------------------------------------------------
// Controls

enum class ControlKind {
    CommandButton, Label, TextBox, ListBox, ComboBox, CheckBox, OptionButton, PictureBox, Frame,
    Line, Timer, Menu, Image
};
const char* kindName(ControlKind);

class Control {
public:
    // index >= 0 for an element of a control array.
    Control(Form& owner, ControlKind kind, std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return form_; }
    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }
    std::string fullName() const;  // "Form1.DBPUSH1(3)"

    // The picture box or frame this control lies in (nullptr: the form itself).
    Control* container() const { return container_; }
    void setContainer(Control* c);

    // Geometry in twips, relative to the container.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    void Move(int left, int top, int width = -1, int height = -1);  // -1 keeps the size

    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);

    Color BackColor() const { return backColor_; }
    void setBackColor(Color c);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color c);

    const Text& FontName() const { return fontName_; }
    void setFontName(const Text& f);
    double FontSize() const { return fontSize_; }
    void setFontSize(double s);
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool b);

    // Caption of buttons, labels, check boxes, option buttons, frames, menus. Text boxes and
    // combo boxes map Caption to Text.
    virtual const Text& Caption() const { return caption_; }
    virtual void setCaption(const Text& c);

    const Text& Tag() const { return tag_; }
    void setTag(const Text& t) { tag_ = t; }
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int i) { tabIndex_ = i; }
    bool TabStop() const { return tabStop_; }
    void setTabStop(bool b) { tabStop_ = b; }

    // Whether this kind of control can hold the focus at all (labels, lines, frames, timers and
    // menus cannot).
    bool canHoldFocus() const;
    // Visible and enabled, with every container, and the form shown and enabled.
    bool isReachable() const;
    // Code's SetFocus: LostFocus of the old control, then GotFocus of this one. Makes the form
    // the active one. Does nothing and returns false when the control cannot take the focus.
    // (Hiding or disabling the focused control leaves the focus where it is; code moves it.)
    bool SetFocus();
    bool hasFocus() const;

    // Events. Unset handlers do nothing.
    std::function<void()> Click, DblClick, GotFocus, LostFocus, Change;
    std::function<void(int& keyCode, int shift)> KeyDown, KeyUp;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int button, int shift, int x, int y)> MouseDown, MouseUp, MouseMove;

    // Any property by its name, as text, for the scenario runner and tests ("Visible" ->
    // "True"/"False", "ForeColor" -> "&H0000FFFF&", "ListIndex" -> "-1" ...). nullopt: no such
    // property on this kind of control.
    virtual std::optional<Text> property(std::string_view name) const;
    // Writes a property by its name, as code would; false when unknown or malformed.
    virtual bool setProperty(std::string_view name, const Text& value);

protected:
    void notify(Prop p);
    void fire(const std::function<void()>& h) {
        if (h) h();
    }

    Form& form_;
    ControlKind kind_;
    std::string name_;
    int index_;
    Control* container_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 1215, height_ = 495;
    bool visible_ = true, enabled_ = true;
    Color backColor_ = colors::ButtonFace, foreColor_ = colors::WindowText;
    Text fontName_ = "MS Sans Serif";
    double fontSize_ = 8.25;
    bool fontBold_ = false;
    Text caption_;
    Text tag_;
    int tabIndex_ = 0;
    bool tabStop_ = true;
};

class CommandButton : public Control {
public:
    CommandButton(Form& f, std::string name, int index = -1)
        : Control(f, ControlKind::CommandButton, std::move(name), index) {}
    // Style 1 = graphical (coloured, may carry a picture).
    int Style() const { return style_; }
    void setStyle(int s);
    const Text& Picture() const { return picture_; }  // picture file name, empty = none
    void setPicture(const Text& p);
    bool Default() const { return default_; }  // Enter on the form clicks it
    void setDefault(bool b) { default_ = b; }
    bool Cancel() const { return cancel_; }  // Escape on the form clicks it
    void setCancel(bool b) { cancel_ = b; }
    // The letter after "&" in the caption (upper case), 0 when none.
    char accessKey() const;
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    int style_ = 0;
    Text picture_;
    bool default_ = false, cancel_ = false;
};

class Label : public Control {
public:
    Label(Form& f, std::string name, int index = -1);
    int Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
    void setAlignment(int a);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int b);
    bool Transparent() const { return transparent_; }  // BackStyle 0
    void setTransparent(bool t);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool w) { wordWrap_ = w; }
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    int alignment_ = 0, borderStyle_ = 0;
    bool transparent_ = false, wordWrap_ = false;
};

class TextBox : public Control {
public:
    TextBox(Form& f, std::string name, int index = -1);
    const forms::Text& Text_() const { return text_; }
    const forms::Text& Text() const { return text_; }
    // Cuts to MaxLength; when the text changes, puts the caret at 0 with nothing selected (as the
    // platform does for a code write) and fires Change. Writing the same text does nothing.
    void setText(const forms::Text& t);
    const forms::Text& Caption() const override { return text_; }
    void setCaption(const forms::Text& c) override { setText(c); }
    int MaxLength() const { return maxLength_; }  // 0 = no limit
    void setMaxLength(int n);
    char PasswordChar() const { return passwordChar_; }  // 0 = none
    void setPasswordChar(char c);
    bool MultiLine() const { return multiLine_; }
    void setMultiLine(bool m) { multiLine_ = m; }
    bool Locked() const { return locked_; }  // no user edits
    void setLocked(bool l) { locked_ = l; }
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    // Caret and selection, in characters.
    int SelStart() const { return selStart_; }
    void setSelStart(int s);  // clears the selection length, as the platform does
    int SelLength() const { return selLength_; }
    void setSelLength(int n);
    forms::Text SelText() const;
    // Replaces the selection (or inserts at the caret) as typing does: only what fits within
    // MaxLength goes in; the caret ends after it; Change fires when the text changed.
    void setSelText(const forms::Text& t);
    // What the screen shows (the password character repeated when set).
    forms::Text displayText() const;
    std::optional<forms::Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const forms::Text& value) override;

private:
    forms::Text text_;
    int maxLength_ = 0;
    char passwordChar_ = 0;
    bool multiLine_ = false, locked_ = false;
    int alignment_ = 0;
    int selStart_ = 0, selLength_ = 0;
};

class ListBox : public Control {
public:
    ListBox(Form& f, std::string name, int index = -1);
    // Appends (index -1) or inserts at index; a sorted list places the item in order (text
    // compared without regard to case). Keeps the selection on the same item.
    void AddItem(const forms::Text& item, int index = -1);
    // Appends the items as AddItem(item) would one after another (a sorted list places each in
    // order, after the entries that sort equal to it), in one step: the same rows, selection
    // and NewIndex, without moving the rows once per item. data, when given, holds each item's
    // ItemData (as many entries as items).
    void AddItems(const std::vector<forms::Text>& items, const std::vector<int>* data = nullptr);
    // Rows below move up with the selection; removing the selected row clears the selection
    // (ListIndex -1) without Click. Out-of-range indexes are ignored.
    void RemoveItem(int index);
    void Clear();  // no rows, ListIndex -1, TopIndex 0; no Click
    const forms::Text& List(int i) const;  // "" outside the range
    void setList(int i, const forms::Text& t);
    int ListCount() const { return static_cast<int>(items_.size()); }
    int ListIndex() const { return listIndex_; }
    // Fires Click whenever the index changes; out-of-range indexes are ignored (returns false).
    bool setListIndex(int i);
    // The first row shown. A list scrolls no further than its last page: a row past the last
    // full page's top cannot come to the top, and TopIndex reads the row that is there.
    int TopIndex() const { return topIndex_; }
    void setTopIndex(int i);
    int lastTopIndex() const;
    bool Sorted() const { return sorted_; }
    void setSorted(bool s) { sorted_ = s; }
    int NewIndex() const { return newIndex_; }  // index of the last added item
    int ItemData(int i) const;
    void setItemData(int i, int v);
    // The selected item's text ("" when none).
    virtual const forms::Text& Text() const;
    // Rows fully visible for the list's height (row height from the font).
    int visibleRows() const;
    int rowHeightTwips() const;
    const std::vector<forms::Text>& items() const { return items_; }
    // Counts the changes of the rows: a mirror that has shown a version shows the rows of it.
    uint64_t rowsVersion() const { return rowsVersion_; }
    std::optional<forms::Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const forms::Text& value) override;

protected:
    ListBox(Form& f, ControlKind kind, std::string name, int index);
    std::vector<forms::Text> items_;
    std::vector<int> itemData_;
    int listIndex_ = -1, topIndex_ = 0, newIndex_ = -1;
    bool sorted_ = false;

private:
    void rowsChanged();  // a new version of the rows, told to the observer
    uint64_t rowsVersion_ = 0;
};

class ComboBox : public ListBox {
public:
    ComboBox(Form& f, std::string name, int index = -1);
    // 0 drop-down combo (editable), 1 simple, 2 drop-down list (only its own entries).
    int Style() const { return style_; }
    void setStyle(int s) { style_ = s; }
    // The edit text: the selected entry's text for a drop-down list.
    const forms::Text& Text() const override;
    // Fires Change when it differs; for a drop-down list selects the matching entry instead.
    void setText(const forms::Text& t);
    const forms::Text& Caption() const override { return Text(); }
    void setCaption(const forms::Text& c) override { setText(c); }
    std::optional<forms::Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const forms::Text& value) override;

private:
    friend class ListBox;
    void selectionChanged();  // the selected entry becomes the edit text (no Change)
    int style_ = 0;
    forms::Text editText_;
};

class CheckBox : public Control {
public:
    CheckBox(Form& f, std::string name, int index = -1);
    int Value() const { return value_; }  // 0 cleared, 1 ticked, 2 grey
    void setValue(int v);                 // fires Click when it changes
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    int value_ = 0;
};

// Option buttons form a group with the other option buttons of the same container.
class OptionButton : public Control {
public:
    OptionButton(Form& f, std::string name, int index = -1);
    bool Value() const { return value_; }
    // true: clears the others of the group and fires Click, every time, also when it was set
    // already; false: clears it, no event.
    void setValue(bool v);
    int Style() const { return style_; }  // 1 = graphical (looks like a button)
    void setStyle(int s);
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    bool value_ = false;
    int style_ = 0;
};

// A panel that can hold other controls, take the focus (a focus catcher) and be clicked.
class PictureBox : public Control {
public:
    PictureBox(Form& f, std::string name, int index = -1);
    const Text& Picture() const { return picture_; }
    void setPicture(const Text& p);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int b);
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    Text picture_;
    int borderStyle_ = 1;
};

class Frame : public Control {
public:
    Frame(Form& f, std::string name, int index = -1);
};

class Image : public Control {
public:
    Image(Form& f, std::string name, int index = -1);
    const Text& Picture() const { return picture_; }
    void setPicture(const Text& p);
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    Text picture_;
};

class Line : public Control {
public:
    Line(Form& f, std::string name, int index = -1);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void setPoints(int x1, int y1, int x2, int y2);
    Color BorderColor() const { return foreColor_; }
    void setBorderColor(Color c) { setForeColor(c); }
    int BorderWidth() const { return borderWidth_; }  // pixels
    void setBorderWidth(int w);
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, borderWidth_ = 1;
};

// The one timer kind: Timer fires every Interval milliseconds of the Application's clock while
// Enabled and Interval > 0 (Application::fireDueTimers). Enabling or changing the interval
// starts the count again.
class Timer : public Control {
public:
    Timer(Form& f, std::string name, int index = -1);
    ~Timer() override;
    int Interval() const { return interval_; }
    void setInterval(int ms);
    void setTimerEnabled(bool e);  // same as setEnabled, restarts the count
    std::function<void()> TimerEvent;
    int64_t nextDueMillis() const { return nextDue_; }
    void restart();  // next due = now + interval
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    friend class Application;
    int interval_ = 0;
    int64_t nextDue_ = 0;
};

// A menu entry. parent nullptr: a top-level entry of the form's menu bar. Entries with children
// are sub-menus. Click runs on a user's choice or the shortcut key.
class Menu : public Control {
public:
    Menu(Form& f, std::string name, Text caption, Menu* parent = nullptr, int index = -1);
    ~Menu() override;
    Menu* parent() const { return parent_; }
    const std::vector<Menu*>& children() const { return children_; }
    bool Checked() const { return checked_; }
    void setChecked(bool c);
    int Shortcut() const { return shortcut_; }  // key code (e.g. keys::F12), 0 none
    void setShortcut(int key) { shortcut_ = key; }
    // Reachable for a user: visible and enabled with all parents, on a reachable form.
    bool isChoosable() const;
    std::optional<Text> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const Text& value) override;

private:
    friend class Form;
    Menu* parent_;
    std::vector<Menu*> children_;
    bool checked_ = false;
    int shortcut_ = 0;
};

// Lays a control out as the screens' designs give it: position and size in twips, and the
// caption when one is given.
inline void place(Control& c, int left, int top, int width, int height, const Text& caption = {}) {
    c.Move(left, top, width, height);
    if (!caption.empty()) c.setCaption(caption);
}

// A control array: elements addressed by index, possibly sparse, elements added at run time
// with load(i) (menu arrays). The array's handlers receive the element's index.
template <class T>
class ControlArray {
public:
    ControlArray(Form& f, std::string name) : form_(f), name_(std::move(name)) {}
    // Creates elements first..last.
    ControlArray(Form& f, std::string name, int first, int last) : ControlArray(f, std::move(name)) {
        for (int i = first; i <= last; ++i) load(i);
    }
    template <class... Args>
    T& load(int i, Args&&... args) {
        if (i >= static_cast<int>(elems_.size())) elems_.resize(i + 1);
        if (!elems_[i]) {
            elems_[i] = std::make_unique<T>(form_, name_, std::forward<Args>(args)..., i);
            bindElement(*elems_[i], i);
        }
        return *elems_[i];
    }
    bool exists(int i) const { return i >= 0 && i < static_cast<int>(elems_.size()) && elems_[i]; }
    T& operator()(int i) { return at(i); }
    T& operator[](int i) { return at(i); }
    const T& operator()(int i) const { return at(i); }
    T& at(int i) const {
        if (!exists(i)) throw std::out_of_range(name_ + "(" + std::to_string(i) + ") does not exist");
        return *elems_[i];
    }
    int lbound() const {
        for (size_t i = 0; i < elems_.size(); ++i)
            if (elems_[i]) return static_cast<int>(i);
        return 0;
    }
    int ubound() const { return static_cast<int>(elems_.size()) - 1; }
    int count() const {
        int n = 0;
        for (auto& e : elems_) n += e ? 1 : 0;
        return n;
    }
    const std::string& name() const { return name_; }

    // Handlers for every element, present and future: f(index).
    std::function<void(int)> Click, DblClick, GotFocus, LostFocus, Change;
    std::function<void(int, int& keyCode, int shift)> KeyDown;
    std::function<void(int, int& keyAscii)> KeyPress;
    std::function<void(int, int button, int shift, int x, int y)> MouseDown, MouseUp;

private:
    void bindElement(T& e, int i) {
        e.Click = [this, i] { if (Click) Click(i); };
        e.DblClick = [this, i] { if (DblClick) DblClick(i); };
        e.GotFocus = [this, i] { if (GotFocus) GotFocus(i); };
        e.LostFocus = [this, i] { if (LostFocus) LostFocus(i); };
        e.Change = [this, i] { if (Change) Change(i); };
        e.KeyDown = [this, i](int& k, int s) { if (KeyDown) KeyDown(i, k, s); };
        e.KeyPress = [this, i](int& k) { if (KeyPress) KeyPress(i, k); };
        e.MouseDown = [this, i](int b, int s, int x, int y) { if (MouseDown) MouseDown(i, b, s, x, y); };
        e.MouseUp = [this, i](int b, int s, int x, int y) { if (MouseUp) MouseUp(i, b, s, x, y); };
    }
    Form& form_;
    std::string name_;
    std::vector<std::unique_ptr<T>> elems_;
};

// ---------------------------------------------------------------------------------------------
// Forms

class Form {
public:
    Form(Application& app, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& app() const { return app_; }
    const std::string& name() const { return name_; }

    // The form's own events, overridden by the screens.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_KeyDown(int& keyCode, int shift) {}  // with KeyPreview
    virtual void Form_KeyPress(int& keyAscii) {}           // with KeyPreview
    virtual void Form_KeyUp(int& keyCode, int shift) {}    // with KeyPreview
    virtual void Form_Click() {}
    // The title-bar close box: set cancel to keep the form; otherwise it is hidden.
    virtual void Form_QueryUnload(int& cancel) {}

    const Text& Caption() const { return caption_; }
    void setCaption(const Text& c);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top, int width = -1, int height = -1);
    Color BackColor() const { return backColor_; }
    void setBackColor(Color c);
    // 0 none (borderless), 1 fixed single, 2 sizable, 3 fixed dialog, 4/5 tool windows.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int b);
    bool ControlBox() const { return controlBox_; }
    void setControlBox(bool b) { controlBox_ = b; }
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool b) { keyPreview_ = b; }
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool b) { showInTaskbar_ = b; }
    // 0 manual, 1 centre owner, 2 centre screen.
    int StartUpPosition() const { return startUpPosition_; }
    void setStartUpPosition(int p) { startUpPosition_ = p; }
    // 0 normal, 2 maximised (the main window runs full screen).
    int WindowState() const { return windowState_; }
    void setWindowState(int s);

    bool Visible() const { return visible_; }
    void setVisible(bool v);  // true = Show (modeless), false = Hide
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Makes the form visible and the active form. When the focus is on another form it comes
    // into this one with the platform's events: LostFocus of the old control, Activate, then
    // GotFocus of the form's last focused control, or of its first in TabIndex order.
    void Show();
    // Shows the form modally: the call returns when the form is hidden again (through the
    // ModalHost's nested loop). While it is up, other forms take no user input.
    void ShowModal();
    // Hides the form. When it was the active form, the form active before it (the latest one
    // still visible) becomes active again (its Activate runs) and the focus returns to that
    // form's last focused control without LostFocus or GotFocus; the next SetFocus on that
    // control runs its GotFocus, so code that hands the focus on after a Hide works as written.
    void Hide();
    // Makes the shown form the active one with the focus on its last focused control (or its
    // first control in TabIndex order). False when the form is hidden.
    bool SetFocus();
    // Paints the form now, before the code goes on with a long step (nothing runs meanwhile).
    void Refresh();
    // Created and registered with the Application (its Load has started).
    bool isLoaded() const { return adopted_; }
    bool isModal() const { return modal_; }
    // Visible, enabled, and not below a modal form.
    bool acceptsInput() const;

    const std::vector<Control*>& controls() const { return controls_; }
    Control* findControl(std::string_view name, int index = -1) const;
    // Top-level menus in the order they were declared.
    std::vector<Menu*> menuBar() const;
    Menu* findShortcut(int keyCode) const;
    // The control of this form that has (or last had) the focus.
    Control* activeControl() const { return activeControl_; }

    std::optional<Text> property(std::string_view name) const;
    bool setProperty(std::string_view name, const Text& value);

    void notify(Prop p);

private:
    friend class Control;
    friend class Menu;
    friend class Application;
    void addControl(Control* c);
    void removeControl(Control* c);

    Application& app_;
    std::string name_;
    std::vector<Control*> controls_;
    Control* activeControl_ = nullptr;
    Text caption_;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    Color backColor_ = colors::ButtonFace;
    int borderStyle_ = 2;
    bool controlBox_ = true, keyPreview_ = false, showInTaskbar_ = true;
    int startUpPosition_ = 0, windowState_ = 0;
    bool visible_ = false, enabled_ = true, modal_ = false;
    bool adopted_ = false;
};

// ---------------------------------------------------------------------------------------------
// The modal seam

enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// The platform's answer values.
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
const char* answerName(Answer a);
// Whether a message box with these buttons can give this answer.
bool offers(Buttons b, Answer a);
std::optional<Answer> parseAnswer(std::string_view name);  // "Yes", "ok", ...

struct MessageRequest {
    Text text;
    Text title;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 1;  // the preselected button: 1 first, 2 second, 3 third
};

class ModalHost {
public:
    virtual ~ModalHost() = default;
    virtual Answer messageBox(const MessageRequest& request) = 0;
    // nullopt = Cancel (the platform's InputBox then returns "").
    virtual std::optional<Text> inputBox(const Text& prompt, const Text& title,
                                         const Text& defaultText) = 0;
    // Runs until form.Visible() is false (or the program ends).
    virtual void runModal(Form& form) = 0;
    // Lets pending events run once (the platform's DoEvents).
    virtual void pumpEvents() = 0;
    // Paints what the forms show now, running no handler (a form's Refresh before a long step).
    virtual void repaint() {}
};

// A host for tests and the scenario runner: answers come from queues; a modal form runs the
// queued steps until it is hidden; a message box or input box with nothing queued is reported
// to onUnexpected (the test main fails the test) and answered with its first button / Cancel.
class ScriptedHost : public ModalHost {
public:
    Answer messageBox(const MessageRequest& request) override;
    std::optional<Text> inputBox(const Text& prompt, const Text& title,
                                 const Text& defaultText) override;
    void runModal(Form& form) override;
    void pumpEvents() override;

    void queueAnswer(Answer a) { answers_.push_back(a); }
    void queueInput(std::optional<Text> t) { inputs_.push_back(std::move(t)); }
    // Steps run, in order, while a modal form is up (each typically touches the modal form; the
    // one that hides it ends runModal). A modal form with no steps left is hidden by force and
    // reported to onUnexpected.
    void queueModalStep(std::function<void()> step) { modalSteps_.push_back(std::move(step)); }
    // Run once per pumpEvents call, in order.
    void queuePumpStep(std::function<void()> step) { pumpSteps_.push_back(std::move(step)); }

    struct Shown {
        MessageRequest request;
        Answer answer;
    };
    const std::vector<Shown>& messages() const { return shown_; }
    const MessageRequest* lastMessage() const { return shown_.empty() ? nullptr : &shown_.back().request; }
    size_t pendingAnswers() const { return answers_.size(); }
    size_t pendingInputs() const { return inputs_.size(); }
    size_t pendingModalSteps() const { return modalSteps_.size(); }
    size_t pendingPumpSteps() const { return pumpSteps_.size(); }
    void clear();

    std::function<void(const std::string& what)> onUnexpected;
    // Called for every message box shown, with its answer (the runner prints them).
    std::function<void(const MessageRequest&, Answer)> onMessage;

private:
    std::vector<Answer> answers_;
    std::vector<std::optional<Text>> inputs_;
    std::vector<std::function<void()>> modalSteps_, pumpSteps_;
    std::vector<Shown> shown_;
};

// ---------------------------------------------------------------------------------------------
// The application: the forms, the focus, the clock, the modal seam.

class Application {
public:
    Application(sys::Clock& clock, ModalHost& host);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The form of type F, created (F(Application&)) and loaded on first touch.
    template <class F>
    F& form() {
        auto it = byType_.find(std::type_index(typeid(F)));
        if (it != byType_.end()) return static_cast<F&>(*it->second);
        return static_cast<F&>(adopt(std::make_unique<F>(*this), std::type_index(typeid(F))));
    }
    // Registers a form's name so that the runner and the front end can reach it by name.
    template <class F>
    void registerForm(const std::string& name) {
        factories_[lowerName(name)] = [this]() -> Form& { return form<F>(); };
    }
    // The form of that name (case-insensitive), created and loaded on first touch; nullptr when
    // no such form is registered.
    Form* formByName(std::string_view name);
    // Already created forms, in creation order.
    const std::vector<Form*>& forms() const { return order_; }
    bool isLoaded(std::string_view name) const;
    // Whether a form of that name is registered, without loading it.
    bool isRegistered(std::string_view name) const { return factories_.count(lowerName(name)) > 0; }
    // "Form1.DBPUSH1(3)", "Form4.phonenum" or "Form1" (nullptr control). Loads the form.
    Control* findControl(std::string_view fullName);

    // Focus
    Control* focused() const { return focused_; }
    Form* activeForm() const { return activeForm_; }
    // Modal forms currently up, innermost last.
    const std::vector<Form*>& modalStack() const { return modalStack_; }

    // Modal seam
    ModalHost& host() const { return host_; }
    Answer MsgBox(const Text& text, Buttons buttons = Buttons::OK, const Text& title = "",
                  Icon icon = Icon::None, int defaultButton = 1);
    Text InputBox(const Text& prompt, const Text& title = "", const Text& defaultText = "");
    // The program's own event pump (a derived program looks at its signals here too).
    virtual void DoEvents() { host_.pumpEvents(); }
    // Applied to the text and title of every message box and to the prompt and title of every
    // input box before the host shows them (the program names files in them by the shop's
    // Windows paths). None by default.
    std::function<Text(const Text&)> messageFilter;

    // Clock and timer
    sys::Clock& clock() const { return clock_; }
    sys::DateTime now() const { return clock_.now(); }
    // Fires every enabled timer (of a loaded form) that is due at the clock's time; each fires
    // at most once per call. Returns how many fired.
    int fireDueTimers();

    // Ends the program: throws ProgramEnded after running onEnd.
    [[noreturn]] void endProgram();
    bool ended() const { return ended_; }
    std::function<void()> onEnd;

    // The front end's mirror (at most one).
    void setObserver(ModelObserver* o) { observer_ = o; }
    ModelObserver* observer() const { return observer_; }

private:
    friend class Form;
    friend class Control;
    friend class Timer;
    static std::string lowerName(std::string_view n);
    Form& adopt(std::unique_ptr<Form> f, std::type_index t);
    void moveFocus(Control* to);
    void activate(Form* f);
    void pushModal(Form* f);
    void popModal(Form* f);
    void registerTimer(Timer* t);
    void unregisterTimer(Timer* t);
    void forgetControl(Control* c);

    sys::Clock& clock_;
    ModalHost& host_;
    ModelObserver* observer_ = nullptr;
    std::map<std::type_index, Form*> byType_;
    std::vector<std::unique_ptr<Form>> owned_;
    std::vector<Form*> order_;
    std::map<std::string, std::function<Form&()>> factories_;  // by lower-case name
    std::vector<Timer*> timers_;
    std::vector<Form*> modalStack_;
    Control* focused_ = nullptr;
    Form* activeForm_ = nullptr;
    // The focused control got the focus back without its GotFocus (a Hide moved it there).
    bool focusQuiet_ = false;
    // The control a focus move is on its way to, until its GotFocus runs.
    Control* focusPending_ = nullptr;
    // Forms in the order they were last activated, the active one last.
    std::vector<Form*> activation_;
    bool ended_ = false;
};

}  // namespace tav::forms
