#include "qt/widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace tav::qt {

void FormWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (onClose) onClose();
}

bool MinimiseWatch::eventFilter(QObject* watched, QEvent* e) {
    if (!onMinimised) return false;
    if (e->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && (w->windowState() & Qt::WindowMinimized)) onMinimised(w);
    } else if (e->type() == QEvent::Expose && watched->isWindowType()) {
        // A window the program shows was taken off the screen without a state of its own (a
        // window manager's "show the desktop").
        auto* win = static_cast<QWindow*>(watched);
        if (!win->isExposed() && win->isVisible() && !win->parent()) onMinimised(nullptr);
    }
    return false;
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

// Every row is as wide as the list shows it (a list without wrapping stretches its rows to its
// width anyway): no text need be laid out to size a row.
QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    int width = option.rect.width();
    if (auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) width = view->viewport()->width();
    return QSize(std::max(1, width), rowHeight);
}

RowHeightDelegate::RowHeightDelegate(QObject* parent) : QStyledItemDelegate(parent) {
    if (auto* view = qobject_cast<QAbstractItemView*>(parent); view && view->model()) {
        QAbstractItemModel* model = view->model();
        auto emptied = [this, model] {
            if (model->rowCount() == 0) forgetFit();
        };
        connect(model, &QAbstractItemModel::rowsRemoved, this, emptied);
        connect(model, &QAbstractItemModel::modelReset, this, emptied);
    }
}

void RowHeightDelegate::forgetFit() const {
    fitRoom_ = -1;
    widths_.clear();
    widest_ = 0;
}

QFont RowHeightDelegate::fittingFont(const QFont& font, const QString& text, int room) {
    auto width = [&text](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text); };
    if (room <= 0 || width(font) <= room) return font;
    // A smaller size, as narrow as needed but no narrower than three quarters, down to the
    // smallest readable size; there, as narrow as the text needs.
    QFont f = font;
    const int top = font.pixelSize();
    for (int px = top; px >= kMinPixelSize || px == top; --px) {
        f.setPixelSize(px);
        f.setStretch(100);
        const int w = width(f);
        const int stretch = std::max(1, 100 * room / std::max(1, w));
        if (stretch >= 75 || px <= kMinPixelSize) {
            for (int st = std::min(100, stretch + 1); st >= 1; --st) {
                f.setStretch(st);
                if (width(f) <= room) return f;
            }
            return f;
        }
    }
    return f;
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
    if (!option->widget) return;
    // The room the style leaves for the text: the row less its margins on both sides.
    const int margin = option->widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    const int room = option->rect.width() - 2 * margin;
    if (room != fitRoom_ || option->font != fitFont_) {
        forgetFit();
        fitFont_ = option->font;
        fitRoom_ = room;
        fitFixed_ = QFontInfo(option->font).fixedPitch();
        rowFont_ = option->font;
    }
    if (fitFixed_ || room <= 0) return;
    if (!option->text.isEmpty()) {
        // Each text is measured once, as long as the list's font and room stay.
        auto it = widths_.constFind(option->text);
        if (it == widths_.constEnd()) {
            if (widths_.size() > 4096) widths_.clear();
            it = widths_.insert(option->text, QFontMetrics(fitFont_).horizontalAdvance(option->text));
        }
        if (*it > widest_) {
            widest_ = *it;
            if (widest_ > room) {
                rowFont_ = fittingFont(fitFont_, option->text, room - 1);  // a pixel spare for rounding
                // The rows drawn before this one in the larger font are drawn again.
                if (auto* view = qobject_cast<const QAbstractItemView*>(option->widget))
                    view->viewport()->update();
            }
        }
    }
    option->font = rowFont_;
}

// The row as the style draws it without its text (background, selection, focus), then the text
// in the style's colours and margins, laid out once (the style lays a text out three times).
void RowHeightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* w = opt.widget;
    const QStyle* style = w ? w->style() : QApplication::style();
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    if (text.isEmpty()) return;
    QPalette::ColorGroup cg = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active)) cg = QPalette::Inactive;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(cg, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, int(QStyle::visualAlignment(opt.direction, opt.displayAlignment)) | Qt::TextSingleLine, text);
    painter->restore();
}

}  // namespace tav::qt
