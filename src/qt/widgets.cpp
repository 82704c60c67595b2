#include "qt/widgets.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstdlib>

namespace tav::qt {

void FormWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (onClose) onClose();
}

QString captionHtml(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar ch = caption[i];
        if (ch == QChar('&') && i + 1 < caption.size()) {
            QChar next = caption[++i];
            if (next == QChar('&')) {
                out += QStringLiteral("&amp;");
            } else {
                out += QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
            }
            continue;
        }
        if (ch == QChar('\n')) out += QStringLiteral("<br>");
        else if (ch == QChar(' ') && (i == 0 || caption[i - 1] == QChar(' '))) out += QStringLiteral("&nbsp;");
        else out += QString(ch).toHtmlEscaped();
    }
    return out;
}

TouchButton::TouchButton(QWidget* parent) : QPushButton(parent), label_(new QLabel(this)) {
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFocusPolicy(Qt::NoFocus);
}

void TouchButton::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    label_->setText(captionHtml(caption));
    label_->setVisible(!caption.isEmpty());
}

void TouchButton::setPicture(const QPixmap& p) {
    picture_ = p;
    layoutCaption();
    update();
}

void TouchButton::layoutCaption() {
    QRect r = rect().adjusted(3, 3, -3, -3);
    if (!picture_.isNull()) {
        const int h = label_->sizeHint().height();
        label_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        r.setTop(std::max(r.top(), r.bottom() - h));
    } else {
        label_->setAlignment(Qt::AlignCenter);
    }
    label_->setGeometry(r);
}

void TouchButton::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    layoutCaption();
}

void TouchButton::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e);
    if (picture_.isNull()) return;
    QPainter p(this);
    QPixmap pm = picture_;
    if (pm.width() > width() - 4 || pm.height() > height() - 4)
        pm = pm.scaled(size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int shift = isDown() ? 1 : 0;
    int top = (height() - pm.height()) / 2;
    if (!caption_.isEmpty()) top = std::max(2, (height() - label_->sizeHint().height() - pm.height()) / 2);
    p.drawPixmap((width() - pm.width()) / 2 + shift, top + shift, pm);
}

void PanelWidget::setPicture(const QPixmap& p) {
    picture_ = p;
    update();
}

void PanelWidget::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    update();
}

void PanelWidget::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawPixmap(contentsRect().topLeft(), picture_);
    } else if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, caption_);
    }
}

LineWidget::LineWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineWidget::setLine(QPoint a, QPoint b, int width, const QColor& color) {
    width_ = std::max(1, width);
    color_ = color;
    const int pad = (width_ + 1) / 2;
    QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad + 1, pad + 1);
    a_ = a - box.topLeft();
    b_ = b - box.topLeft();
    if (geometry() != box) setGeometry(box);
    update();
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(color_);
    pen.setWidth(width_);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(a_, b_);
}

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(rowHeight);
    return s;
}

int RowHeightDelegate::readablePixelSize(int fontPixelSize) {
    return std::max(kMinPixelSize, (fontPixelSize * 3 + 3) / 4);
}

int RowHeightDelegate::rowHeightFor(int modelPx, int viewportPx, int rows) {
    modelPx = std::max(1, modelPx);
    if (rows <= 0 || viewportPx <= 0) return modelPx;
    // Whole rows shown: viewportPx / h == rows, for h in (viewportPx / (rows + 1), viewportPx / rows].
    const int lo = viewportPx / (rows + 1) + 1, hi = viewportPx / rows;
    return lo <= hi ? std::clamp(modelPx, lo, hi) : modelPx;
}

void RowHeightDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Trailing blanks draw nothing: the row is fitted by what it shows.
    qsizetype end = option->text.size();
    while (end > 0 && option->text[end - 1] == QChar(' ')) --end;
    option->text.truncate(end);
    if (option->text.isEmpty() || !option->widget || QFontInfo(option->font).fixedPitch()) return;
    // The room the style leaves for the text: the row less its margins on both sides.
    const int margin = option->widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    const int room = option->rect.width() - 2 * margin;
    int px = option->font.pixelSize();
    const int floor = readablePixelSize(px);
    if (room <= 0 || px <= floor) return;
    QFont f = option->font;
    while (px > floor && QFontMetrics(f).horizontalAdvance(option->text) > room) f.setPixelSize(--px);
    option->font = f;
}

}  // namespace tav::qt
