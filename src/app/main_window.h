#pragma once
// The application window: the scene of pages ("LoadingPage", "TitlePage", "OptionsPage",
// "GameBoardPage", "HelpPage", "AchievementsPage", "StatisticsPage", each from its own design
// file) stacked in one place (the banner advert docks at the bottom edge), the achievement pop-ups
// over whatever page is shown, and the navigator ("NavigationManager"), which runs the
// start-up sequence when the window is first shown.
//
// The window owns its pages and their controllers; the services it is given must outlive it.
// It remembers its size and position in the settings store. Main thread only.

#include <QMainWindow>
#include <functional>
#include <memory>

namespace quorvane {

class AchievementsPageController;
class AdvertControl;
class AppServices;
class ConsentControl;
class FrameLoop;
class Game;
class GameElement;
class GameRecorder;
class HintController;
class Navigator;
class OnlinePage;
class NewWizard;
class ResumeStore;
class SettingsStore;
class Tracker;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr const char* KEY_WINDOW_GEOMETRY = "window_geometry";

    using ConsentFactory = std::function<std::unique_ptr<ConsentControl>()>;

    // The advert controller and the consent handlers it makes stand in for outside packages.
    MainWindow(AppServices& services, AdvertControl& ads, ConsentFactory makeLegal,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    [[nodiscard]] Navigator& navigator() const { return *navigator_; }
    [[nodiscard]] Game& game() const;
    [[nodiscard]] GameElement& gameElement() const { return *gameElement_; }
    [[nodiscard]] HintController& hint() const { return *hint_; }
    [[nodiscard]] QWidget& page(const char* name) const;
    [[nodiscard]] AchievementsPageController& achievementsPage() const {
        return *achievementsPage_;
    }
    // The online area, laid over the pages when shown.
    [[nodiscard]] OnlinePage& onlinePage() const { return *online_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildScene();
    void BuildControllers();
    void RestoreGeometry();
    void SaveGeometry();
    void BuildAchievements();

    AppServices& services_;
    AdvertControl& ads_;
    ConsentFactory makeLegal_;
    std::unique_ptr<ResumeStore> resume_;
    QWidget* pages_ = nullptr;
    AchievementsPageController* achievementsPage_ = nullptr;
    GameElement* gameElement_ = nullptr;
    Navigator* navigator_ = nullptr;
    OnlinePage* online_ = nullptr;
    std::unique_ptr<GameRecorder> recorder_;
    std::unique_ptr<HintController> hint_;
    bool started_ = false;
    bool geometryRestored_ = false;
};

}  // namespace quorvane
