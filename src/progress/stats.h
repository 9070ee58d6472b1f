#pragma once
// The user's lifetime game statistics: 18 counters (finished, won, lost and drawn games per
// difficulty, wins and losses per win method) kept in the settings store under their keys.
// Every finished game is counted, all counters are saved, and the game's achievements advance
// in the registry. "Won" and "lost" are the user's: the user plays Black when `isBlack`.
//
// A difficulty outside 0..2 or a win method outside 0..3 is logged at error level and counts
// nothing. The store and the registry must outlive the statistics. Main thread only.

#include <QString>
#include <array>
#include <string_view>
#include <utility>

#include "ai/difficulty.h"
#include "rules/engine.h"

namespace quorvane {

class AchievementManager;
class SettingsStore;

class Stats {
  public:
    static constexpr std::string_view KEY_FINISHED_EASY = "stats_finished_easy";
    static constexpr std::string_view KEY_FINISHED_MED = "stats_finished_med";
    static constexpr std::string_view KEY_FINISHED_HARD = "stats_finished_hard";
    static constexpr std::string_view KEY_WON_EASY = "stats_won_easy";
    static constexpr std::string_view KEY_WON_MED = "stats_won_med";
    static constexpr std::string_view KEY_WON_HARD = "stats_won_hard";
    static constexpr std::string_view KEY_WON_ELIMINATION = "stats_won_elimination";
    static constexpr std::string_view KEY_WON_LAST_RANK = "stats_won_last_rank";
    static constexpr std::string_view KEY_WON_NO_MOVES = "stats_won_no_moves";
    static constexpr std::string_view KEY_LOST_EASY = "stats_lost_easy";
    static constexpr std::string_view KEY_LOST_MED = "stats_lost_med";
    static constexpr std::string_view KEY_LOST_HARD = "stats_lost_hard";
    static constexpr std::string_view KEY_LOST_ELIMINATION = "stats_lost_elimination";
    static constexpr std::string_view KEY_LOST_LAST_RANK = "stats_lost_last_rank";
    static constexpr std::string_view KEY_LOST_NO_MOVES = "stats_lost_no_moves";
    static constexpr std::string_view KEY_DRAW_EASY = "stats_draw_easy";
    static constexpr std::string_view KEY_DRAW_MED = "stats_draw_med";
    static constexpr std::string_view KEY_DRAW_HARD = "stats_draw_hard";

    // Indexed by Difficulty.
    using DifficultyKeys = std::array<std::string_view, 3>;
    // Indexed by WinMethod; the NONE slot is "" and never a key.
    using MethodKeys = std::array<std::string_view, 4>;
    static constexpr DifficultyKeys finishedKey{KEY_FINISHED_EASY, KEY_FINISHED_MED,
                                                KEY_FINISHED_HARD};
    static constexpr DifficultyKeys wonKey{KEY_WON_EASY, KEY_WON_MED, KEY_WON_HARD};
    static constexpr MethodKeys wonMethodKey{"", KEY_WON_ELIMINATION, KEY_WON_LAST_RANK,
                                             KEY_WON_NO_MOVES};
    static constexpr DifficultyKeys lostKey{KEY_LOST_EASY, KEY_LOST_MED, KEY_LOST_HARD};
    static constexpr MethodKeys lostMethodKey{"", KEY_LOST_ELIMINATION, KEY_LOST_LAST_RANK,
                                              KEY_LOST_NO_MOVES};
    static constexpr DifficultyKeys drawKey{KEY_DRAW_EASY, KEY_DRAW_MED, KEY_DRAW_HARD};
    static constexpr DifficultyKeys finishedAchKey{"ach_easy_20", "ach_med_20", "ach_hard_20"};
    static constexpr DifficultyKeys wonAchKey{"ach_easy_win_10", "ach_med_win_10",
                                              "ach_hard_win_10"};
    static constexpr std::string_view ACH_ANY = "ach_any_50";
    static constexpr std::string_view ACH_DRAW = "ach_draw_3";
    static constexpr std::string_view ACH_LOSE = "ach_lose_10";
    static constexpr std::string_view ACH_WIN_BY_ELIMINATION = "ach_win_by_elimination";

    static constexpr std::size_t kCounterCount = 18;

    // Reads the stored counters (0 where the store has none). The first statistics object of
    // the run becomes Instance.
    Stats(SettingsStore& store, AchievementManager& achievements);
    ~Stats();
    Stats(const Stats&) = delete;
    Stats& operator=(const Stats&) = delete;

    // The one statistics object of the run, or null.
    [[nodiscard]] static Stats* Instance() { return instance_; }

    // Counts one finished game, saves every counter and advances the achievements.
    void OnGameFinished(Difficulty difficulty, bool isBlack, int result,
                        Engine::WinMethod winMethod);
    [[nodiscard]] static bool DidIWin(bool isBlack, int result);
    void Persist();
    void CheckAchievements(Difficulty difficulty, int result, Engine::WinMethod winMethod,
                           bool iWon);

    [[nodiscard]] int GamesCompleted() const { return Sum(finishedKey); }
    [[nodiscard]] int GamesWon() const { return Sum(wonKey); }
    [[nodiscard]] int GamesLost() const { return Sum(lostKey); }
    [[nodiscard]] int GamesDrawn() const { return Sum(drawKey); }

    // The counter under `key`; 0 for a key that is not one of the 18.
    [[nodiscard]] int Counter(std::string_view key) const;
    // The 18 counters in their fixed order.
    [[nodiscard]] const std::array<std::pair<std::string_view, int>, kCounterCount>& data() const {
        return data_;
    }

  private:
    [[nodiscard]] int Sum(const DifficultyKeys& keys) const;
    void Increment(std::string_view key);
    void Load();

    static Stats* instance_;

    SettingsStore& store_;
    AchievementManager& achievements_;
    std::array<std::pair<std::string_view, int>, kCounterCount> data_;
};

}  // namespace quorvane
