#pragma once
// Lays out its widget children in their children() order, left to right and top to bottom,
// a fixed number to a row, in square cells as large as its own size allows, centred. Reordering
// the children (QWidget::raise moves a child to the end) or adding and removing one lays the grid
// out again at the next event-loop pass; Relayout does it at once.

#include <QColor>
#include <QRect>
#include <QWidget>

namespace quorvane {

class GridContainer : public QWidget {
    Q_OBJECT

  public:
    // columns must be at least 1.
    explicit GridContainer(int columns, QWidget* parent = nullptr);

    [[nodiscard]] int columns() const { return columns_; }
    // The side of one cell in pixels, as of the last layout.
    [[nodiscard]] int cellSize() const { return cellSize_; }
    // The area the cells cover, as of the last layout.
    [[nodiscard]] QRect gridRect() const { return gridRect_; }

    // Painted as a rounded panel behind the cells; an invalid colour paints nothing.
    void SetBackgroundColor(QColor color);

    void Relayout();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

  signals:
    void cellSizeChanged(int cellSize);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    [[nodiscard]] int RowCount(int childCount) const;
    void RequestLayout();

    int columns_;
    int cellSize_ = 0;
    QRect gridRect_;
    QColor background_;
    bool layoutRequested_ = false;
};

}  // namespace quorvane
