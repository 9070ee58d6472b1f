#pragma once
// The banner on screen: a strip docked at the bottom of its host window, as wide as the window
// and as tall as the standard banner's proportions make it. While it is shown the host's bottom
// contents margin makes room for it, so the page above stays uncovered. Named "Advertisement"
// for screen readers. Main thread only.

#include <QImage>
#include <QMargins>
#include <QString>
#include <QWidget>

#include "platform/ads/ad_format.h"

namespace quorvane {

class BannerWidget final : public QWidget {
    Q_OBJECT

  public:
    BannerWidget(AdSize size, QWidget& host);
    ~BannerWidget() override;

    void SetCreative(const QImage& image, const QString& caption, const QString& label);
    void ShowDocked();
    void HideDocked();
    [[nodiscard]] int HeightForWidth(int width) const;
    [[nodiscard]] const QString& Label() const { return label_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Dock();
    void SetReservedHeight(int height);

    QWidget& host_;
    AdSize size_;
    QImage image_;
    QString label_;
    QMargins hostMargins_;
    int reserved_ = 0;
};

}  // namespace quorvane
