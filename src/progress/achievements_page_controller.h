#pragma once
// The achievements page: every achievement of the registry as a row, rebuilt each time the
// page is shown (an open page does not refresh by itself), with a short burst of fireworks on
// every visit, and a one-time intro panel. The page flow places it among its pages and wires
// the "Back" button through BackRequested. The registry and the loop must outlive the page.
// Main thread only.

#include <QWidget>

#include "platform/routine.h"

class QPushButton;
class QScrollArea;

namespace quorvane {

class AchievementManager;
class AchievementUI;
class FireworksEffect;
class FrameLoop;

class AchievementsPageController : public QWidget {
    Q_OBJECT

  public:
    static constexpr double kFireworksSeconds = 1.0;

    AchievementsPageController(const AchievementManager& registry, FrameLoop& loop,
                               QWidget* parent = nullptr);

    // Logs "New wizard to be shown" and shows the intro panel.
    void ShowIntro();
    void DismissIntro();

    [[nodiscard]] QWidget& contentHolder() const { return *contentHolder_; }
    [[nodiscard]] QWidget& intro() const { return *intro_; }
    [[nodiscard]] QWidget& explosion() const;
    [[nodiscard]] QPushButton& BackButton() const { return *back_; }
    [[nodiscard]] QList<AchievementUI*> Rows() const;

  signals:
    void BackRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Rebuild();
    Routine Fireworks();
    [[nodiscard]] QWidget* BuildIntro();

    const AchievementManager& registry_;
    FrameLoop& loop_;
    QScrollArea* scroll_;
    QWidget* contentHolder_;
    QPushButton* back_;
    FireworksEffect* explosion_;
    QWidget* intro_;
};

}  // namespace quorvane
