/*
 * Feeds finished games into the online record and checks its four counters, the settings keys they
 * are saved under, and what has to stay untouched. An outcome is 1 for a win, -1 for a loss and 0
 * for a draw; a different number is logged as an error and is neither counted nor saved.
 * OnlineWorld gives each test its own services, so the counts start from zero and the save counts
 * are compared with a baseline read beforehand.
 */
#include "progress/online_stats.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/test_services.h"

namespace quorvane {
namespace {

// The online record as the application owns it, beside the computer's statistics.
struct OnlineWorld {
    // Must stay the first member: the two references below are initialised from it in declaration
    // order.
    TestServices test;
    OnlineStats& online = test.services.onlineStats();
    Stats& computer = test.services.stats();

    [[nodiscard]] float AchievementProgressSum() {
        float sum = 0;
        for (const AchievementState& state : test.services.achievements().States()) {
            sum += state.Progress;
        }
        return sum;
    }
};

TEST(OnlineStatsTest, CountsEachOutcomeAndSavesAllFourKeys) {
    OnlineWorld w;
    EXPECT_EQ(w.online.finished(), 0);
    const int saves = w.test.settings().SaveCount();
    // Three wins, one loss and one draw: 3 + 1 + 1 = 5 finished games, with one save for each.
    for (int outcome : {1, 1, -1, 0, 1}) {
        w.online.OnGameFinished(outcome);
    }
    EXPECT_EQ(w.online.finished(), 5);
    EXPECT_EQ(w.online.won(), 3);
    EXPECT_EQ(w.online.lost(), 1);
    EXPECT_EQ(w.online.drawn(), 1);
    EXPECT_EQ(w.test.settings().SaveCount(), saves + 5);
    const std::vector<std::pair<const char*, int>> stored = {{"stats_online_finished", 5},
                                                             {"stats_online_won", 3},
                                                             {"stats_online_lost", 1},
                                                             {"stats_online_drawn", 1}};
    for (const auto& [key, count] : stored) {
        // The default of -1 separates a key that was never written from a stored count.
        EXPECT_EQ(w.test.settings().GetInt(key, -1), count) << key;
    }
    // A later run reads them back.
    OnlineStats again(w.test.settings());
    EXPECT_EQ(again.finished(), 5);
    EXPECT_EQ(again.drawn(), 1);
}

TEST(OnlineStatsTest, LeavesTheComputersCountersAndTheAchievementsAlone) {
    OnlineWorld w;
    w.online.OnGameFinished(1);
    w.online.OnGameFinished(-1);
    EXPECT_EQ(w.computer.GamesCompleted(), 0);
    for (const auto& [key, count] : w.computer.data()) {
        EXPECT_EQ(count, 0) << key;
        // Not even a zero may be written under the computer's keys by an online game.
        EXPECT_FALSE(w.test.settings().HasKey(QString::fromUtf8(key.data(), key.size()))) << key;
    }
    EXPECT_EQ(w.AchievementProgressSum(), 0.0F);
}

TEST(OnlineStatsTest, AValueThatIsNoOutcomeIsLoggedAndCountsNothing) {
    OnlineWorld w;
    log::CaptureSink capture;
    const int saves = w.test.settings().SaveCount();
    w.online.OnGameFinished(2);
    EXPECT_TRUE(capture.Contains(log::Level::Error, "OnlineStats: not an outcome: 2"));
    EXPECT_EQ(w.online.finished(), 0);
    EXPECT_EQ(w.test.settings().SaveCount(), saves);
}

}  // namespace
}  // namespace quorvane
