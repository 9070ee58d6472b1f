/*
 * Places child widgets by index in cells of a whole-pixel size computed from the widget's current
 * size, without a QLayout. Added, removed or restacked children lead to RequestLayout, which posts
 * a LayoutRequest that event() answers with Relayout; a resize calls Relayout directly. Relayout
 * stores the cell size and the covered rectangle, from which paintEvent draws the background
 * panel.
 */
#include "play/grid_container.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QPainter>
#include <algorithm>

namespace quorvane {
namespace {

constexpr int kPreferredCellSize = 48;

[[nodiscard]] QList<QWidget*> ChildWidgets(const QWidget& parent) {
    return parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

// Clamping to 1 keeps the divisions by columns_ in the layout methods defined.
GridContainer::GridContainer(int columns, QWidget* parent)
    : QWidget(parent), columns_(std::max(1, columns)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GridContainer::SetBackgroundColor(QColor color) {
    background_ = color;
    update();
}

// Rounds up: with 8 columns, 17 children give (17 + 7) / 8 = 3 rows. No children still give 1,
// because Relayout divides by the result.
int GridContainer::RowCount(int childCount) const {
    return std::max(1, (childCount + columns_ - 1) / columns_);
}

void GridContainer::Relayout() {
    layoutRequested_ = false;
    const QList<QWidget*> children = ChildWidgets(*this);
    const int rows = RowCount(static_cast<int>(children.size()));
    // The tighter side decides: 8 columns and 8 rows in 403 x 420 pixels give min(50, 52) = 50,
    // and the spare 3 x 20 pixels put the origin at (1, 10).
    const int cell = std::max(0, std::min(width() / columns_, height() / rows));
    // Whole pixels per cell, so that neighbouring squares meet without seams.
    const QPoint origin((width() - cell * columns_) / 2, (height() - cell * rows) / 2);
    for (int i = 0; i < children.size(); ++i) {
        const QPoint cellOrigin(origin.x() + (i % columns_) * cell,
                                origin.y() + (i / columns_) * cell);
        children[i]->setGeometry(QRect(cellOrigin, QSize(cell, cell)));
    }
    gridRect_ = QRect(origin, QSize(cell * columns_, cell * rows));
    update();
    if (cell != cellSize_) {
        cellSize_ = cell;
        emit cellSizeChanged(cell);
    }
}

QSize GridContainer::sizeHint() const {
    const int side = kPreferredCellSize * columns_;
    return {side, kPreferredCellSize * RowCount(static_cast<int>(ChildWidgets(*this).size()))};
}

// Divides before multiplying, as Relayout does: a width of 403 with 8 columns and 8 rows asks for
// 50 * 8 = 400.
int GridContainer::heightForWidth(int width) const {
    return width / columns_ * RowCount(static_cast<int>(ChildWidgets(*this).size()));
}

void GridContainer::RequestLayout() {
    // The flag stays set until Relayout runs, so a burst of added children posts one event.
    if (!layoutRequested_) {
        layoutRequested_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

bool GridContainer::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded: {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) {
                // Qt reports a stacking change to the raised child, not to its parent, hence the
                // filter.
                child->installEventFilter(this);
                RequestLayout();
            }
            break;
        }
        case QEvent::ChildRemoved:
            // A dying widget no longer reports itself as one here, so any removal counts.
            RequestLayout();
            break;
        case QEvent::LayoutRequest:
            Relayout();
            return true;
        default:
            break;
    }
    return QWidget::event(event);
}

bool GridContainer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ZOrderChange && watched->parent() == this) {
        RequestLayout();
    }
    return QWidget::eventFilter(watched, event);
}

void GridContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void GridContainer::paintEvent(QPaintEvent* /*event*/) {
    if (!background_.isValid() || gridRect_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background_);
    const qreal radius = cellSize_ * 0.18;
    painter.drawRoundedRect(QRectF(gridRect_), radius, radius);
}

}  // namespace quorvane
