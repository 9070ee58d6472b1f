/*
 * Turns game and navigation moments into named analytics events. The On... methods build the
 * parameters and go through Log, directly or by way of LogPageLaunched, so the test-mode check and
 * the failure warning sit in one place. Strings and numbers written here are what the service
 * receives, so changing one changes the reported data.
 */
#include "services/tracker.h"

#include <string>

#include "platform/log.h"

namespace quorvane {

Tracker::Tracker(AnalyticsService& service, bool testMode)
    : testMode(testMode), service_(service) {}

Tracker::~Tracker() {
    // Flushes in test mode too, as only Log looks at that flag.
    LogFailure(service_.Flush());
}

void Tracker::Log(const QString& name, const std::optional<AnalyticsParameters>& data) {
    // Read on each call, so changing the public flag takes effect from the next event.
    if (testMode) {
        log::Info("ALERT: Analytics test mode is on");
        return;
    }
    LogFailure(service_.SendCustomEvent(name, data));
}

void Tracker::LogFailure(AnalyticsResult result) {
    if (result != AnalyticsResult::Ok) {
        log::Warning("Analytics failed due to error " + std::string(ResultName(result)));
    }
}

// Title to Game is sent as Origin "Title", Destination "Game".
void Tracker::LogPageLaunched(Page origin, Page dest) {
    Log("PageLaunched", AnalyticsParameters{{"Origin", Name(origin)}, {"Destination", Name(dest)}});
}

void Tracker::OnNewGame(bool isBlack, Difficulty difficulty) {
    // Black is sent as 0 and White as 1. The difficulty goes out as its enumerator's number, so
    // renumbering that enum would change the meaning of reported values.
    Log("GameStarted", AnalyticsParameters{{"Color", isBlack ? 0 : 1},
                                           {"Difficulty", static_cast<int>(difficulty)}});
}

void Tracker::OnGameFinished(int result, int numMoves) {
    Log("GameFinished", AnalyticsParameters{{"Result", result}, {"Moves", numMoves}});
}

// Has its own event name, which keeps these games apart from those of OnGameFinished; `method` is
// passed on unchecked.
void Tracker::OnOnlineGameFinished(int result, const QString& method, int moves) {
    Log("OnlineGameFinished",
        AnalyticsParameters{{"Result", result}, {"Method", method}, {"Moves", moves}});
}

void Tracker::OnResumed() {
    // Sent without parameters: `data` stays empty and is handed to the service that way.
    Log("GameResumed");
}

void Tracker::OnIntroShown(Feature feature) {
    Log("IntroShown", AnalyticsParameters{{"Feature", Name(feature)}});
}

void Tracker::OnAchievementUnlocked(const QString& ach) {
    Log("AchievementUnlocked", AnalyticsParameters{{"Achievement", ach}});
}

// This and the next four fix the destination, so the caller supplies only the page it came from.
void Tracker::OnTitlePageLaunched(Page origin) {
    LogPageLaunched(origin, Page::Title);
}

void Tracker::OnOptionsPageLaunched(Page origin) {
    LogPageLaunched(origin, Page::Options);
}

void Tracker::OnGamePageLaunched(Page origin) {
    LogPageLaunched(origin, Page::Game);
}

void Tracker::OnHelpPageLaunched(Page origin) {
    LogPageLaunched(origin, Page::Help);
}

void Tracker::OnAchievementsPageLaunched(Page origin) {
    LogPageLaunched(origin, Page::Achievements);
}

QString Tracker::Name(Page ev) {
    // No default case, so compilers can warn when a new enumerator lacks a name; a value cast from
    // outside the list falls through to the empty string.
    switch (ev) {
        case Page::None:
            return QStringLiteral("None");
        case Page::Title:
            return QStringLiteral("Title");
        case Page::Options:
            return QStringLiteral("Options");
        case Page::Game:
            return QStringLiteral("Game");
        case Page::Help:
            return QStringLiteral("Help");
        case Page::Achievements:
            return QStringLiteral("Achievements");
        case Page::Statistics:
            return QStringLiteral("Statistics");
    }
    return {};
}

// Chosen by argument type: Achievements exists in both enums and gives the same text in each.
QString Tracker::Name(Feature ev) {
    switch (ev) {
        case Feature::None:
            return QStringLiteral("None");
        case Feature::Achievements:
            return QStringLiteral("Achievements");
    }
    return {};
}

}  // namespace quorvane
