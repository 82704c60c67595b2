#pragma once
// The few widgets the mirror needs beyond Qt's own: the form's window, a command button whose
// caption wraps as the platform's does, a picture panel, a painted line, a list whose rows are
// as tall as the model counts them.

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

namespace tav::qt {

// A form's top-level window. The title-bar close box asks the model (onClose) instead of
// closing: the model hides the form when it agrees.
class FormWindow : public QWidget {
public:
    explicit FormWindow(QWidget* parent = nullptr) : QWidget(parent) {}
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* e) override;
};

// Watches every top-level window of the program (installed on the application) and tells when
// the window system minimised one or took it off the screen: a title-bar button, a key of the
// window manager, another program's request (the window is nullptr when only its window-system
// window is known).
class MinimiseWatch : public QObject {
public:
    explicit MinimiseWatch(QObject* parent = nullptr) : QObject(parent) {}
    std::function<void(QWidget*)> onMinimised;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A command button with a word-wrapped caption ("&" marks the access key, underlined) and an
// optional picture centred above it.
class TouchButton : public QPushButton {
public:
    explicit TouchButton(QWidget* parent = nullptr);
    // Caption in the platform's form ("&Clear"); empty clears it.
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    void setPicture(const QPixmap& p);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void layoutCaption();
    QLabel* label_;
    QString caption_;
    QPixmap picture_;
};

// A picture box: a panel with an optional picture at its top-left corner.
class PanelWidget : public QFrame {
public:
    explicit PanelWidget(QWidget* parent = nullptr) : QFrame(parent) {}
    void setPicture(const QPixmap& p);
    // Drawn centred when there is no picture (a panel used as a button).
    void setCaption(const QString& c);
    const QString& caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap picture_;
    QString caption_;
};

// A line between two points of its parent, painted in its colour and width.
class LineWidget : public QWidget {
public:
    explicit LineWidget(QWidget* parent = nullptr);
    // Points in the parent's pixels.
    void setLine(QPoint a, QPoint b, int width, const QColor& color);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPoint a_, b_;  // in this widget's coordinates
    int width_ = 1;
    QColor color_;
};

// Rows of a list all as tall as the model counts them, and all drawn in one font. When a row
// of a proportional font is too long for the list, every row is drawn in the font that fits
// the longest row seen since the list was last emptied (the blanks that pad a row count for
// nothing): first a smaller size and a narrower cut, down to kMinPixelSize and three quarters
// of the width, then narrower still, so that no row is cut. A fixed-width font keeps its
// columns and is cut at the edge, as the platform's lists cut it.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    // parent: the list, whose emptying lets the rows grow back to the list's own font.
    explicit RowHeightDelegate(QObject* parent = nullptr);
    int rowHeight = 16;
    // The smallest pixel size a row is drawn in.
    static constexpr int kMinPixelSize = 11;
    // The font of font that fits text in room pixels (font itself when it fits).
    static QFont fittingFont(const QFont& font, const QString& text, int room);
    // A row height near the model's (modelPx) with which a viewport of viewportPx shows exactly
    // the model's count of whole rows, so that the list scrolls as far as the model does.
    static int rowHeightFor(int modelPx, int viewportPx, int rows);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void forgetFit() const;
    // The width of each text in the list's font, measured once.
    mutable QHash<QString, int> widths_;
    mutable QFont fitFont_;       // the list's font
    mutable int fitRoom_ = -1;    // the room for a row's text
    mutable bool fitFixed_ = false;
    mutable int widest_ = 0;      // the widest text seen, in the list's font
    mutable QFont rowFont_;       // the font every row is drawn in
};

// "&Clear" as rich text with the access key underlined ("&&" is one "&").
QString captionHtml(const QString& caption);

}  // namespace tav::qt
