#include "qt/front_end.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "platform/forms/user_input.h"
#include "qt/qt_host.h"
#include "qt/qt_text.h"
#include "qt/widgets.h"
#include "qt/window_system.h"

namespace tav::qt {

using namespace forms;

namespace {

bool sameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Labels, lines and images are painted on their container's surface, below every windowed
// control of it, as the platform draws them.
bool isLightweight(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::Line || k == ControlKind::Image;
}

// "Form1.DBPUSH1(3)" -> "DBPUSH1(3)".
QString objectNameOf(const Control& c) {
    std::string n = c.fullName();
    auto dot = n.find('.');
    if (dot != std::string::npos) n = n.substr(dot + 1);
    return QString::fromStdString(n);
}

// The model's colours in every colour group, so a disabled or inactive control keeps them too
// (the style's own disabled greys are unreadable on the screens' colours). A disabled text box
// shows its text in the platform's grey; foreDisabled == kSameColor keeps the text colour.
constexpr Color kSameColor = 0xFFFFFFFFu;
constexpr Color kGrayText = 0x808080;

void setColors(QWidget* w, QPalette::ColorRole back, Color bg, QPalette::ColorRole fore, Color fg,
               Color foreDisabled = kSameColor) {
    QPalette pal = w->palette();
    const QColor b = toQColor(bg), f = toQColor(fg);
    const QColor fd = foreDisabled == kSameColor ? f : toQColor(foreDisabled);
    bool same = true;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        same = same && pal.color(g, back) == b && pal.color(g, fore) == (g == QPalette::Disabled ? fd : f);
    if (same) return;
    pal.setColor(back, b);
    pal.setColor(fore, f);
    pal.setColor(QPalette::Disabled, fore, fd);
    w->setPalette(pal);
}

Qt::Alignment horizontalAlignment(int a) {
    switch (a) {
        case 1: return Qt::AlignRight;
        case 2: return Qt::AlignHCenter;
        default: return Qt::AlignLeft;
    }
}

// The platform's key code for a Qt key (0: a key the model has no code for).
int keyCodeOf(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return keys::F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return keys::Return;
        case Qt::Key_Escape: return keys::Escape;
        case Qt::Key_Backspace: return keys::Back;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return keys::Tab;
        case Qt::Key_Space: return keys::Space;
        case Qt::Key_Delete: return keys::Delete;
        case Qt::Key_Insert: return keys::Insert;
        case Qt::Key_Home: return keys::Home;
        case Qt::Key_End: return keys::End;
        case Qt::Key_PageUp: return keys::PageUp;
        case Qt::Key_PageDown: return keys::PageDown;
        case Qt::Key_Left: return keys::Left;
        case Qt::Key_Up: return keys::Up;
        case Qt::Key_Right: return keys::Right;
        case Qt::Key_Down: return keys::Down;
        // Shifted digits of a US keyboard come as their own keys.
        case Qt::Key_ParenRight: return '0';
        case Qt::Key_Exclam: return '1';
        case Qt::Key_At: return '2';
        case Qt::Key_NumberSign: return '3';
        case Qt::Key_Dollar: return '4';
        case Qt::Key_Percent: return '5';
        case Qt::Key_AsciiCircum: return '6';
        case Qt::Key_Ampersand: return '7';
        case Qt::Key_Asterisk: return '8';
        case Qt::Key_ParenLeft: return '9';
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return 186;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return 187;
        case Qt::Key_Comma:
        case Qt::Key_Less: return 188;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return 189;
        case Qt::Key_Period:
        case Qt::Key_Greater: return 190;
        case Qt::Key_Slash:
        case Qt::Key_Question: return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde: return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return 222;
        default: return 0;
    }
}

int shiftOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= kShiftMask;
    if (m & Qt::ControlModifier) s |= kCtrlMask;
    if (m & Qt::AltModifier) s |= kAltMask;
    return s;
}

int buttonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton: return kRightButton;
        case Qt::MiddleButton: return kMiddleButton;
        default: return kLeftButton;
    }
}

// A user's key as the model takes it: key code, shift state and the character it makes.
bool strokeOf(const QKeyEvent* ke, user::KeyStroke& k) {
    const int key = ke->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
        return false;
    k = user::KeyStroke{};
    k.keyCode = keyCodeOf(key);
    k.shift = shiftOf(ke->modifiers());
    if (key == Qt::Key_Backtab) k.shift |= kShiftMask;
    if (k.shift & kAltMask) {
        k.ascii = 0;
    } else if ((k.shift & kCtrlMask) && k.keyCode >= 'A' && k.keyCode <= 'Z') {
        k.ascii = k.keyCode - 'A' + 1;
    } else if (k.shift & kCtrlMask) {
        k.ascii = 0;
    } else if (k.keyCode == keys::Return || k.keyCode == keys::Back || k.keyCode == keys::Escape) {
        k.ascii = k.keyCode;
    } else if (k.keyCode == keys::Tab) {
        k.ascii = 0;
    } else {
        const QString t = ke->text();
        if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127) {
            std::string b = fromQ(t);
            if (b.size() == 1) k.ascii = static_cast<unsigned char>(b[0]);
        }
    }
    return k.keyCode != 0 || k.ascii != 0;
}

// Text box positions: the model counts a line end as CR LF, the plain text edit as one "\n".
int modelToEditPos(const std::string& text, int pos) {
    int out = pos;
    for (int i = 0; i + 1 < static_cast<int>(text.size()) && i + 1 < pos; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') --out;
    return std::max(0, out);
}

int editToModelPos(const std::string& text, int pos) {
    int model = 0, edit = 0;
    const int n = static_cast<int>(text.size());
    while (model < n && edit < pos) {
        if (text[model] == '\r' && model + 1 < n && text[model + 1] == '\n') model += 2;
        else ++model;
        ++edit;
    }
    return model;
}

// The lists' scroll bars as the platform draws them: flat fills, which the raster engine paints
// at once, where the desktop style's shaded bars cost most of a list's repaint.
QStyle* listScrollBarStyle() {
    static QPointer<QStyle> style = [] {
        QStyle* s = QStyleFactory::create(QStringLiteral("Windows"));
        if (s) s->setParent(QCoreApplication::instance());
        return QPointer<QStyle>(s);
    }();
    return style.data();
}

QString keyName(int code) {
    if (code >= keys::F1 && code <= keys::F12) return QStringLiteral("F%1").arg(code - keys::F1 + 1);
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

FrontEnd::FrontEnd(Application& app, QObject* parent) : QObject(parent), app_(app) {
    resolvePicture_ = [](const std::string& name) { return toQ(name); };
    app_.setObserver(this);
    for (Form* f : app_.forms()) formCreated(*f);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) { windowActivated(w); });
    auto* watch = new MinimiseWatch(this);
    watch->onMinimised = [this](QWidget*) {
        if (restorePosted_) return;
        restorePosted_ = true;
        QTimer::singleShot(0, this, [this] {
            restorePosted_ = false;
            restoreMinimised();
        });
    };
    qApp->installEventFilter(watch);
    flush();
}

FrontEnd::~FrontEnd() {
    if (app_.observer() == this) app_.setObserver(nullptr);
    mirroring_ = true;
    for (auto& fr : forms_) {
        fr->win->removeEventFilter(this);
        delete fr->win;
    }
}

void FrontEnd::setMainFormName(const std::string& name) {
    mainFormName_ = name;
    scaleFromMain_ = false;
    computeScale();
}

void FrontEnd::setPictureResolver(std::function<QString(const std::string&)> resolve) {
    resolvePicture_ = std::move(resolve);
    pictures_.clear();
}

void FrontEnd::setScreenGeometry(const QRect& r) {
    screen_ = r;
    screenSet_ = true;
    scaleFromMain_ = false;
    computeScale();
}

int FrontEnd::toPixels(int twips) const {
    return static_cast<int>(std::lround(twips * scale_ / kTwipsPerPixel));
}

int FrontEnd::toTwips(int pixels) const {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel / scale_));
}

FrontEnd::FormRec* FrontEnd::rec(const Form& f) const {
    auto it = formRecs_.find(&f);
    return it == formRecs_.end() ? nullptr : it->second;
}

FrontEnd::CtlRec* FrontEnd::rec(const Control& c) const {
    auto it = ctlRecs_.find(&c);
    return it == ctlRecs_.end() ? nullptr : it->second.get();
}

QWidget* FrontEnd::window(const Form& f) const {
    FormRec* fr = rec(f);
    return fr ? fr->win : nullptr;
}

QWidget* FrontEnd::widget(const Control& c) const {
    CtlRec* r = rec(c);
    return r ? r->w : nullptr;
}

QWidget* FrontEnd::dialogParent() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if ((*it)->win->isVisible()) return (*it)->win;
    return QApplication::activeWindow();
}

QWidget* FrontEnd::inputWindow() const {
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) return m;
    if (Form* a = app_.activeForm())
        if (FormRec* fr = rec(*a); fr && fr->win->isVisible() && a->acceptsInput()) return fr->win;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if ((*it)->win->isVisible() && (*it)->form->acceptsInput()) return (*it)->win;
    return nullptr;
}

QRect FrontEnd::mainClientRect() const {
    for (auto& fr : forms_)
        if (isMainForm(*fr->form)) return QRect(fr->client->mapToGlobal(QPoint(0, 0)), fr->client->size());
    return {};
}

FrontEnd::FormRec* FrontEnd::formOfWindow(const QWindow* w) const {
    if (!w) return nullptr;
    for (auto& fr : forms_)
        if (fr->win->windowHandle() == w) return fr.get();
    return nullptr;
}

void FrontEnd::windowActivated(QWindow* w) {
    if (!w || program_end::ended()) return;
    // A form's window came up that lies below others, or below an open message box, or whose
    // form takes no input: set the order right once the window system is done with it.
    // (Other windows, such as a list's drop-down, are left alone.)
    FormRec* fr = formOfWindow(w);
    if (!fr) return;
    QWidget* modal = QApplication::activeModalWidget();
    bool wrong = (modal && modal->isVisible() && modal != fr->win) || !fr->form->acceptsInput();
    for (auto it = stack_.rbegin(); it != stack_.rend() && *it != fr; ++it)
        if ((*it)->win->isVisible()) wrong = true;
    if (wrong) scheduleWindowOrder();
}

void FrontEnd::scheduleWindowOrder() {
    if (orderPosted_) return;
    orderPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        orderPosted_ = false;
        keepWindowOrder();
    });
}

void FrontEnd::keepWindowOrder(bool activate) {
    if (program_end::ended()) return;
    // Lowest first: each raise puts the window on top of those raised before it.
    for (FormRec* fr : stack_)
        if (!isMainForm(*fr->form) && fr->win->isVisible()) fr->win->raise();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isModal() && !byWindow_.count(top)) top->raise();
    if (!activate) return;
    QWidget* target = inputWindow();
    if (target && !target->isActiveWindow()) target->activateWindow();
}

void FrontEnd::restoreMinimised() {
    if (program_end::ended()) return;
    // A window manager minimises a dialog with the windows it lies over: all come back. One
    // that shows the desktop only takes the windows off the screen: it is asked to stop.
    bool minimised = false, away = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (top->windowState() & Qt::WindowMinimized) {
            top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
            minimised = true;
        } else if (top->windowHandle() && !top->windowHandle()->isExposed()) {
            away = true;
        }
    }
    if (!minimised && !away) return;
    if (away) stopShowingDesktop();
    keepWindowOrder();
}

bool FrontEnd::isMainForm(const Form& f) const { return sameNameNoCase(f.name(), mainFormName_); }

// ---------------------------------------------------------------------------------------------
// Observer

void FrontEnd::formCreated(Form& f) {
    if (rec(f)) return;
    buildWindow(f);
    if (isMainForm(f)) {
        scaleFromMain_ = false;
        computeScale();
    }
    dirtyForms_.insert(&f);
    scheduleFlush();
}

void FrontEnd::formChanged(Form& f, Prop p) {
    if (!rec(f)) return;
    dirtyForms_.insert(&f);
    if (p == Prop::Geometry && isMainForm(f)) {
        scaleFromMain_ = false;
        computeScale();
    }
    scheduleFlush();
}

void FrontEnd::controlChanged(Control& c, Prop) {
    FormRec* fr = rec(c.form());
    if (!fr) return;
    if (!rec(c)) dirtyForms_.insert(&c.form());  // a control loaded at run time
    if (c.kind() == ControlKind::Menu) fr->menusDirty = true;
    dirtyCtls_.insert(&c);
    scheduleFlush();
}

void FrontEnd::focusChanged(Control*) {
    focusDirty_ = true;
    scheduleFlush();
}

void FrontEnd::scheduleFlush() {
    if (flushPosted_) return;
    flushPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        flushPosted_ = false;
        flush();
    });
}

// ---------------------------------------------------------------------------------------------
// Building

void FrontEnd::buildWindow(Form& f) {
    auto fr = std::make_unique<FormRec>();
    fr->form = &f;
    auto* win = new FormWindow();
    win->setObjectName(QString::fromStdString(f.name()));
    win->setAutoFillBackground(true);
    win->setFocusPolicy(Qt::NoFocus);
    win->setAttribute(Qt::WA_DeleteOnClose, false);
    fr->frameless = f.BorderStyle() == 0;
    fr->noCloseBox = !f.ControlBox();
    fr->dialogType = !isMainForm(f);
    fr->sizable = f.BorderStyle() == 2;
    win->setWindowFlags(windowFlags(*fr));
    win->onClose = [this, form = &f] {
        forward([form] { user::closeForm(*form); });
    };
    fr->win = win;
    fr->client = new QWidget(win);
    fr->client->setObjectName(QStringLiteral("client"));
    fr->client->setFocusPolicy(Qt::NoFocus);
    fr->client->setAutoFillBackground(true);
    win->installEventFilter(this);
    fr->client->installEventFilter(this);
    FormRec* raw = fr.get();
    byWindow_[win] = raw;
    byWindow_[fr->client] = raw;
    formRecs_[&f] = raw;
    forms_.push_back(std::move(fr));
    scanControls(*raw);
    restack(*raw);
}

Qt::WindowFlags FrontEnd::windowFlags(const FormRec& fr) const {
    // The windows shown over the main one are dialogs: only these carry the window they lie
    // over to the window manager.
    Qt::WindowFlags flags = fr.dialogType ? Qt::Dialog : Qt::Window;
    if (fr.frameless) return flags | Qt::FramelessWindowHint;
    // Exactly the title-bar buttons the form has: the close box with its control box, the
    // minimise and maximise buttons only with a sizable border (a fixed border has neither).
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!fr.noCloseBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!fr.noCloseBox && fr.sizable) flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    return flags;
}

void FrontEnd::scanControls(FormRec& fr) {
    bool added = false;
    for (Control* c : fr.form->controls()) {
        if (!rec(*c)) {
            createControl(fr, *c);
            added = true;
        }
    }
    if (added) restack(fr);
}

QWidget* FrontEnd::parentFor(FormRec& fr, Control& c) {
    if (Control* k = c.container()) {
        CtlRec* kr = rec(*k);
        if (!kr && &k->form() == fr.form) kr = &createControl(fr, *k);
        if (kr && kr->w) return kr->w;
    }
    return fr.client;
}

void FrontEnd::watch(QObject* o, Control* c) {
    o->installEventFilter(this);
    byObject_[o] = c;
}

FrontEnd::CtlRec& FrontEnd::createControl(FormRec& fr, Control& c) {
    if (CtlRec* existing = rec(c)) return *existing;
    auto owned = std::make_unique<CtlRec>();
    CtlRec& r = *owned;
    r.ctl = &c;
    ctlRecs_[&c] = std::move(owned);
    fr.order.push_back(&c);
    dirtyCtls_.insert(&c);
    if (c.kind() == ControlKind::Menu) {
        fr.menusDirty = true;
        return r;
    }
    if (c.kind() == ControlKind::Timer) return r;

    QWidget* parent = parentFor(fr, c);
    QWidget* w = nullptr;
    switch (c.kind()) {
        case ControlKind::CommandButton: w = createCommandButton(parent, c); break;
        case ControlKind::Label: w = createLabel(parent); break;
        case ControlKind::TextBox: w = createTextBox(parent, c); break;
        case ControlKind::ListBox: w = createListBox(parent, c); break;
        case ControlKind::ComboBox: w = createComboBox(parent, c); break;
        case ControlKind::CheckBox: w = createCheckBox(parent, c); break;
        case ControlKind::OptionButton: w = createOptionButton(parent, c); break;
        case ControlKind::PictureBox: w = createPictureBox(parent); break;
        case ControlKind::Frame: w = createFrame(parent); break;
        case ControlKind::Image: w = createImage(parent); break;
        case ControlKind::Line: w = createLine(parent); break;
        default: return r;
    }
    r.popUp = !c.Visible();
    // The model decides where the focus goes; Qt never moves it on its own.
    w->setFocusPolicy(Qt::NoFocus);
    w->setObjectName(objectNameOf(c));
    watch(w, &c);
    r.w = w;
    return r;
}

void FrontEnd::restack(FormRec& fr) {
    // Per parent: the lightweight controls first (lowest), then the windowed ones, each in the
    // order the form declares them (later ones on top). The windowed controls a form is built
    // with hidden (pop-up panels, lists and pages it shows later) lie above the ones it shows
    // from the start, so a panel shown over a screen is never drawn below that screen's buttons.
    for (Control* c : fr.order)
        if (CtlRec* r = rec(*c); r && r->w && isLightweight(c->kind())) r->w->raise();
    for (bool popUps : {false, true})
        for (Control* c : fr.order)
            if (CtlRec* r = rec(*c); r && r->w && !isLightweight(c->kind()) && r->popUp == popUps) r->w->raise();
}

// ---------------------------------------------------------------------------------------------
// Scale

int FrontEnd::platformChrome(const Form& f) const {
    if (!isMainForm(f)) return 0;
    int t = f.BorderStyle() == 0 ? 0 : kPlatformCaptionTwips;
    if (!f.menuBar().empty()) t += kPlatformMenuTwips;
    return t;
}

int FrontEnd::menuBarHeight(FormRec& fr) const {
    if (!fr.menuBar || fr.menuBar->isHidden()) return 0;
    return fr.menuBar->sizeHint().height();
}

void FrontEnd::computeScale() {
    if (!screenSet_) {
        if (QScreen* s = QGuiApplication::primaryScreen()) screen_ = s->geometry();
        else screen_ = QRect(0, 0, 1024, 768);
    }
    FormRec* main = nullptr;
    for (auto& fr : forms_)
        if (isMainForm(*fr->form)) main = fr.get();
    if (!main || scaleFromMain_) return;
    const Form& f = *main->form;
    // The form's width, or the right edge of its widest control when that lies further out (the
    // order screen's page panels run a little past the window's design width).
    int widthTwips = std::max(1, f.Width());
    for (const Control* c : f.controls()) {
        if (c->container() || c->kind() == ControlKind::Menu || c->kind() == ControlKind::Timer) continue;
        widthTwips = std::max(widthTwips, c->Left() + c->Width());
    }
    if (widthTwips != contentWidthTwips_) {
        contentWidthTwips_ = widthTwips;
        dirtyForms_.insert(&f);
    }
    const double w = widthTwips / double(kTwipsPerPixel);
    const double h = std::max(1, f.Height() - platformChrome(f)) / double(kTwipsPerPixel);
    double s = std::min(screen_.width() / w, screen_.height() / h);
    if (!f.menuBar().empty()) {
        // Leave room for the menu bar, whose font follows the scale too.
        QFontMetrics fm(makeFont("MS Sans Serif", 9.75, false, s));
        const int mb = fm.height() + 12;
        s = std::min(screen_.width() / w, (screen_.height() - mb) / h);
    }
    s = std::max(0.25, s);
    scaleFromMain_ = true;
    if (std::abs(s - scale_) > 1e-9) {
        scale_ = s;
        for (auto& fr : forms_) {
            dirtyForms_.insert(fr->form);
            fr->menusDirty = true;
            for (Control* c : fr->order) dirtyCtls_.insert(c);
        }
        pictures_.clear();
        scheduleFlush();
    }
}

QPixmap FrontEnd::picture(const std::string& name) const {
    if (name.empty() || !resolvePicture_) return {};
    const QString path = resolvePicture_(name);
    if (path.isEmpty()) return {};
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second;
    QPixmap pm;
    if (pm.load(path) && std::abs(scale_ - 1.0) > 1e-9)
        pm = pm.scaled(QSize(int(pm.width() * scale_), int(pm.height() * scale_)), Qt::KeepAspectRatio,
                       Qt::SmoothTransformation);
    pictures_[path] = pm;
    return pm;
}

// ---------------------------------------------------------------------------------------------
// Mirroring

void FrontEnd::flush() {
    if (flushing_) return;
    flushing_ = true;
    const bool wasMirroring = mirroring_;
    mirroring_ = true;
    computeScale();

    // New controls (run-time array elements) first, so their containers and forms know them.
    for (auto& fr : forms_)
        if (dirtyForms_.count(fr->form)) scanControls(*fr);

    // A form about to be shown gets its whole state, including what changed without notice.
    for (auto& fr : forms_)
        if (dirtyForms_.count(fr->form) && fr->form->Visible() && !fr->win->isVisible())
            for (Control* c : fr->order) dirtyCtls_.insert(c);

    std::vector<const Control*> ctls(dirtyCtls_.begin(), dirtyCtls_.end());
    dirtyCtls_.clear();
    for (const Control* c : ctls) {
        CtlRec* r = rec(*c);
        FormRec* fr = rec(c->form());
        if (r && fr) applyControl(*fr, *r);
    }
    for (auto& fr : forms_)
        if (fr->menusDirty) applyMenus(*fr);
    std::vector<const Form*> formsToApply(dirtyForms_.begin(), dirtyForms_.end());
    dirtyForms_.clear();
    // In creation order, so the windows come up in the order the program showed them.
    for (auto& fr : forms_)
        if (std::find(formsToApply.begin(), formsToApply.end(), fr->form) != formsToApply.end())
            applyForm(*fr);
    // The menus of a form that takes no input (disabled, or below a modal form) are drawn
    // disabled.
    for (auto& fr : forms_) {
        const bool live = fr->form->acceptsInput() || !fr->form->Visible();
        if (fr->menuBar && fr->menuBar->isEnabled() != live) fr->menuBar->setEnabled(live);
    }
    if (focusDirty_) {
        focusDirty_ = false;
        applyFocus();
    }
    mirroring_ = wasMirroring;
    flushing_ = false;
    // Applying may have queued more (a control loaded while mirroring): take it next round.
    if (!dirtyCtls_.empty() || !dirtyForms_.empty()) scheduleFlush();
}

void FrontEnd::paintNow() {
    flush();
    // The window system's pending events (exposures, a box just closed) and the paints they
    // ask for; touches, keys, timers and sockets wait for the program's next event loop.
    const bool was = painting_;
    painting_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
    painting_ = was;
    for (auto& fr : forms_)
        if (fr->win->isVisible()) fr->win->repaint();
}

QPoint FrontEnd::contentOffset() const {
    // The main window's screen, scaled to the screen's height, lies in the middle of a wider
    // screen; it stays right below the menu bar.
    for (auto& m : forms_) {
        if (!isMainForm(*m->form)) continue;
        const int cw = toPixels(std::max(m->form->Width(), contentWidthTwips_));
        return QPoint(std::max(0, (screen_.width() - cw) / 2), 0);
    }
    return {};
}

void FrontEnd::applyForm(FormRec& fr) {
    Form& f = *fr.form;
    QWidget* win = fr.win;
    QSignalBlocker block(win);

    const bool main = isMainForm(f);
    const bool fullScreen = main || f.WindowState() == 2;
    // A full-screen window on a screen area the caller gave is a plain frameless window there.
    const bool frameless = f.BorderStyle() == 0 || (fullScreen && screenSet_);
    const bool noCloseBox = !f.ControlBox();
    const bool sizable = f.BorderStyle() == 2;
    if (frameless != fr.frameless || noCloseBox != fr.noCloseBox || main == fr.dialogType || sizable != fr.sizable) {
        fr.frameless = frameless;
        fr.noCloseBox = noCloseBox;
        fr.dialogType = !main;
        fr.sizable = sizable;
        win->setWindowFlags(windowFlags(fr));  // hides the window; shown again below
    }
    const QString title = displayText(f.Caption());
    if (win->windowTitle() != title) win->setWindowTitle(title);
    setColors(win, QPalette::Window, f.BackColor(), QPalette::WindowText, colors::WindowText);
    setColors(fr.client, QPalette::Window, f.BackColor(), QPalette::WindowText, colors::WindowText);

    const int mb = menuBarHeight(fr);
    const QPoint offset = contentOffset();
    int cw = toPixels(main ? std::max(f.Width(), contentWidthTwips_) : f.Width());
    // A screen laid over the main window's whole width (the back-office screens, a pixel short
    // of it) covers the main window's screen to its right edge, past which its page panels run.
    if (!main && f.BorderStyle() == 0 && f.WindowState() != 2 && f.Left() <= 0) {
        for (auto& m : forms_) {
            if (!isMainForm(*m->form)) continue;
            const int mainWidth = m->form->Width();
            if (f.Left() + f.Width() >= mainWidth - 2 * kTwipsPerPixel)
                cw = std::max(cw, toPixels(std::max(mainWidth, contentWidthTwips_)) - toPixels(f.Left()));
        }
    }
    const int ch = toPixels(f.Height() - platformChrome(f));
    QRect clientRect(main ? offset.x() : 0, mb + (main ? offset.y() : 0), cw, ch);
    if (fr.client->geometry() != clientRect) fr.client->setGeometry(clientRect);
    QRect winRect;
    if (fullScreen) {
        winRect = screen_;
    } else {
        // Tops are the platform's screen positions, below its main window's caption and menu
        // bar: a form keeps its place over the main window's client area, which starts here
        // right below the menu bar.
        int shift = 0;
        for (auto& m : forms_)
            if (isMainForm(*m->form) && m->form->Visible())
                shift = menuBarHeight(*m) - toPixels(platformChrome(*m->form));
        QPoint pos(screen_.x() + offset.x() + toPixels(f.Left()),
                   screen_.y() + offset.y() + std::max(0, toPixels(f.Top()) + shift));
        if (f.StartUpPosition() == 1 || f.StartUpPosition() == 2)
            pos = QPoint(screen_.x() + (screen_.width() - cw) / 2,
                         screen_.y() + (screen_.height() - ch - mb) / 2);
        winRect = QRect(pos, QSize(cw, ch + mb));
    }
    if (fr.menuBar) fr.menuBar->setGeometry(0, 0, winRect.width(), mb);
    if (!fullScreen) {
        if (win->minimumSize() != winRect.size() || win->maximumSize() != winRect.size())
            win->setFixedSize(winRect.size());
        if (win->pos() != winRect.topLeft()) win->move(winRect.topLeft());
    } else if (win->geometry() != winRect) {
        win->setGeometry(winRect);
    }

    const bool want = f.Visible();
    const bool modal = f.isModal();
    if (want) {
        if (win->isVisible() && modal != fr.modalShown) win->hide();  // modality is set while hidden
        if (!win->isVisible()) {
            win->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
            fr.modalShown = modal;
            // The main window lies lowest; any other over the uppermost one shown before it,
            // which the window manager then keeps below it.
            stack_.erase(std::remove(stack_.begin(), stack_.end(), &fr), stack_.end());
            if (main) {
                stack_.insert(stack_.begin(), &fr);
            } else {
                QWidget* over = nullptr;
                for (auto it = stack_.rbegin(); it != stack_.rend() && !over; ++it)
                    if ((*it)->win->isVisible()) over = (*it)->win;
                win->winId();
                if (over && win->windowHandle() && over->windowHandle())
                    win->windowHandle()->setTransientParent(over->windowHandle());
                stack_.push_back(&fr);
            }
            // A screen area given by the caller is kept as given; the platform's full-screen
            // state would size the window to the platform's screen instead.
            if (fullScreen && !screenSet_) win->showFullScreen();
            else win->show();
            if (fullScreen && win->geometry() != winRect) win->setGeometry(winRect);
            // The main window comes up below the windows that are up already.
            win->raise();
            if (main) keepWindowOrder(false);
            if (app_.activeForm() == &f || modal) win->activateWindow();
            focusDirty_ = true;
        }
    } else if (win->isVisible()) {
        // The keyboard goes back to the window that takes input (a window manager would hand it
        // on; without one nobody does).
        if (win->isActiveWindow()) scheduleWindowOrder();
        win->hide();
        stack_.erase(std::remove(stack_.begin(), stack_.end(), &fr), stack_.end());
    }
}

void FrontEnd::applyControl(FormRec& fr, CtlRec& r) {
    Control& c = *r.ctl;
    if (c.kind() == ControlKind::Menu) {
        fr.menusDirty = true;
        return;
    }
    QWidget* w = r.w;
    if (!w) return;
    QSignalBlocker block(w);

    QWidget* parent = parentFor(fr, c);
    if (w->parentWidget() != parent) {
        w->setParent(parent);
        restack(fr);
    }

    if (c.kind() != ControlKind::Line) {  // a line is placed by its ends
        const int x = toPixels(c.Left()), y = toPixels(c.Top());
        QRect g(x, y, std::max(1, toPixels(c.Left() + c.Width()) - x), std::max(1, toPixels(c.Top() + c.Height()) - y));
        if (w->geometry() != g) w->setGeometry(g);
    }
    if (w->isEnabled() != c.Enabled()) w->setEnabled(c.Enabled());
    QFont font = makeFont(c.FontName(), c.FontSize(), c.FontBold(), scale_);
    // The order lines are narrow columns laid out for the platform's compact bitmap font; the
    // narrow cut of the stand-in font keeps their texts readable in the same width.
    if ((c.kind() == ControlKind::ListBox || c.kind() == ControlKind::ComboBox) &&
        font.family() == QStringLiteral("Liberation Sans"))
        font.setFamily(QStringLiteral("Liberation Sans Narrow"));
    if (w->font() != font) w->setFont(font);

    switch (c.kind()) {
        case ControlKind::CommandButton: applyCommandButton(r); break;
        case ControlKind::Label: applyLabel(r); break;
        case ControlKind::TextBox: applyTextBox(r); break;
        case ControlKind::ListBox: applyListBox(r); break;
        case ControlKind::ComboBox: applyComboBox(r); break;
        case ControlKind::CheckBox: applyCheckBox(r); break;
        case ControlKind::OptionButton: applyOptionButton(r); break;
        case ControlKind::PictureBox: applyPictureBox(r); break;
        case ControlKind::Frame: applyFrame(r); break;
        case ControlKind::Image: applyImage(r); break;
        case ControlKind::Line: applyLine(r); break;
        default: break;
    }
    if (w->isHidden() == c.Visible()) w->setVisible(c.Visible());
}

// ---------------------------------------------------------------------------------------------
// Control kinds: for each kind, the widget made for it and the copy of the model's state onto it

QWidget* FrontEnd::createCommandButton(QWidget* parent, Control& c) {
    Control* cp = &c;
    auto* b = new TouchButton(parent);
    connect(b, &QPushButton::clicked, this, [this, cp] { forward([cp] { user::click(*cp); }); });
    return b;
}

void FrontEnd::applyCommandButton(CtlRec& r) {
    auto& b = static_cast<CommandButton&>(*r.ctl);
    auto* tb = static_cast<TouchButton*>(r.w);
    tb->setCaption(displayText(b.Caption()));
    if (b.Style() == 1) {
        QPalette pal = tb->palette();
        if (pal.color(QPalette::Button) != toQColor(b.BackColor())) {
            pal.setColor(QPalette::Button, toQColor(b.BackColor()));
            tb->setPalette(pal);
        }
        const QPixmap pm = picture(b.Picture());
        const QString key = pm.isNull() ? QString() : toQ(b.Picture());
        if (key != r.pictureShown) {
            r.pictureShown = key;
            tb->setPicture(pm);
        }
    } else if (tb->palette().resolveMask() != 0) {
        tb->setPalette(QPalette());
    }
}

QWidget* FrontEnd::createLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

void FrontEnd::applyLabel(CtlRec& r) {
    auto& l = static_cast<Label&>(*r.ctl);
    auto* ql = static_cast<QLabel*>(r.w);
    const QString text = withoutAccessMarks(displayText(l.Caption()));
    if (ql->text() != text) ql->setText(text);
    const Qt::Alignment al = horizontalAlignment(l.Alignment()) | Qt::AlignTop;
    if (ql->alignment() != al) ql->setAlignment(al);
    setColors(ql, QPalette::Window, l.BackColor(), QPalette::WindowText, l.ForeColor());
    ql->setAutoFillBackground(!l.Transparent());
    if (l.BorderStyle() == 1) {
        ql->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        ql->setLineWidth(1);
    } else {
        ql->setFrameStyle(QFrame::NoFrame);
    }
}

QWidget* FrontEnd::createTextBox(QWidget* parent, Control& c) {
    auto& t = static_cast<TextBox&>(c);
    Control* cp = &c;
    if (t.MultiLine()) {
        auto* e = new QPlainTextEdit(parent);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->setAcceptDrops(false);
        e->setTabChangesFocus(true);
        watch(e->viewport(), cp);
        connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this, cp] {
            if (CtlRec* rr = rec(*cp)) syncCaretToModel(*rr);
        });
        return e;
    }
    auto* e = new QLineEdit(parent);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setDragEnabled(false);
    e->setAcceptDrops(false);
    e->setFrame(true);
    connect(e, &QLineEdit::cursorPositionChanged, this, [this, cp] {
        if (CtlRec* rr = rec(*cp)) syncCaretToModel(*rr);
    });
    connect(e, &QLineEdit::selectionChanged, this, [this, cp] {
        if (CtlRec* rr = rec(*cp)) syncCaretToModel(*rr);
    });
    return e;
}

void FrontEnd::applyTextBox(CtlRec& r) {
    auto& t = static_cast<TextBox&>(*r.ctl);
    QWidget* w = r.w;
    setColors(w, QPalette::Base, t.BackColor(), QPalette::Text, t.ForeColor(), kGrayText);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QSignalBlocker b2(e);
        const QString text = toQ(t.Text());
        if (e->text() != text) e->setText(text);
        e->setMaxLength(t.MaxLength() > 0 ? t.MaxLength() : 32767);
        e->setReadOnly(t.Locked());
        e->setAlignment(horizontalAlignment(t.Alignment()) | Qt::AlignVCenter);
        if (t.PasswordChar()) {
            e->setEchoMode(QLineEdit::Password);
            const QString css = QStringLiteral("lineedit-password-character: %1;")
                                    .arg(int(static_cast<unsigned char>(t.PasswordChar())));
            if (e->styleSheet() != css) e->setStyleSheet(css);
        } else {
            e->setEchoMode(QLineEdit::Normal);
        }
        const int ss = std::clamp(t.SelStart(), 0, int(text.size()));
        const int sl = std::clamp(t.SelLength(), 0, int(text.size()) - ss);
        if (sl > 0) {
            if (e->selectionStart() != ss || e->selectionLength() != sl) e->setSelection(ss, sl);
        } else if (e->hasSelectedText() || e->cursorPosition() != ss) {
            e->deselect();
            e->setCursorPosition(ss);
        }
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QSignalBlocker b2(e);
        const QString text = displayText(t.Text());
        if (e->toPlainText() != text) e->setPlainText(text);
        e->setReadOnly(t.Locked());
        const std::string& mt = t.Text();
        const int ss = modelToEditPos(mt, t.SelStart());
        const int se = modelToEditPos(mt, t.SelStart() + t.SelLength());
        QTextCursor cur = e->textCursor();
        if (cur.anchor() != ss || cur.position() != se) {
            cur.setPosition(ss);
            cur.setPosition(se, QTextCursor::KeepAnchor);
            e->setTextCursor(cur);
        }
    }
}

QWidget* FrontEnd::createListBox(QWidget* parent, Control& c) {
    Control* cp = &c;
    auto* l = new QListWidget(parent);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setAutoScroll(false);
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    l->setUniformItemSizes(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setFrameShape(QFrame::Box);
    l->setLineWidth(1);
    l->setItemDelegate(new RowHeightDelegate(l));
    l->setContextMenuPolicy(Qt::NoContextMenu);
    l->setTextElideMode(Qt::ElideNone);  // a row too long is cut at the edge, as the platform's
    if (QStyle* st = listScrollBarStyle()) l->verticalScrollBar()->setStyle(st);
    watch(l->viewport(), cp);
    connect(l->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this, cp, l](int) {
        // The user scrolled (arrows, page, drag, wheel): the model keeps the first
        // visible row, as the platform's TopIndex does. A scroll bar that only follows a
        // new layout moves no TopIndex.
        if (mirroring_) return;
        static_cast<ListBox*>(cp)->setTopIndex(l->verticalScrollBar()->sliderPosition());
    });
    connect(l->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, cp, l] {
        // The rows were laid out anew (a list shown, rows added): its top row is the
        // model's again.
        const int top = static_cast<ListBox*>(cp)->TopIndex();
        QScrollBar* bar = l->verticalScrollBar();
        if (bar->value() == top || top > bar->maximum()) return;
        const bool was = mirroring_;
        mirroring_ = true;
        bar->setValue(top);
        mirroring_ = was;
    });
    return l;
}

void FrontEnd::applyListBox(CtlRec& r) {
    auto& l = static_cast<ListBox&>(*r.ctl);
    auto* lw = static_cast<QListWidget*>(r.w);
    // The scroll bar's signals stay on: they move the rows the list draws. Only the
    // selection's are ours to block.
    QSignalBlocker b3(lw->selectionModel());
    setColors(lw, QPalette::Base, l.BackColor(), QPalette::Text, l.ForeColor());
    bool relayout = false;
    if (auto* d = dynamic_cast<RowHeightDelegate*>(lw->itemDelegate())) {
        const int viewportPx = lw->geometry().height() - 2 * lw->frameWidth();
        const int rowPx = RowHeightDelegate::rowHeightFor(toPixels(l.rowHeightTwips()), viewportPx, l.visibleRows());
        if (d->rowHeight != rowPx) {
            d->rowHeight = rowPx;
            relayout = true;
        }
    }
    // The rows are copied only when the model's rows changed since the widget took them: a tap,
    // a selection or a scroll of a long list converts and compares none.
    if (r.rowsShown != l.rowsVersion()) {
        r.rowsShown = l.rowsVersion();
        const auto& items = l.items();
        const int n = static_cast<int>(items.size());
        if (lw->count() != n) relayout = true;
        if (n == 0) lw->clear();
        while (lw->count() > n) delete lw->takeItem(lw->count() - 1);
        const int kept = lw->count();
        for (int i = 0; i < kept; ++i) {
            const QString text = toQ(items[i]);
            if (lw->item(i)->text() != text) {
                lw->item(i)->setText(text);
                relayout = true;
            }
        }
        if (kept < n) {  // the new rows in one insertion
            QStringList rows;
            rows.reserve(n - kept);
            for (int i = kept; i < n; ++i) rows.append(toQ(items[i]));
            lw->addItems(rows);
        }
    }
    // The scroll range follows the rows now, so that the top row set below holds; and
    // the rows are laid out now, not by the list's own delayed layout, so the next
    // paint shows the list whole, and only once.
    if (relayout) lw->doItemsLayout();
    const int idx = l.ListIndex();
    if (idx < 0) {
        if (lw->currentRow() != -1 || !lw->selectedItems().isEmpty()) {
            lw->clearSelection();
            lw->setCurrentRow(-1);
        }
    } else if (lw->currentRow() != idx || !lw->item(idx)->isSelected()) {
        lw->setCurrentRow(idx, QItemSelectionModel::ClearAndSelect);
    }
    if (lw->verticalScrollBar()->value() != l.TopIndex()) lw->verticalScrollBar()->setValue(l.TopIndex());
}

QWidget* FrontEnd::createComboBox(QWidget* parent, Control& c) {
    auto& cb = static_cast<ComboBox&>(c);
    Control* cp = &c;
    auto* box = new QComboBox(parent);
    box->setEditable(cb.Style() != 2);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* le = box->lineEdit()) {
        le->setContextMenuPolicy(Qt::NoContextMenu);
        watch(le, cp);
    }
    connect(box, &QComboBox::activated, this, [this, cp](int i) {
        forward([cp, i] { user::select(*static_cast<ListBox*>(cp), i); });
        dirtyCtls_.insert(cp);
        flush();
    });
    return box;
}

void FrontEnd::applyComboBox(CtlRec& r) {
    auto& cb = static_cast<ComboBox&>(*r.ctl);
    auto* box = static_cast<QComboBox*>(r.w);
    setColors(box, QPalette::Base, cb.BackColor(), QPalette::Text, cb.ForeColor());
    const auto& items = cb.items();
    const int n = static_cast<int>(items.size());
    while (box->count() > n) box->removeItem(box->count() - 1);
    for (int i = 0; i < n; ++i) {
        const QString text = toQ(items[i]);
        if (i < box->count()) {
            if (box->itemText(i) != text) box->setItemText(i, text);
        } else {
            box->addItem(text);
        }
    }
    if (box->currentIndex() != cb.ListIndex()) box->setCurrentIndex(cb.ListIndex());
    if (box->isEditable()) {
        const QString text = toQ(cb.Text());
        if (box->currentText() != text) box->setEditText(text);
    }
}

QWidget* FrontEnd::createCheckBox(QWidget* parent, Control& c) {
    Control* cp = &c;
    auto* b = new QCheckBox(parent);
    b->setBackgroundRole(QPalette::Window);  // filled with the control's BackColor, not the button grey
    connect(b, &QCheckBox::clicked, this, [this, cp] {
        forward([cp] { user::click(*cp); });
        dirtyCtls_.insert(cp);  // the model decides the tick, not the widget
        flush();
    });
    return b;
}

void FrontEnd::applyCheckBox(CtlRec& r) {
    auto& k = static_cast<CheckBox&>(*r.ctl);
    auto* b = static_cast<QCheckBox*>(r.w);
    b->setText(displayText(k.Caption()));
    b->setShortcut(QKeySequence());  // keys go through the model
    setColors(b, QPalette::Window, k.BackColor(), QPalette::WindowText, k.ForeColor());
    b->setAutoFillBackground(true);
    b->setTristate(k.Value() == 2);
    const Qt::CheckState st = k.Value() == 1 ? Qt::Checked : k.Value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (b->checkState() != st) b->setCheckState(st);
}

QWidget* FrontEnd::createOptionButton(QWidget* parent, Control& c) {
    auto& o = static_cast<OptionButton&>(c);
    Control* cp = &c;
    QAbstractButton* b;
    if (o.Style() == 1) {
        auto* tb = new TouchButton(parent);
        tb->setCheckable(true);
        b = tb;
    } else {
        auto* rb = new QRadioButton(parent);
        rb->setBackgroundRole(QPalette::Window);
        rb->setAutoExclusive(false);  // the model keeps the group
        b = rb;
    }
    connect(b, &QAbstractButton::clicked, this, [this, cp] {
        forward([cp] { user::click(*cp); });
        dirtyCtls_.insert(cp);
        flush();
    });
    return b;
}

void FrontEnd::applyOptionButton(CtlRec& r) {
    auto& o = static_cast<OptionButton&>(*r.ctl);
    if (auto* tb = dynamic_cast<TouchButton*>(r.w)) {
        tb->setCaption(displayText(o.Caption()));
        QPalette pal = tb->palette();
        if (pal.color(QPalette::Button) != toQColor(o.BackColor())) {
            pal.setColor(QPalette::Button, toQColor(o.BackColor()));
            tb->setPalette(pal);
        }
        if (tb->isChecked() != o.Value()) tb->setChecked(o.Value());
    } else {
        auto* b = static_cast<QRadioButton*>(r.w);
        b->setText(displayText(o.Caption()));
        b->setShortcut(QKeySequence());
        setColors(b, QPalette::Window, o.BackColor(), QPalette::WindowText, o.ForeColor());
        b->setAutoFillBackground(true);
        if (b->isChecked() != o.Value()) b->setChecked(o.Value());
    }
}

QWidget* FrontEnd::createPictureBox(QWidget* parent) { return new PanelWidget(parent); }

void FrontEnd::applyPictureBox(CtlRec& r) {
    auto& p = static_cast<PictureBox&>(*r.ctl);
    auto* pw = static_cast<PanelWidget*>(r.w);
    setColors(pw, QPalette::Window, p.BackColor(), QPalette::WindowText, p.ForeColor());
    pw->setAutoFillBackground(true);
    if (p.BorderStyle() == 1) {
        pw->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pw->setLineWidth(1);
    } else {
        pw->setFrameStyle(QFrame::NoFrame);
    }
    const QPixmap pm = picture(p.Picture());
    const QString key = pm.isNull() ? QString() : toQ(p.Picture());
    if (key != r.pictureShown) {
        r.pictureShown = key;
        pw->setPicture(pm);
    }
    pw->setCaption(withoutAccessMarks(displayText(p.Caption())));
}

QWidget* FrontEnd::createFrame(QWidget* parent) { return new QGroupBox(parent); }

void FrontEnd::applyFrame(CtlRec& r) {
    Control& c = *r.ctl;
    auto* g = static_cast<QGroupBox*>(r.w);
    const QString title = withoutAccessMarks(displayText(c.Caption()));
    if (g->title() != title) g->setTitle(title);
    setColors(g, QPalette::Window, c.BackColor(), QPalette::WindowText, c.ForeColor());
    g->setAutoFillBackground(true);
}

QWidget* FrontEnd::createImage(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

void FrontEnd::applyImage(CtlRec& r) {
    auto& im = static_cast<Image&>(*r.ctl);
    auto* l = static_cast<QLabel*>(r.w);
    const QPixmap pm = picture(im.Picture());
    const QString key = pm.isNull() ? QString() : toQ(im.Picture());
    if (key != r.pictureShown) {
        r.pictureShown = key;
        l->setPixmap(pm);
    }
}

QWidget* FrontEnd::createLine(QWidget* parent) { return new LineWidget(parent); }

void FrontEnd::applyLine(CtlRec& r) {
    auto& l = static_cast<Line&>(*r.ctl);
    static_cast<LineWidget*>(r.w)->setLine(QPoint(toPixels(l.X1()), toPixels(l.Y1())),
                                           QPoint(toPixels(l.X2()), toPixels(l.Y2())),
                                           std::max(1, static_cast<int>(std::lround(l.BorderWidth() * scale_))),
                                           toQColor(l.BorderColor()));
}

void FrontEnd::applyMenus(FormRec& fr) {
    fr.menusDirty = false;
    const std::vector<Menu*> top = fr.form->menuBar();
    if (top.empty()) return;
    if (!fr.menuBar) {
        fr.menuBar = new QMenuBar(fr.win);
        fr.menuBar->setObjectName(QStringLiteral("menuBar"));
        fr.menuBar->setNativeMenuBar(false);
        // The menu bar keeps the desktop's colours, not the form's.
        {
            const QPalette app = QApplication::palette();
            QPalette pal = fr.menuBar->palette();
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                                 QPalette::ButtonText, QPalette::Base, QPalette::Text,
                                                 QPalette::Light})
                    pal.setColor(group, role, app.color(group, role));
            fr.menuBar->setPalette(pal);
        }
        fr.menuBar->setAutoFillBackground(true);
        fr.menuBar->installEventFilter(this);
        byWindow_[fr.menuBar] = &fr;
        dirtyForms_.insert(fr.form);
    }
    const QFont font = makeFont("MS Sans Serif", 9.75, false, scale_);
    if (fr.menuBar->font() != font) {
        fr.menuBar->setFont(font);
        dirtyForms_.insert(fr.form);
    }

    std::function<void(const std::vector<Menu*>&, QWidget*)> build = [&](const std::vector<Menu*>& menus, QWidget* host) {
        for (size_t i = 0; i < menus.size(); ++i) {
            Menu* m = menus[i];
            CtlRec* r = rec(*m);
            if (!r) r = &createControl(fr, *m);
            if (!r->action) {
                if (!m->children().empty()) {
                    r->submenu = new QMenu(host);
                    r->submenu->setFont(font);
                    r->action = r->submenu->menuAction();
                } else {
                    r->action = new QAction(host);
                    connect(r->action, &QAction::triggered, this, [this, m] {
                        forward([m] { user::chooseMenu(*m); });
                    });
                }
                r->action->setObjectName(objectNameOf(*m));
                // Before the next sibling that is already on the menu, to keep the model's order.
                QAction* before = nullptr;
                for (size_t j = i + 1; j < menus.size() && !before; ++j)
                    if (CtlRec* nr = rec(*menus[j]); nr && nr->action) before = nr->action;
                if (before) host->insertAction(before, r->action);
                else host->addAction(r->action);
            }
            const QString caption = displayText(m->Caption());
            if (caption == QStringLiteral("-")) {
                r->action->setSeparator(true);
            } else {
                QString text = caption;
                const QString sc = keyName(m->Shortcut());
                if (!sc.isEmpty()) text += QChar('\t') + sc;  // shown; the key itself goes through the model
                if (r->submenu) {
                    if (r->submenu->title() != text) r->submenu->setTitle(text);
                } else if (r->action->text() != text) {
                    r->action->setText(text);
                }
            }
            r->action->setVisible(m->Visible());
            r->action->setEnabled(m->Enabled());
            if (!r->submenu) {
                r->action->setCheckable(m->Checked());
                r->action->setChecked(m->Checked());
            }
            if (r->submenu) build(m->children(), r->submenu);
        }
    };
    build(top, fr.menuBar);
    bool any = false;
    for (Menu* m : top) any = any || m->Visible();
    if (fr.menuBar->isHidden() == any) {
        fr.menuBar->setVisible(any);
        dirtyForms_.insert(fr.form);
    }
}

void FrontEnd::applyFocus() {
    Control* c = app_.focused();
    if (!c) return;
    CtlRec* r = rec(*c);
    if (!r || !r->w) return;
    QWidget* win = r->w->window();
    if (!win->isVisible()) return;
    if (!win->isActiveWindow()) win->activateWindow();
    if (QApplication::focusWidget() != r->w) r->w->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// From the user to the model

void FrontEnd::forward(const std::function<void()>& action) {
    if (program_end::ended()) return;
    flush();  // the user acted on what the screen shows: let it show the model first
    program_end::guard(action, app_.messageFilter);
    flush();
}

void FrontEnd::syncCaretToModel(CtlRec& r) {
    if (mirroring_ || r.ctl->kind() != ControlKind::TextBox) return;
    auto& t = static_cast<TextBox&>(*r.ctl);
    int start = 0, length = 0;
    if (auto* e = qobject_cast<QLineEdit*>(r.w)) {
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            length = e->selectionLength();
        } else {
            start = e->cursorPosition();
        }
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(r.w)) {
        const QTextCursor cur = e->textCursor();
        start = editToModelPos(t.Text(), cur.selectionStart());
        length = editToModelPos(t.Text(), cur.selectionEnd()) - start;
    } else {
        return;
    }
    // The caret is where the user put it: the model keeps it for the next key.
    if (t.SelStart() != start || t.SelLength() != length) {
        mirroring_ = true;
        t.setSelStart(start);
        t.setSelLength(length);
        mirroring_ = false;
    }
}

bool FrontEnd::handleKey(FormRec* fr, Control* c, QEvent* ev) {
    auto* ke = static_cast<QKeyEvent*>(ev);
    user::KeyStroke k;
    if (!strokeOf(ke, k)) return false;
    // Keys go to the control that has the model's focus on this form.
    Control* target = app_.focused();
    Form* form = fr ? fr->form : (c ? &c->form() : nullptr);
    if (!target || (form && &target->form() != form)) target = form ? form->activeControl() : nullptr;
    if (!target) target = c;
    if (!target) return true;
    forward([this, target, k] {
        if (CtlRec* r = rec(*target)) syncCaretToModel(*r);
        user::key(*target, k);
    });
    return true;
}

bool FrontEnd::handleMouse(CtlRec& r, QEvent* ev, QObject* watched) {
    auto* me = static_cast<QMouseEvent*>(ev);
    Control& c = *r.ctl;
    const int button = buttonOf(me->button());
    const int shift = shiftOf(me->modifiers());
    QPoint pos = me->position().toPoint();
    if (auto* wd = qobject_cast<QWidget*>(watched); wd && r.w && wd != r.w) pos = wd->mapTo(r.w, pos);
    const int x = toTwips(pos.x()), y = toTwips(pos.y());
    const QEvent::Type type = ev->type();
    Control* cp = &c;

    // A double click runs DblClick alone: the first click of the pair has already run.
    auto dblClick = [this, cp] {
        forward([cp] {
            if (cp->isReachable() && cp->form().acceptsInput() && cp->DblClick) cp->DblClick();
        });
    };
    auto otherButton = [&]() -> bool {
        if (button == kMiddleButton) return true;  // no pasting of the selection by the middle button
        if (type == QEvent::MouseButtonPress) forward([=] { user::mouseDown(*cp, button, shift, x, y); });
        else if (type == QEvent::MouseButtonRelease) forward([=] { user::mouseUp(*cp, button, shift, x, y); });
        return true;
    };

    switch (c.kind()) {
        case ControlKind::CommandButton:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            // A left click is the widget's clicked signal; other buttons only press and release.
            if (button != kLeftButton) return otherButton();
            return false;
        case ControlKind::ListBox: {
            auto& list = static_cast<ListBox&>(c);
            auto* lw = static_cast<QListWidget*>(r.w);
            if (button == kMiddleButton) return true;
            if (type == QEvent::MouseButtonPress) {
                const QPoint vp = me->position().toPoint();
                const int row = lw->indexAt(vp).row();
                r.pressOnRow = row >= 0 && row < list.ListCount();
                if (r.pressOnRow) forward([cp, row, button] { user::tapRow(*static_cast<ListBox*>(cp), row, button); });
                else forward([=] {
                    user::focus(*cp);
                    user::mouseDown(*cp, button, shift, x, y);
                });
            } else if (type == QEvent::MouseButtonRelease) {
                if (!r.pressOnRow) forward([=] { user::mouseUp(*cp, button, shift, x, y); });
                r.pressOnRow = false;
            } else if (type == QEvent::MouseButtonDblClick && button == kLeftButton) {
                dblClick();
            }
            return true;
        }
        case ControlKind::TextBox:
            if (button != kLeftButton) return otherButton();
            // Qt places the caret (the model follows it); the model then runs the click.
            if (type == QEvent::MouseButtonRelease) {
                QTimer::singleShot(0, this, [this, cp] { forward([cp] { user::click(*cp); }); });
            } else if (type == QEvent::MouseButtonDblClick) {
                QTimer::singleShot(0, this, dblClick);
            }
            return false;
        case ControlKind::ComboBox:
            if (button != kLeftButton) return otherButton();
            if (type == QEvent::MouseButtonPress) forward([cp] { user::focus(*cp); });
            return false;
        default:
            // Labels, picture boxes, frames, images: the click runs on the release inside.
            if (button != kLeftButton) return otherButton();
            if (type == QEvent::MouseButtonPress) {
                r.pressed = true;
            } else if (type == QEvent::MouseButtonRelease) {
                const bool inside = r.w && r.w->rect().contains(pos);
                if (r.pressed && inside) forward([cp] { user::click(*cp); });
                r.pressed = false;
            } else if (type == QEvent::MouseButtonDblClick) {
                dblClick();
            }
            return true;
    }
}

bool FrontEnd::eventFilter(QObject* watched, QEvent* ev) {
    const QEvent::Type type = ev->type();
    const bool isKey = type == QEvent::KeyPress;
    const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseButtonDblClick;
    const bool isInput = type == QEvent::InputMethod;
    if (!isKey && !isMouse && !isInput && type != QEvent::KeyRelease) return false;
    if (mirroring_) return false;

    Control* c = nullptr;
    FormRec* fr = nullptr;
    if (auto it = byObject_.find(watched); it != byObject_.end()) {
        c = it->second;
        fr = rec(c->form());
    } else if (auto wt = byWindow_.find(watched); wt != byWindow_.end()) {
        fr = wt->second;
    } else {
        return false;
    }
    if (!fr) return false;
    if (type == QEvent::KeyRelease) return true;  // the model runs KeyUp with the press
    if (watched == fr->menuBar) return false;      // the menu bar handles its own clicks

    // A disabled form, or one below a modal form, takes no input. A tap on it leaves the
    // windows over it where they are; keys that reach it still belong to the form that has the
    // focus (the window system gave this window the keyboard, the platform would not have).
    if (!fr->form->acceptsInput()) {
        if (type == QEvent::MouseButtonPress) windowActivated(fr->win->windowHandle());
        if (!isKey) return true;
        Control* focused = app_.focused();
        FormRec* owner = focused ? rec(focused->form()) : nullptr;
        if (!owner || owner == fr || !owner->form->acceptsInput() || QApplication::activeModalWidget()) return true;
        windowActivated(fr->win->windowHandle());
        return handleKey(owner, nullptr, ev);
    }

    if (isKey) return handleKey(fr, c, ev);
    if (isInput) {
        auto* ie = static_cast<QInputMethodEvent*>(ev);
        const QString commit = ie->commitString();
        Control* target = app_.focused();
        if (!commit.isEmpty() && target && &target->form() == fr->form) {
            const std::string chars = fromQ(commit);
            forward([target, chars] { user::typeText(*target, chars); });
        }
        return true;
    }
    if (!c) return true;  // the bare form
    CtlRec* r = rec(*c);
    if (!r) return true;
    return handleMouse(*r, ev, watched);
}

QImage FrontEnd::grabScreen() const {
    QImage img(screen_.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // As they lie on the screen: the main window lowest, the others in the order they were shown.
    for (FormRec* fr : stack_) {
        if (!fr->win->isVisible()) continue;
        const QPoint at = fr->win->geometry().topLeft() - screen_.topLeft();
        fr->win->render(&p, at, QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return img;
}

}  // namespace tav::qt
