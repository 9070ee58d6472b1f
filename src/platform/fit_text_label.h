#pragma once
// A text element with automatic font sizing: while autoSize is on, the font takes the largest
// point size between minPointSize and maxPointSize at which the text fits the label's width;
// while it is off, the label keeps the size last given with SetPointSize. Main thread only.

#include <QLabel>

namespace quorvane {

class FitTextLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE SetAutoSize)
    Q_PROPERTY(double minPointSize READ minPointSize WRITE SetMinPointSize)
    Q_PROPERTY(double maxPointSize READ maxPointSize WRITE SetMaxPointSize)

  public:
    explicit FitTextLabel(QWidget* parent = nullptr);

    [[nodiscard]] bool autoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    [[nodiscard]] double minPointSize() const { return minPointSize_; }
    void SetMinPointSize(double size);
    [[nodiscard]] double maxPointSize() const { return maxPointSize_; }
    void SetMaxPointSize(double size);

    [[nodiscard]] double pointSize() const { return font().pointSizeF(); }
    void SetPointSize(double size);
    void SetText(const QString& text);

    [[nodiscard]] QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Fit();
    [[nodiscard]] double FittingSize() const;

    bool autoSize_ = true;
    double minPointSize_ = 8.0;
    double maxPointSize_ = 22.0;
};

}  // namespace quorvane
