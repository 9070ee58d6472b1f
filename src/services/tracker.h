#pragma once
// The analytics tracker: the one place that knows event names and parameter keys. Callers
// report their moment (a page change, a game started or finished, ...) and the tracker sends
// the matching event to the analytics service at once.
//
// In test mode nothing is sent; each call logs "ALERT: Analytics test mode is on" instead.
// A code other than `Ok` from the service becomes one warning line; callers are never told
// and nothing is retried. Destroying the tracker flushes the service. The service must
// outlive the tracker. Main thread only.

#include <QString>
#include <optional>

#include "ai/difficulty.h"
#include "platform/analytics/analytics_service.h"

namespace quorvane {

class Tracker {
  public:
    enum class Page { None = 0, Title = 1, Options = 2, Game = 3, Help = 4, Achievements = 5,
                      Statistics = 6 };
    enum class Feature { None = 0, Achievements = 1 };

    explicit Tracker(AnalyticsService& service, bool testMode = false);
    ~Tracker();
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    bool testMode;

    void Log(const QString& name, const std::optional<AnalyticsParameters>& data = std::nullopt);
    void LogPageLaunched(Page origin, Page dest);
    void OnNewGame(bool isBlack, Difficulty difficulty);
    // `result` is the board's result code (1 White won, -1 Black won, 2 drawn).
    void OnGameFinished(int result, int numMoves);
    // A game against a person: `result` as above, `method` how it ended ("elimination",
    // "last_rank", "no_moves", "neither_can_move", "resignation", "agreement", "time",
    // "abandonment"), `moves` the number of moves played.
    void OnOnlineGameFinished(int result, const QString& method, int moves);
    void OnResumed();
    void OnIntroShown(Feature feature);
    void OnAchievementUnlocked(const QString& ach);

    void OnTitlePageLaunched(Page origin);
    void OnOptionsPageLaunched(Page origin);
    void OnGamePageLaunched(Page origin);
    void OnHelpPageLaunched(Page origin);
    void OnAchievementsPageLaunched(Page origin);

    // The enumerator's name ("Title", "Achievements", "None"); "" for a value outside the list.
    [[nodiscard]] static QString Name(Page ev);
    [[nodiscard]] static QString Name(Feature ev);

    static void LogFailure(AnalyticsResult result);

  private:
    AnalyticsService& service_;
};

}  // namespace quorvane
