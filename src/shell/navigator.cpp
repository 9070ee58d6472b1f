/*
 * Moves the user between pages by hiding one widget and showing another, and keeps the banner and
 * the tracker in step. StartUp() finds the pages and creates the consent handler; the other
 * operations depend on both, and Page() turns a pointer that is still null into an exception.
 * Whether a game can be resumed is remembered by the title controller, which ReturnToTitle() asks.
 * A game from an earlier run waits in storedGame_ until ResumeGame() takes it or NewGame() drops
 * it.
 */
#include "shell/navigator.h"

#include <QWidget>

#include "platform/frame_loop.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "play/game_board_controller.h"
#include "play/resume_store.h"
#include "services/tracker.h"
#include "shell/advert_control.h"
#include "shell/consent_control.h"
#include "shell/loading_controller.h"
#include "shell/new_wizard.h"
#include "shell/title_controller.h"

namespace quorvane {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Finds the controller by class alone, since a null name matches any object name. Only direct
// children count, so a controller belonging to a widget nested in the page is not picked up by
// mistake.
template <class Controller>
Controller& ControllerOf(QWidget& page) {
    auto* controller = page.findChild<Controller*>(QString(), Qt::FindDirectChildrenOnly);
    if (controller == nullptr) {
        throw SceneLookupError("The page " + scene_detail::Describe(page) + " carries no " +
                               Controller::staticMetaObject.className());
    }
    return *controller;
}

}  // namespace

Navigator::Navigator(QWidget& scene, Services services)
    : QObject(&scene), scene_(scene), services_(std::move(services)) {
    setObjectName(kElementName);
}

// Defined here, where ConsentControl is a complete type; the unique_ptr member could not delete it
// from the header, which only declares the class.
Navigator::~Navigator() = default;

void Navigator::StartAsync() {
    services_.loop.StartRoutine(*this, StartUp());
}

// A coroutine that waits for a frame only when consent is not yet done. An exception in any step
// leaves startUpFinished_ false, because that is set last.
Routine Navigator::StartUp() {
    loadingPage_ = &FindByName(scene_, "LoadingPage");
    LoadingController& loading = ControllerOf<LoadingController>(*loadingPage_);
    loading.SetStatus("Initializing");
    loadingPage_->show();
    // Raised above its siblings, so the title page shown further down stays behind it until the
    // loading page is hidden.
    loadingPage_->raise();

    // Must come before the first use of Title(), which throws while titlePage_ is null.
    FindPages();
    legal_ = services_.makeLegal();

    Title().Show(false, std::nullopt);
    titlePage_->show();
    for (QWidget* page : {optionsPage_, gamePage_, helpPage_, achievementsPage_, statisticsPage_}) {
        page->hide();
    }

    legal_->Init();
    // The legal entry is visible when consent was already done or the dialog is shown in this run.
    // Already done: true, and the region is never asked, so applicable stays false. Not done and
    // not applicable: false. Not done but applicable: the dialog opens and the value becomes true.
    bool showLegal = legal_->isGDPRDone();
    bool applicable = false;
    log::Info(std::string("GDPR done: ") + TrueFalse(legal_->isGDPRDone()));
    loading.SetStatus("Determining your region (might take a couple of moments)");
    if (!showLegal) {
        // Let the new status be drawn before the region query, which may take a moment.
        co_await services_.loop.WaitEndOfFrame();
        applicable = legal_->isGDPRApplicable();
    }
    log::Info(std::string("GDPR applicable: ") + TrueFalse(applicable));
    if (applicable && !legal_->isGDPRDone()) {
        log::Info("GDPR applicable, showing consent");
        loadingPage_->hide();
        legal_->ShowGDPRConsentDialogAndWait();
        showLegal = true;
    }
    Title().SetLegalVisible(showLegal);
    services_.ads.Init(showLegal, legal_->personalizeAds());
    loadingPage_->hide();
    OfferStoredGame();
    startUpFinished_ = true;
}

void Navigator::FindPages() {
    titlePage_ = &FindByName(scene_, "TitlePage");
    optionsPage_ = &FindByName(scene_, "OptionsPage");
    gamePage_ = &FindByName(scene_, "GameBoardPage");
    helpPage_ = &FindByName(scene_, "HelpPage");
    achievementsPage_ = &FindByName(scene_, "AchievementsPage");
    statisticsPage_ = &FindByName(scene_, "StatisticsPage");
}

// An unfinished game of an earlier run is offered on the title page once it replays.
void Navigator::OfferStoredGame() {
    storedGame_ = services_.resume.Load();
    // With nothing to offer, the title page keeps the state without resume that StartUp() gave it.
    if (storedGame_) {
        Title().Show(true, std::nullopt);
    }
}

// The name serves only the error message; the pointer alone decides.
QWidget& Navigator::Page(QWidget* page, const char* name) const {
    if (page == nullptr) {
        throw SceneLookupError(QString("The page \"") + name +
                               "\" has not been found: the start-up has not run");
    }
    return *page;
}

TitleController& Navigator::Title() const {
    return ControllerOf<TitleController>(Page(titlePage_, "TitlePage"));
}

GameBoardController& Navigator::GameBoard() const {
    return ControllerOf<GameBoardController>(Page(gamePage_, "GameBoardPage"));
}

// The three exits from the game page differ in adverts and in what the title page offers. This one
// keeps the banner and offers resume; ShowTitlePageWithStatus() hides the banner and passes a
// status text; ShowTitlePage() hides it too, asks for an interstitial and passes neither.
void Navigator::ShowTitlePageWithResume() {
    services_.ads.ShowBanner();
    Page(gamePage_, "GameBoardPage").hide();
    Title().Show(true, std::nullopt);
    // The pointer can be used directly because Title() has just checked it.
    titlePage_->show();
    services_.tracker.LogPageLaunched(Tracker::Page::Game, Tracker::Page::Title);
}

void Navigator::ShowTitlePageWithStatus(const QString& status) {
    services_.ads.HideBanner();
    Page(gamePage_, "GameBoardPage").hide();
    Title().Show(false, status);
    titlePage_->show();
    services_.tracker.LogPageLaunched(Tracker::Page::Game, Tracker::Page::Title);
}

void Navigator::ShowTitlePage() {
    services_.ads.HideBanner();
    services_.ads.ShowInterstitial();
    Page(gamePage_, "GameBoardPage").hide();
    Title().Show(false, std::nullopt);
    titlePage_->show();
    services_.tracker.LogPageLaunched(Tracker::Page::Game, Tracker::Page::Title);
}

// The title page as it was left: with resume when it offered resume.
void Navigator::ReturnToTitle(std::initializer_list<QWidget*> leaving) {
    TitleController& title = Title();
    // Read before Show() is called, since the same value decides the banner and is then handed
    // back to the title page.
    const bool showResume = title.showResume();
    if (showResume) {
        services_.ads.ShowBanner();
    } else {
        services_.ads.HideBanner();
    }
    for (QWidget* page : leaving) {
        page->hide();
    }
    title.Show(showResume, std::nullopt);
    titlePage_->show();
}

void Navigator::ShowTitlePageMaybeWithResume() {
    // Either page may be the one being left, so both are hidden; hiding a hidden widget does
    // nothing. The list is built before the call, so a page that has not been found throws before
    // the banner or any page changes.
    ReturnToTitle({&Page(helpPage_, "HelpPage"), &Page(achievementsPage_, "AchievementsPage")});
    services_.tracker.LogPageLaunched(Tracker::Page::Help, Tracker::Page::Title);
}

void Navigator::ShowTitlePageFromOptions() {
    ReturnToTitle({&Page(optionsPage_, "OptionsPage")});
    services_.tracker.LogPageLaunched(Tracker::Page::Options, Tracker::Page::Title);
}

void Navigator::ShowTitlePageFromStatistics() {
    ReturnToTitle({&Page(statisticsPage_, "StatisticsPage")});
    services_.tracker.LogPageLaunched(Tracker::Page::Statistics, Tracker::Page::Title);
}

// Serves two cases: a game left through the menu in this run, where showing the board page again
// is enough, and a stored game of an earlier run, which is first handed to the board.
void Navigator::ResumeGame() {
    services_.ads.ShowBanner();
    Page(titlePage_, "TitlePage").hide();
    Page(gamePage_, "GameBoardPage").show();
    if (storedGame_) {
        // The game of an earlier run replays when the player asks for it, not before.
        const SavedGame saved = *std::exchange(storedGame_, std::nullopt);
        // storedGame_ is already empty here, so a later resume does not replay the old game over
        // the current one, even if this call throws.
        GameBoard().ResumeGame(saved);
    }
    services_.tracker.OnResumed();
}

void Navigator::ShowOptionsPage() {
    services_.ads.HideBanner();
    Page(titlePage_, "TitlePage").hide();
    Page(optionsPage_, "OptionsPage").show();
    services_.tracker.LogPageLaunched(Tracker::Page::Title, Tracker::Page::Options);
}

void Navigator::NewGame(bool isBlack, Difficulty difficulty) {
    services_.ads.ShowBanner();
    Page(optionsPage_, "OptionsPage").hide();
    Page(gamePage_, "GameBoardPage").show();
    // Without this, leaving the new game and pressing resume would replay the stored game in its
    // place.
    storedGame_.reset();
    GameBoard().NewGame(isBlack, difficulty);
    services_.tracker.OnNewGame(isBlack, difficulty);
}

void Navigator::ShowHelp() {
    services_.ads.HideBanner();
    Page(titlePage_, "TitlePage").hide();
    Page(helpPage_, "HelpPage").show();
    services_.tracker.LogPageLaunched(Tracker::Page::Title, Tracker::Page::Help);
}

void Navigator::ShowAchievements() {
    const bool first = services_.wizard.IsFirstTime(NewFeature::ACHIEVEMENTS);
    services_.ads.HideBanner();
    Page(titlePage_, "TitlePage").hide();
    Page(achievementsPage_, "AchievementsPage").show();
    if (first) {
        services_.showAchievementsIntro();
        // Marked only after the intro call has returned, so an exception there leaves the intro
        // due for the next visit.
        services_.wizard.SetUserSeen(NewFeature::ACHIEVEMENTS);
        services_.tracker.OnIntroShown(Tracker::Feature::Achievements);
    }
    services_.tracker.LogPageLaunched(Tracker::Page::Title, Tracker::Page::Achievements);
}

void Navigator::ShowStatistics() {
    services_.ads.HideBanner();
    Page(titlePage_, "TitlePage").hide();
    Page(statisticsPage_, "StatisticsPage").show();
    services_.tracker.LogPageLaunched(Tracker::Page::Title, Tracker::Page::Statistics);
}

// Changes no page and reports no page change: the dialog opens while the current page stays shown.
void Navigator::ShowLegalStuff() {
    services_.ads.HideBanner();
    if (legal_ == nullptr) {
        throw SceneLookupError("The consent handler does not exist: the start-up has not run");
    }
    legal_->ShowGDPRConsentDialogAndWait();
}

}  // namespace quorvane
