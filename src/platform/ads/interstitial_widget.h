#pragma once
// The interstitial on screen: covers the whole host window and takes every tap until it is
// closed. Named "Advertisement, full screen"; its close control, there from the first moment,
// is named "Close advertisement" and holds the keyboard focus (Escape closes as well).
// `closeRequested` fires when the user closes it; the owner hides it. Main thread only.

#include <QImage>
#include <QString>
#include <QWidget>

class QPushButton;

namespace quorvane {

class InterstitialWidget final : public QWidget {
    Q_OBJECT

  public:
    explicit InterstitialWidget(QWidget& host);
    ~InterstitialWidget() override;

    void SetCreative(const QImage& image, const QString& caption, const QString& label);
    void ShowOverHost();
    [[nodiscard]] QPushButton* CloseButton() const { return close_; }

  signals:
    void closeRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void FitToHost();
    [[nodiscard]] QRect CreativeRect() const;

    QWidget& host_;
    QPushButton* close_;
    QImage image_;
    QString label_;
};

}  // namespace quorvane
