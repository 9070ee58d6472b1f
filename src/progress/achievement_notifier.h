#pragma once
// The layer of achievement pop-ups: a see-through widget laid over its parent (it follows the
// parent's size and lets every tap through). Each announcement of the registry becomes a
// pop-up in the stack at the top right; beyond the registry's NumberOnScreen the pop-ups wait
// in the backlog, oldest first, and each pop-up that leaves pulls in the next. An unlock that
// comes on screen at once sets off the fireworks for 1.5 s.
//
// The registry and the loop must outlive the notifier. Main thread only.

#include <QWidget>
#include <vector>

#include "platform/routine.h"

namespace quorvane {

class AchievementManager;
class AchievementPopup;
class FireworksEffect;
class FrameLoop;

class AchievementNotifier : public QWidget {
    Q_OBJECT

  public:
    static constexpr double kFireworksSeconds = 1.5;

    AchievementNotifier(AchievementManager& registry, FrameLoop& loop, QWidget* parent = nullptr);

    void ScheduleAchievementDisplay(int Index);
    void CheckBackLog();
    [[nodiscard]] QWidget& GetCurrentStack() const { return *StackLocation_; }

    [[nodiscard]] const std::vector<AchievementPopup*>& BackLog() const { return BackLog_; }
    // The pop-ups on screen, top first.
    [[nodiscard]] std::vector<AchievementPopup*> OnScreen() const;
    [[nodiscard]] QWidget& explosion() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    [[nodiscard]] AchievementPopup* AchievementTemplate();
    void PlaceInStack(AchievementPopup& popup);
    void FollowParent();
    Routine Fireworks();

    AchievementManager& AM;
    FrameLoop& loop_;
    QWidget* StackLocation_;
    FireworksEffect* explosion_;
    std::vector<AchievementPopup*> BackLog_;
};

}  // namespace quorvane
