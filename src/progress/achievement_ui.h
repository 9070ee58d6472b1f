#pragma once
// One row of the achievements page: icon, title, description, progress text and bar. A row
// shows every achievement as it is, spoilers included. The registry must outlive the row.

#include <QFrame>

#include "progress/achievement_infromation.h"
#include "progress/achievement_state.h"

class QLabel;

namespace quorvane {

class AchievementManager;
class FillBar;

class AchievementUI : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kIconSize = 48;

    explicit AchievementUI(const AchievementManager& registry, QWidget* parent = nullptr);

    void Set(const AchievementInfromation& info, const AchievementState& state);

    [[nodiscard]] QLabel& Title() const { return *title_; }
    [[nodiscard]] QLabel& Description() const { return *description_; }
    [[nodiscard]] QLabel& ProgressText() const { return *progressText_; }
    [[nodiscard]] QLabel& Icon() const { return *icon_; }
    [[nodiscard]] FillBar& ProgressBar() const { return *progressBar_; }
    [[nodiscard]] const QString& IconPath() const { return iconPath_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const AchievementManager& registry_;
    QLabel* title_;
    QLabel* description_;
    QLabel* progressText_;
    QLabel* icon_;
    FillBar* progressBar_;
    QString iconPath_;
};

}  // namespace quorvane
