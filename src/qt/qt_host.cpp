#include "qt/qt_host.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <exception>
#include <vector>

#include "qt/front_end.h"
#include "qt/qt_text.h"

namespace tav::qt {

namespace {

// Large, touch-friendly buttons and text in every box; a message box's title stands inside it
// as its heading, for a station without a window manager shows no title bar.
const char* kTouchStyle =
    "QPushButton { min-width: 120px; min-height: 60px; font-size: 20px; font-weight: bold; }"
    "QLabel { font-size: 20px; }"
    "QLabel#qt_msgbox_label { font-size: 24px; font-weight: bold; padding-right: 16px; }"
    "QLabel#qt_msgbox_informativelabel { padding-right: 16px; }"
    "QLineEdit { font-size: 22px; min-height: 44px; min-width: 360px; }";

// A message box with its title in the title bar and as its heading, the text below it. A box
// the program gave no title has the program's name in the title bar and no heading.
void prepareBox(QMessageBox& box, const QString& title, const QString& text, bool heading = true) {
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    QString css = QString::fromLatin1(kTouchStyle);
    if (heading) {
        box.setText(title);
        box.setInformativeText(text);
    } else {
        box.setText(text);
        css += QStringLiteral("QLabel#qt_msgbox_label { font-size: 20px; font-weight: normal; }");
    }
    box.setStyleSheet(css);
}

void showError(const QString& text) {
    QMessageBox box(QApplication::activeWindow());
    prepareBox(box, QStringLiteral("UNEXPECTED ERROR"), text);
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

}  // namespace

namespace program_end {

namespace {
bool g_ended = false;
}

bool ended() { return g_ended; }

void endNow() {
    g_ended = true;
    // Makes every event loop of the thread return, nested ones included. With no loop running
    // there is nothing to stop (and an exit then would make the next loop return at once).
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void throwIfEnded() {
    if (g_ended) throw forms::ProgramEnded();
}

bool guard(const std::function<void()>& action, const std::function<std::string(const std::string&)>& describe) {
    if (g_ended) return false;
    try {
        action();
    } catch (const forms::ProgramEnded&) {
        endNow();
    } catch (const std::exception& e) {
        showError(QString::fromStdString(describe ? describe(e.what()) : std::string(e.what())));
        endNow();
    } catch (...) {
        showError(QStringLiteral("An unknown error ended the program."));
        endNow();
    }
    return !g_ended;
}

void reset() { g_ended = false; }

}  // namespace program_end

namespace {

QString titleText(const forms::Text& t) {
    return t.empty() ? QString::fromLatin1(QtHost::kDefaultTitle) : displayText(t);
}

}  // namespace

QWidget* QtHost::parentWidget() const {
    return fe_ ? fe_->dialogParent() : QApplication::activeWindow();
}

forms::Answer QtHost::messageBox(const forms::MessageRequest& request) {
    using forms::Answer;
    using forms::Buttons;
    program_end::throwIfEnded();
    if (fe_) fe_->flush();

    QMessageBox box(parentWidget());
    prepareBox(box, titleText(request.title), displayText(request.text), !request.title.empty());
    switch (request.icon) {
        case forms::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case forms::Icon::Question: box.setIcon(QMessageBox::Question); break;
        case forms::Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case forms::Icon::Information: box.setIcon(QMessageBox::Information); break;
        case forms::Icon::None: break;
    }

    std::vector<Answer> answers;
    switch (request.buttons) {
        case Buttons::OK: answers = {Answer::OK}; break;
        case Buttons::OKCancel: answers = {Answer::OK, Answer::Cancel}; break;
        case Buttons::AbortRetryIgnore: answers = {Answer::Abort, Answer::Retry, Answer::Ignore}; break;
        case Buttons::YesNoCancel: answers = {Answer::Yes, Answer::No, Answer::Cancel}; break;
        case Buttons::YesNo: answers = {Answer::Yes, Answer::No}; break;
        case Buttons::RetryCancel: answers = {Answer::Retry, Answer::Cancel}; break;
    }
    std::vector<std::pair<QAbstractButton*, Answer>> buttons;
    QAbstractButton* escape = nullptr;
    for (Answer a : answers) {
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (a == Answer::Cancel) role = QMessageBox::RejectRole;
        else if (a == Answer::No || a == Answer::Abort || a == Answer::Ignore) role = QMessageBox::NoRole;
        else if (a == Answer::Yes) role = QMessageBox::YesRole;
        QPushButton* b = box.addButton(QString::fromLatin1(forms::answerName(a)), role);
        buttons.emplace_back(b, a);
        if (a == Answer::Cancel) escape = b;
    }
    // The preselected button (the first unless the program names another); Escape answers
    // Cancel, or OK in a box with OK only.
    const size_t preselected =
        request.defaultButton >= 1 && size_t(request.defaultButton) <= buttons.size() ? size_t(request.defaultButton - 1) : 0;
    box.setDefaultButton(static_cast<QPushButton*>(buttons[preselected].first));
    if (!escape && answers.size() == 1) escape = buttons.front().first;
    if (escape) box.setEscapeButton(escape);

    box.exec();
    program_end::throwIfEnded();
    if (fe_) fe_->keepWindowOrder();
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [b, a] : buttons)
        if (b == clicked) return a;
    return escape ? (escape == buttons.front().first ? answers.front() : Answer::Cancel)
                  : answers.front();
}

std::optional<forms::Text> QtHost::inputBox(const forms::Text& prompt, const forms::Text& title,
                                            const forms::Text& defaultText) {
    program_end::throwIfEnded();
    if (fe_) fe_->flush();
    QInputDialog dlg(parentWidget());
    dlg.setWindowTitle(titleText(title));
    dlg.setLabelText(displayText(prompt));
    dlg.setTextValue(toQ(defaultText));
    dlg.setStyleSheet(QString::fromLatin1(kTouchStyle));
    const int result = dlg.exec();
    program_end::throwIfEnded();
    if (fe_) fe_->keepWindowOrder();
    if (result != QDialog::Accepted) return std::nullopt;
    return fromQ(dlg.textValue());
}

void QtHost::runModal(forms::Form& form) {
    program_end::throwIfEnded();
    if (fe_) fe_->flush();
    // The model hides the form from one of its handlers, which run from events of this loop.
    while (form.Visible() && !program_end::ended())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (fe_) fe_->flush();
    program_end::throwIfEnded();
}

void QtHost::pumpEvents() {
    program_end::throwIfEnded();
    if (fe_) fe_->flush();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The callers loop on the clock: give the machine a breath between rounds.
    QThread::msleep(2);
    program_end::throwIfEnded();
}

void QtHost::repaint() {
    program_end::throwIfEnded();
    if (fe_) fe_->paintNow();
}

}  // namespace tav::qt
