#pragma once
// A horizontal bar filled from the left by a fraction 0..1.

#include <QColor>
#include <QWidget>

namespace quorvane {

class FillBar : public QWidget {
    Q_OBJECT

  public:
    explicit FillBar(QWidget* parent = nullptr);

    // Clamped to 0..1; NaN reads as 0.
    void SetFill(double fraction);
    [[nodiscard]] double Fill() const { return fill_; }

    [[nodiscard]] QSize sizeHint() const override { return {120, 8}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double fill_ = 0.0;
};

}  // namespace quorvane
