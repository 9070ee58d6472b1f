/*
 * Sends finished games through Stats::OnGameFinished and compares the counters, the saved
 * settings, the log and the progress of the game's own achievements. StatsWorld puts Stats and the
 * registry on one settings store, so a game's whole effect can be seen in one place. Its
 * Counters() and Progress() leave out zeros, so an expected map names just what a game changes,
 * and a counter that rises by mistake fails the comparison too. The table-driven tests build a new
 * StatsWorld for each case, so no case sees the counts of another.
 */
#include "progress/stats.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/log.h"
#include "progress/achievement_catalog.h"
#include "progress_world.h"
#include "test_printers.h"

namespace quorvane {
namespace {

using WinMethod = Engine::WinMethod;
constexpr auto EASY = Difficulty::DIFFICULTY_EASY;
constexpr auto MED = Difficulty::DIFFICULTY_MEDIUM;
constexpr auto HARD = Difficulty::DIFFICULTY_HARD;

// Statistics over the game's own achievement data, with progress watched per key.
struct StatsWorld {
    // The order of these members matters: the registry is a reference into the world, and the
    // statistics are built on both. In reverse, the statistics are destroyed first.
    ProgressWorld world;
    AchievementManager& registry;
    Stats stats;

    StatsWorld()
        : registry([this]() -> AchievementManager& {
              // Doing this work inside the initialiser list lets the reference be bound straight
              // to what Build() returns; the world is already constructed by then.
              AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
              return world.Build(std::move(catalog.definitions), catalog.settings);
          }()),
          stats(world.settings, registry) {}

    [[nodiscard]] std::map<QString, float> Progress() const {
        std::map<QString, float> progress;
        for (std::size_t i = 0; i < registry.States().size(); ++i) {
            if (registry.States()[i].Progress != 0.0F) {
                // States and definitions run in parallel: the same index means the same
                // achievement in both lists.
                progress[registry.AchievementList()[i].Key] = registry.States()[i].Progress;
            }
        }
        return progress;
    }
    [[nodiscard]] std::map<std::string_view, int> Counters() const {
        // The keys are views and copy no text, so the map must not outlive the storage behind
        // them.
        std::map<std::string_view, int> counters;
        for (const auto& [key, count] : stats.data()) {
            if (count != 0) {
                counters[key] = count;
            }
        }
        return counters;
    }
};

TEST(StatsTest, FreshInstallCountsZeroAndTheFirstGameWritesAllEighteenKeys) {
    StatsWorld w;
    EXPECT_EQ(w.stats.GamesCompleted(), 0);
    EXPECT_TRUE(w.Counters().empty());
    EXPECT_EQ(Stats::Instance(), &w.stats);
    // Read after the set-up, so saves made while building are not counted.
    const int saves = w.world.settings.SaveCount();
    // A win for White, which the user plays. It advances three achievements, so the test expects 1
    // + 3 = 4 saves.
    w.stats.OnGameFinished(EASY, false, Engine::RESULT_WHITE_WINS, WinMethod::NO_MOVES);
    for (const auto& [key, count] : w.stats.data()) {
        EXPECT_TRUE(w.world.settings.HasKey(QString::fromUtf8(key.data(), key.size()))) << key;
    }
    // The counters once, then the states after each of the three achievements that advanced.
    EXPECT_EQ(w.world.settings.SaveCount(), saves + 4);
}

TEST(StatsTest, OneGameRaisesItsCountersAndAdvancesItsAchievements) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        bool isBlack;
        int result;
        WinMethod method;
        std::map<std::string_view, int> counters;
        std::map<QString, float> progress;
    };
    // Who won is judged from the user's colour: the same Black win raises a won counter when the
    // user is Black and a lost counter when the user is White. A draw raises no method counter
    // even though NO_MOVES is passed in. A result that is neither a win nor a draw ends up as
    // lost, with its method counted on the losing side.
    const Case cases[] = {
        {"Black wins by elimination at medium",
         MED,
         true,
         Engine::RESULT_BLACK_WINS,
         WinMethod::ELIMINATION,
         {{"stats_finished_med", 1}, {"stats_won_med", 1}, {"stats_won_elimination", 1}},
         {{"ach_any_50", 1},
          {"ach_med_20", 1},
          {"ach_med_win_10", 1},
          {"ach_win_by_elimination", 1}}},
        {"White loses by last rank at easy",
         EASY,
         false,
         Engine::RESULT_BLACK_WINS,
         WinMethod::LAST_RANK_REACHED,
         {{"stats_finished_easy", 1}, {"stats_lost_easy", 1}, {"stats_lost_last_rank", 1}},
         {{"ach_any_50", 1}, {"ach_easy_20", 1}, {"ach_lose_10", 1}}},
        {"a draw at hard, whatever the method",
         HARD,
         false,
         Engine::RESULT_DRAWN,
         WinMethod::NO_MOVES,
         {{"stats_finished_hard", 1}, {"stats_draw_hard", 1}},
         {{"ach_any_50", 1}, {"ach_hard_20", 1}, {"ach_draw_3", 1}}},
        {"a win by no moves",
         HARD,
         false,
         Engine::RESULT_WHITE_WINS,
         WinMethod::NO_MOVES,
         {{"stats_finished_hard", 1}, {"stats_won_hard", 1}, {"stats_won_no_moves", 1}},
         {{"ach_any_50", 1}, {"ach_hard_20", 1}, {"ach_hard_win_10", 1}}},
        {"a game not over counts as lost",
         EASY,
         true,
         Engine::RESULT_GAME_NOT_OVER,
         WinMethod::ELIMINATION,
         {{"stats_finished_easy", 1}, {"stats_lost_easy", 1}, {"stats_lost_elimination", 1}},
         {{"ach_any_50", 1}, {"ach_easy_20", 1}, {"ach_lose_10", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatsWorld w;
        w.stats.OnGameFinished(c.difficulty, c.isBlack, c.result, c.method);
        // Whole maps are compared, so a missing counter and an extra one both fail.
        EXPECT_EQ(w.Counters(), c.counters);
        EXPECT_EQ(w.Progress(), c.progress);
    }
}

TEST(StatsTest, LogsEachGameInItsExactLine) {
    StatsWorld w;
    log::CaptureSink capture;
    // The line gives the difficulty's name, whether the user plays Black, the result as a number
    // and the method's name. A White win prints as 1 and the draw below as 2.
    w.stats.OnGameFinished(HARD, true, Engine::RESULT_WHITE_WINS, WinMethod::NO_MOVES);
    EXPECT_TRUE(capture.Contains(log::Level::Info,
                                 "Stats: OnGameFinished - DIFFICULTY_HARD,True,1,NO_MOVES"));
    w.stats.OnGameFinished(EASY, false, Engine::RESULT_DRAWN, WinMethod::NONE);
    EXPECT_TRUE(
        capture.Contains(log::Level::Info, "Stats: OnGameFinished - DIFFICULTY_EASY,False,2,NONE"));
}

TEST(StatsTest, ADecisiveGameWithoutWinMethodIsLoggedAndCountedWithoutMethod) {
    StatsWorld w;
    log::CaptureSink capture;
    // NONE is accepted for a draw, but a decided game needs a method. The error does not stop the
    // count: finished and won rise and the achievements advance, and only the counter for the
    // method is left out.
    w.stats.OnGameFinished(MED, false, Engine::RESULT_WHITE_WINS, WinMethod::NONE);
    EXPECT_TRUE(
        capture.Contains(log::Level::Error, "OnGameFinished called with invalid win method"));
    EXPECT_EQ(w.Counters(),
              (std::map<std::string_view, int>{{"stats_finished_med", 1}, {"stats_won_med", 1}}));
    EXPECT_EQ(w.Progress(), (std::map<QString, float>{
                                {"ach_any_50", 1}, {"ach_med_20", 1}, {"ach_med_win_10", 1}}));
    // The game is saved as well as counted, in spite of the error.
    EXPECT_TRUE(w.world.settings.HasKey("stats_won_med"));
}

TEST(StatsTest, ValuesOutsideTheEnumerationsCountNothing) {
    struct Case {
        int difficulty;
        int method;
        const char* logged;
    };
    // Each case puts one argument just past an end of its range, 3 or -1 for the difficulty and 4
    // or -1 for the method, and keeps the other one valid.
    const Case cases[] = {
        {3, 1,
         "Stats: OnGameFinished called with difficulty 3 and win method 1; the game is not "
         "counted"},
        {-1, 1,
         "Stats: OnGameFinished called with difficulty -1 and win method 1; the game is not "
         "counted"},
        {0, 4,
         "Stats: OnGameFinished called with difficulty 0 and win method 4; the game is not "
         "counted"},
        {0, -1,
         "Stats: OnGameFinished called with difficulty 0 and win method -1; the game is not "
         "counted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        StatsWorld w;
        const int saves = w.world.settings.SaveCount();
        // Created after the world, so lines logged during set-up do not enter the exact comparison
        // below.
        log::CaptureSink capture;
        w.stats.OnGameFinished(static_cast<Difficulty>(c.difficulty), false,
                               Engine::RESULT_WHITE_WINS, static_cast<WinMethod>(c.method));
        // Comparing the full list proves that the error is the only line: a refused game does not
        // get the usual info line.
        EXPECT_EQ(capture.Lines(), (std::vector<log::Line>{{log::Level::Error, c.logged}}));
        EXPECT_TRUE(w.Counters().empty());
        EXPECT_TRUE(w.Progress().empty());
        EXPECT_EQ(w.world.settings.SaveCount(), saves);
    }
}

TEST(StatsTest, TotalsAddUpAfterAnySequenceOfGames) {
    StatsWorld w;
    const int results[] = {Engine::RESULT_WHITE_WINS, Engine::RESULT_BLACK_WINS,
                           Engine::RESULT_DRAWN, Engine::RESULT_GAME_NOT_OVER};
    int games = 0;
    // Sixty divides by both 3 and 4, so each difficulty comes up 20 times and each result 15
    // times.
    for (int i = 0; i < 60; ++i) {
        const auto difficulty = static_cast<Difficulty>(i % 3);
        // Yields 1 to 3, so a decided game never lacks a method.
        const auto method = static_cast<WinMethod>(1 + i % 3);
        w.stats.OnGameFinished(difficulty, i % 2 == 0, results[i % 4], method);
        ++games;
    }
    EXPECT_EQ(w.stats.GamesCompleted(), games);
    // When i % 4 is 0 or 1 the other colour wins, and 3 is a game not over, which counts as lost;
    // 2 is a draw. That gives 0 won + 45 lost + 15 drawn = 60.
    EXPECT_EQ(w.stats.GamesWon() + w.stats.GamesLost() + w.stats.GamesDrawn(), games);
    EXPECT_EQ(w.stats.GamesDrawn(), 15);
    // 50 games in all unlock the first achievement; the page's goal is the shown progress.
    EXPECT_TRUE(w.registry.States()[0].Achieved);
}

TEST(StatsTest, DidIWinIsFromTheUserSide) {
    EXPECT_TRUE(Stats::DidIWin(true, Engine::RESULT_BLACK_WINS));
    EXPECT_TRUE(Stats::DidIWin(false, Engine::RESULT_WHITE_WINS));
    EXPECT_FALSE(Stats::DidIWin(true, Engine::RESULT_WHITE_WINS));
    // False covers draws and unfinished games as well as defeats, so a caller cannot take it to
    // mean a loss.
    EXPECT_FALSE(Stats::DidIWin(false, Engine::RESULT_DRAWN));
    EXPECT_FALSE(Stats::DidIWin(true, Engine::RESULT_GAME_NOT_OVER));
}

}  // namespace
}  // namespace quorvane
