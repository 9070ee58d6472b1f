#pragma once
// One achievement pop-up: title, icon (with an optional lock laid over it), progress text and
// bar, or, for a locked spoiler achievement, only a cover with the spoiler text. Its leave
// routine waits the registry's DisplayTime, shrinks the pop-up away ("ScaleDown", 0.1 s of
// game time), pulls the next queued pop-up in through its notifier and removes itself.
// The registry and the loop must outlive the pop-up. Main thread only.

#include <QFrame>
#include <QPixmap>

#include "platform/routine.h"
#include "progress/achievement_infromation.h"
#include "progress/achievement_state.h"

class QLabel;

namespace quorvane {

class AchievementManager;
class AchievementNotifier;
class FillBar;
class FrameLoop;

class AchievementPopup : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kIconSize = 56;
    static constexpr double kScaleDownSeconds = 0.1;

    AchievementPopup(const AchievementManager& registry, FrameLoop& loop,
                     QWidget* parent = nullptr);

    void Set(const AchievementInfromation& Information, const AchievementState& State);
    // Starts the leave routine; the pop-up removes itself at its end.
    void StartDeathTimer();
    // Fires a named animation of the pop-up; "ScaleDown" is the one it has.
    void SetTrigger(const QString& trigger);

    AchievementNotifier* AS = nullptr;

    [[nodiscard]] QLabel& Title() const { return *title_; }
    [[nodiscard]] QLabel& Percent() const { return *percent_; }
    [[nodiscard]] QLabel& Icon() const { return *icon_; }
    [[nodiscard]] QLabel& OverlayIcon() const { return *overlayIcon_; }
    [[nodiscard]] FillBar& ProgressBar() const { return *progressBar_; }
    [[nodiscard]] QFrame& SpoilerOverlay() const { return *spoilerOverlay_; }
    [[nodiscard]] QLabel& SpoilerText() const { return *spoilerText_; }
    // The resource paths last drawn; empty when none.
    [[nodiscard]] const QString& IconPath() const { return iconPath_; }
    [[nodiscard]] const QString& OverlayIconPath() const { return overlayIconPath_; }
    // 1 until "ScaleDown" fires, then down to 0 over kScaleDownSeconds.
    [[nodiscard]] double Scale() const { return scale_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Routine Wait();
    Routine ScaleDown();
    void SetIcon(QLabel& label, QString& shownPath, const QString& path);

    const AchievementManager& registry_;
    FrameLoop& loop_;
    QWidget* content_;
    QLabel* title_;
    QLabel* percent_;
    QLabel* icon_;
    QLabel* overlayIcon_;
    FillBar* progressBar_;
    QFrame* spoilerOverlay_;
    QLabel* spoilerText_;
    QString iconPath_;
    QString overlayIconPath_;
    double scale_ = 1.0;
    int fullHeight_ = 0;
    QPixmap snapshot_;
};

}  // namespace quorvane
