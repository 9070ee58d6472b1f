#pragma once
// The application window: the scene of pages ("LoadingPage", "TitlePage", "OptionsPage",
// "GameBoardPage", "HelpPage", "AchievementsPage", "StatisticsPage", each from its own design
// file) stacked in one place, the banner slot docked at the bottom, the achievement pop-up
// stack over whatever page is shown, and the navigator ("NavigationManager"), which runs the
// start-up sequence when the window is first shown.
//
// The window owns its pages and their controllers; the services it is given must outlive it.
// It remembers its size and position in the settings store. Main thread only.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "play/game_board_controller.h"
#include "shell/statistics_page_controller.h"

namespace quorvane {

class AdvertControl;
class ConsentControl;
class FrameLoop;
class Game;
class GameElement;
class GameRecorder;
class Navigator;
class NewWizard;
class ResumeStore;
class SettingsStore;
class Tracker;

struct WindowServices {
    SettingsStore& settings;
    FrameLoop& loop;
    Tracker& tracker;
    AdvertControl& ads;
    NewWizard& wizard;
    std::function<std::unique_ptr<ConsentControl>()> makeLegal;
    GameBoardController::StatsHook stats;
    StatisticsPageController::TotalsLookup statisticsTotals;
};

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr const char* KEY_WINDOW_GEOMETRY = "window_geometry";

    explicit MainWindow(WindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    [[nodiscard]] Navigator& navigator() const { return *navigator_; }
    [[nodiscard]] Game& game() const;
    [[nodiscard]] GameElement& gameElement() const { return *gameElement_; }
    // Where the banner advert docks, and the container of the achievement pop-ups.
    [[nodiscard]] QWidget& bannerSlot() const { return *bannerSlot_; }
    [[nodiscard]] QWidget& achievementStack() const { return *achievementStack_; }
    [[nodiscard]] QWidget& page(const char* name) const;

    // Puts the achievements list widget on its page; `showIntro` is the page's intro.
    void SetAchievementsContent(QWidget* content, std::function<void()> showIntro);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildScene();
    void BuildControllers();
    void RestoreGeometry();
    void SaveGeometry();
    void PlaceAchievementStack();

    WindowServices services_;
    std::unique_ptr<ResumeStore> resume_;
    QWidget* pages_ = nullptr;
    QWidget* bannerSlot_ = nullptr;
    QWidget* achievementStack_ = nullptr;
    GameElement* gameElement_ = nullptr;
    Navigator* navigator_ = nullptr;
    std::unique_ptr<GameRecorder> recorder_;
    std::function<void()> showAchievementsIntro_;
    bool started_ = false;
    bool geometryRestored_ = false;
};

}  // namespace quorvane
