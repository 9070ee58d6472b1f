#pragma once
// The celebration effect: bursts of sparks drawn over its parent while shown, animated on the
// frame loop's game time. It lets every tap through. The loop must outlive it.

#include <QWidget>

#include "platform/event.h"

namespace quorvane {

class FrameLoop;

class FireworksEffect : public QWidget {
    Q_OBJECT

  public:
    explicit FireworksEffect(FrameLoop& loop, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    FrameLoop& loop_;
    double shownAt_ = 0.0;
};

}  // namespace quorvane
