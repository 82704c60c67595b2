#pragma once
// The Qt mirror of the control model. Every form the Application creates gets a top-level
// window, every control a child widget, and every change of the model is copied onto the
// widgets; touches and keys on the widgets go back to the model through forms::user, never
// straight into the widgets. Widget state is always set from the model.
//
// Geometry: twips -> pixels (15 twips to a pixel) times one scale factor, chosen so that the
// main window (Form1) fills the screen; its screen is centred on a screen of another shape.
// The other windows use the same factor and are placed in screen coordinates, shifted so that
// they keep their place over the main window's client area (the main window here has no
// caption above its menu bar).
//
// Stacking: a window the program shows lies over the windows shown before it, whatever is
// tapped, with or without a window manager. Each is a dialog-type window, transient for the
// window it was shown over (a window manager keeps it above that one), and when the window
// system activates a window of a form that takes no input (a tap on the disabled order screen
// behind the customer panel), the windows are raised again in their order and the keyboard
// goes back to the window that takes input. A window that the window system minimises (a
// title-bar button, a key of the window manager) comes back at once in the same way: a touch
// station has no task bar to bring it back from.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/forms/forms.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class QImage;

namespace tav::qt {

class FrontEnd : public QObject, public forms::ModelObserver {
    Q_OBJECT
public:
    // Attaches to the application as its observer and mirrors the forms it already has.
    explicit FrontEnd(forms::Application& app, QObject* parent = nullptr);
    ~FrontEnd() override;

    // The form that runs full screen and sets the scale (default "Form1").
    void setMainFormName(const std::string& name);
    // Where a control's picture file is found: the host path for a picture name ("" = none).
    void setPictureResolver(std::function<QString(const std::string&)> resolve);
    // The screen area the windows are laid out on (default: the primary screen).
    void setScreenGeometry(const QRect& r);

    double scale() const { return scale_; }
    int toPixels(int twips) const;
    int toTwips(int pixels) const;

    // The window of a form and the widget of a control (nullptr when there is none).
    QWidget* window(const forms::Form& f) const;
    QWidget* widget(const forms::Control& c) const;
    // The window a dialog should sit over: the uppermost shown window.
    QWidget* dialogParent() const;
    // The window that should have the keyboard: an open message box or modal form, else the
    // active form's window when that form takes input, else the uppermost one that does.
    QWidget* inputWindow() const;
    // Where the main window's screen lies on the screen (its client area, below the menu bar).
    QRect mainClientRect() const;
    // Raises the shown windows in their order and gives the keyboard to inputWindow() (after a
    // message box has closed, say: without a window manager nobody else does).
    void keepWindowOrder(bool activate = true);

    // Applies every pending model change to the widgets now. Changes are otherwise applied
    // at the end of each forwarded event and whenever the event loop runs.
    void flush();
    // Mirrors the model and paints every shown window now (a form's Refresh before a long
    // step): the window system's own events run, but no touch, key, timer or socket does.
    void paintNow();
    // True while paintNow lets the window system's events run: the program's timer pump and
    // caller-ID input wait until it is done.
    bool painting() const { return painting_; }
    // The screen as the user sees it: every visible window painted at its place.
    QImage grabScreen() const;

    // ModelObserver
    void formCreated(forms::Form& f) override;
    void formChanged(forms::Form& f, forms::Prop p) override;
    void controlChanged(forms::Control& c, forms::Prop p) override;
    void focusChanged(forms::Control* now) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CtlRec {
        forms::Control* ctl = nullptr;
        QWidget* w = nullptr;         // nullptr for timers and menus
        QAction* action = nullptr;    // menus
        QMenu* submenu = nullptr;     // menus with entries
        bool pressed = false;         // a left press seen on a plain clickable widget
        bool pressOnRow = false;      // the last list press landed on a row
        QString pictureShown;         // path of the picture the widget shows
        bool popUp = false;           // hidden when the form was built: shown over the others
        uint64_t rowsShown = UINT64_MAX;  // a list's: the version of the model's rows its widget shows
    };
    struct FormRec {
        forms::Form* form = nullptr;
        QWidget* win = nullptr;
        QWidget* client = nullptr;
        QMenuBar* menuBar = nullptr;
        std::vector<forms::Control*> order;  // controls in creation order
        bool frameless = false, noCloseBox = false, modalShown = false, fullScreen = false;
        bool dialogType = false;
        bool sizable = false;  // a sizable border: the minimise and maximise buttons too
        bool menusDirty = true;
    };

    FormRec* rec(const forms::Form& f) const;
    CtlRec* rec(const forms::Control& c) const;
    void buildWindow(forms::Form& f);
    void scanControls(FormRec& fr);
    CtlRec& createControl(FormRec& fr, forms::Control& c);
    QWidget* parentFor(FormRec& fr, forms::Control& c);
    void watch(QObject* o, forms::Control* c);
    void restack(FormRec& fr);
    Qt::WindowFlags windowFlags(const FormRec& fr) const;
    // The window system activated a window: keep the shown windows in their order and hand
    // the keyboard to the window that takes input (soon after, once the event is done).
    void windowActivated(QWindow* w);
    void scheduleWindowOrder();
    // A window of the program was minimised: every minimised one comes back at once, in its
    // order, and the keyboard goes back to the window that takes input (a touch station has no
    // task bar to bring it back from).
    void restoreMinimised();
    FormRec* formOfWindow(const QWindow* w) const;
    // The offset that centres the main window's screen on the screen area.
    QPoint contentOffset() const;

    void applyForm(FormRec& fr);
    void applyControl(FormRec& fr, CtlRec& r);
    // Each control kind: the widget made for it, and the copy of the model's state onto it.
    QWidget* createCommandButton(QWidget* parent, forms::Control& c);
    void applyCommandButton(CtlRec& r);
    QWidget* createLabel(QWidget* parent);
    void applyLabel(CtlRec& r);
    QWidget* createTextBox(QWidget* parent, forms::Control& c);
    void applyTextBox(CtlRec& r);
    QWidget* createListBox(QWidget* parent, forms::Control& c);
    void applyListBox(CtlRec& r);
    QWidget* createComboBox(QWidget* parent, forms::Control& c);
    void applyComboBox(CtlRec& r);
    QWidget* createCheckBox(QWidget* parent, forms::Control& c);
    void applyCheckBox(CtlRec& r);
    QWidget* createOptionButton(QWidget* parent, forms::Control& c);
    void applyOptionButton(CtlRec& r);
    QWidget* createPictureBox(QWidget* parent);
    void applyPictureBox(CtlRec& r);
    QWidget* createFrame(QWidget* parent);
    void applyFrame(CtlRec& r);
    QWidget* createImage(QWidget* parent);
    void applyImage(CtlRec& r);
    QWidget* createLine(QWidget* parent);
    void applyLine(CtlRec& r);
    void applyMenus(FormRec& fr);
    void applyFocus();
    void computeScale();
    bool isMainForm(const forms::Form& f) const;
    int menuBarHeight(FormRec& fr) const;
    // The caption and menu bar that the platform's maximised main window had above its client
    // area, in twips (0 for the other forms): its Height counts them, and the other forms'
    // Tops are screen positions below them.
    int platformChrome(const forms::Form& f) const;
    static constexpr int kPlatformCaptionTwips = 300;  // 20 pixels
    static constexpr int kPlatformMenuTwips = 285;     // 19 pixels
    QPixmap picture(const std::string& name) const;
    void scheduleFlush();

    // Entry points from Qt: run the model call, catch the program's end, re-mirror.
    void forward(const std::function<void()>& action);
    bool handleKey(FormRec* fr, forms::Control* c, QEvent* ev);
    bool handleMouse(CtlRec& r, QEvent* ev, QObject* watched);
    void syncCaretToModel(CtlRec& r);

    forms::Application& app_;
    std::string mainFormName_ = "Form1";
    std::function<QString(const std::string&)> resolvePicture_;
    QRect screen_;
    bool screenSet_ = false;
    double scale_ = 1.0;
    bool scaleFromMain_ = false;
    bool mirroring_ = false;  // widgets are being set from the model: their signals are ours
    bool flushPosted_ = false;
    bool flushing_ = false;
    bool painting_ = false;
    bool focusDirty_ = false;
    bool orderPosted_ = false;
    bool restorePosted_ = false;
    // Twips the main window's screen spans (its widest control counted).
    int contentWidthTwips_ = 0;

    std::vector<std::unique_ptr<FormRec>> forms_;
    // The shown windows from the lowest to the uppermost: the main window first, the others in
    // the order they were shown.
    std::vector<FormRec*> stack_;
    std::unordered_map<const forms::Form*, FormRec*> formRecs_;
    std::unordered_map<const forms::Control*, std::unique_ptr<CtlRec>> ctlRecs_;
    std::unordered_map<const QObject*, forms::Control*> byObject_;  // watched widget -> control
    std::unordered_map<const QObject*, FormRec*> byWindow_;         // window/client -> form
    std::unordered_set<const forms::Form*> dirtyForms_;
    std::unordered_set<const forms::Control*> dirtyCtls_;
    mutable std::map<QString, QPixmap> pictures_;
};

}  // namespace tav::qt
