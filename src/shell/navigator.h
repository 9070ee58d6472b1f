#pragma once
// The page flow of the application. The scene holds its pages ("LoadingPage", "TitlePage",
// "OptionsPage", "GameBoardPage", "HelpPage", "AchievementsPage", "StatisticsPage"), which are
// shown and hidden, never created or destroyed. StartAsync() runs the staged start-up on the
// frame loop: loading page, consent, adverts, title page. After that every page change goes
// through one operation below, which first switches the banner advert and last reports the
// change to analytics.
//
// The navigator is the scene's element "NavigationManager" (a child of the scene root, which
// owns it). Operations that need a page fail with SceneLookupError while the pages have not
// been found, i.e. before StartAsync(). The services must outlive the navigator. Main thread.

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "ai/difficulty.h"
#include "platform/routine.h"
#include "play/saved_game.h"

class QWidget;

namespace quorvane {

class AdvertControl;
class ConsentControl;
class FrameLoop;
class GameBoardController;
class LoadingController;
class NewWizard;
class ResumeStore;
class TitleController;
class Tracker;

class Navigator : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kElementName = "NavigationManager";

    struct Services {
        FrameLoop& loop;
        Tracker& tracker;
        AdvertControl& ads;
        NewWizard& wizard;
        ResumeStore& resume;
        // Creates the consent handler once per start-up.
        std::function<std::unique_ptr<ConsentControl>()> makeLegal;
        // ShowIntro() of the achievements page's controller.
        std::function<void()> showAchievementsIntro;
    };

    Navigator(QWidget& scene, Services services);
    ~Navigator() override;

    void StartAsync();
    [[nodiscard]] bool StartUpFinished() const { return startUpFinished_; }

    // Exits from the game page.
    void ShowTitlePageWithResume();
    void ShowTitlePageWithStatus(const QString& status);
    void ShowTitlePage();
    // Exit from the help and the achievements page (reported as leaving Help).
    void ShowTitlePageMaybeWithResume();
    // Back from the options and the statistics page.
    void ShowTitlePageFromOptions();
    void ShowTitlePageFromStatistics();

    // The title page's choices.
    void ResumeGame();
    void ShowOptionsPage();
    void ShowHelp();
    void ShowAchievements();
    void ShowStatistics();
    void ShowLegalStuff();

    // Called by the options page.
    void NewGame(bool isBlack, Difficulty difficulty);

    // The unfinished game of an earlier run that Resume would bring back, if any.
    [[nodiscard]] const std::optional<SavedGame>& storedGame() const { return storedGame_; }

  private:
    Routine StartUp();
    void FindPages();
    void OfferStoredGame();
    void ReturnToTitle(std::initializer_list<QWidget*> leaving);
    [[nodiscard]] QWidget& Page(QWidget* page, const char* name) const;
    [[nodiscard]] TitleController& Title() const;
    [[nodiscard]] GameBoardController& GameBoard() const;

    QWidget& scene_;
    Services services_;
    std::unique_ptr<ConsentControl> legal_;
    std::optional<SavedGame> storedGame_;
    bool startUpFinished_ = false;

    QWidget* loadingPage_ = nullptr;
    QWidget* titlePage_ = nullptr;
    QWidget* optionsPage_ = nullptr;
    QWidget* gamePage_ = nullptr;
    QWidget* helpPage_ = nullptr;
    QWidget* achievementsPage_ = nullptr;
    QWidget* statisticsPage_ = nullptr;
};

}  // namespace quorvane
