/*
 * Turns each finished game into raised counters, a save and achievement progress. `data_` holds
 * the counters with their keys; Load fills it from the store, Increment and Counter search it by
 * key, and Persist writes it all back. OnGameFinished checks its arguments, counts, saves, and
 * only then calls CheckAchievements. The key tables in the class map a difficulty or win method to
 * a counter, so their order must match the enum values.
 */
#include "progress/stats.h"

#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"
#include "progress/achievement_manager.h"
#include "rules/game_outcome.h"

namespace quorvane {
namespace {

[[nodiscard]] QString ToQString(std::string_view text) {
    // A string_view need not end in a zero byte, so the length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] std::string FinishedLine(Difficulty difficulty, bool isBlack, int result,
                                       Engine::WinMethod winMethod) {
    std::string line = "Stats: OnGameFinished - ";
    line += ToString(difficulty);
    line += ',';
    line += isBlack ? "True" : "False";
    line += ',';
    line += std::to_string(result);
    line += ',';
    line += ToString(winMethod);
    return line;
}

}  // namespace

Stats* Stats::instance_ = nullptr;

// Every counter key must be listed here: Increment ignores a key it cannot find, and Load and
// Persist handle only these entries.
Stats::Stats(SettingsStore& store, AchievementManager& achievements)
    : store_(store),
      achievements_(achievements),
      data_{{{KEY_FINISHED_EASY, 0},
             {KEY_FINISHED_MED, 0},
             {KEY_FINISHED_HARD, 0},
             {KEY_WON_EASY, 0},
             {KEY_WON_MED, 0},
             {KEY_WON_HARD, 0},
             {KEY_WON_ELIMINATION, 0},
             {KEY_WON_LAST_RANK, 0},
             {KEY_WON_NO_MOVES, 0},
             {KEY_LOST_EASY, 0},
             {KEY_LOST_MED, 0},
             {KEY_LOST_HARD, 0},
             {KEY_LOST_ELIMINATION, 0},
             {KEY_LOST_LAST_RANK, 0},
             {KEY_LOST_NO_MOVES, 0},
             {KEY_DRAW_EASY, 0},
             {KEY_DRAW_MED, 0},
             {KEY_DRAW_HARD, 0}}} {
    if (instance_ == nullptr) {
        instance_ = this;
    } else {
        log::Warning("A second statistics object was created; the first stays the shared one");
    }
    Load();
}

Stats::~Stats() {
    // Only the shared object clears the pointer. Destroying a later one leaves it alone, and a
    // later one does not take over when the first goes.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void Stats::Load() {
    for (auto& [key, count] : data_) {
        count = store_.GetInt(ToQString(key), 0);
    }
}

bool Stats::DidIWin(bool isBlack, int result) {
    return GameOutcome{.result = result}.UserWon(isBlack);
}

void Stats::OnGameFinished(Difficulty difficulty, bool isBlack, int result,
                           Engine::WinMethod winMethod) {
    const int level = static_cast<int>(difficulty);
    const int method = static_cast<int>(winMethod);
    // Both values index key tables below, so they are checked before anything is counted or logged
    // as a finished game.
    if (level < 0 || level >= static_cast<int>(finishedKey.size()) || method < 0 ||
        method >= static_cast<int>(wonMethodKey.size())) {
        log::Error("Stats: OnGameFinished called with difficulty " + std::to_string(level) +
                   " and win method " + std::to_string(method) + "; the game is not counted");
        return;
    }
    log::Info(FinishedLine(difficulty, isBlack, result, winMethod));
    const bool iWon = DidIWin(isBlack, result);
    const auto slot = static_cast<std::size_t>(level);
    Increment(finishedKey[slot]);
    // A draw raises only the finished and drawn counters of its difficulty; it has no counter per
    // win method.
    if (result == Engine::RESULT_DRAWN) {
        Increment(drawKey[slot]);
    } else {
        Increment(iWon ? wonKey[slot] : lostKey[slot]);
        // Method 0 has no counter. The win or loss still counts for its difficulty, so the totals
        // per method can be lower than those per difficulty.
        if (method < 1) {
            log::Error("OnGameFinished called with invalid win method");
        } else {
            const auto methodSlot = static_cast<std::size_t>(method);
            Increment(iWon ? wonMethodKey[methodSlot] : lostMethodKey[methodSlot]);
        }
    }
    // The counters are handed to the store before the achievements advance.
    Persist();
    CheckAchievements(difficulty, result, winMethod, iWon);
}

void Stats::Persist() {
    for (const auto& [key, count] : data_) {
        store_.SetInt(ToQString(key), count);
    }
    (void)store_.Save();  // the store logs its own failure
}

void Stats::CheckAchievements(Difficulty difficulty, int result, Engine::WinMethod winMethod,
                              bool iWon) {
    const auto advance = [this](std::string_view key) {
        const QString name = ToQString(key);
        achievements_.AddAchievementProgress(achievements_.FindAchievementIndex(name), 1.0F);
    };
    const int level = static_cast<int>(difficulty);
    // Checked again because this method is public and can be called without OnGameFinished.
    if (level < 0 || level >= static_cast<int>(finishedAchKey.size())) {
        log::Error("Stats: CheckAchievements called with difficulty " + std::to_string(level));
        return;
    }
    const auto slot = static_cast<std::size_t>(level);
    // Several achievements can advance for one game: an easy win by elimination moves four, namely
    // any game, easy games, easy wins and wins by elimination. A draw or a loss moves three.
    advance(ACH_ANY);
    advance(finishedAchKey[slot]);
    // Draws are handled before `iWon` is read, so that a drawn game cannot advance the achievement
    // for losing.
    if (result == Engine::RESULT_DRAWN) {
        advance(ACH_DRAW);
        return;
    }
    if (!iWon) {
        advance(ACH_LOSE);
        return;
    }
    advance(wonAchKey[slot]);
    if (winMethod == Engine::WinMethod::ELIMINATION) {
        advance(ACH_WIN_BY_ELIMINATION);
    }
}

int Stats::Counter(std::string_view key) const {
    for (const auto& [name, count] : data_) {
        if (name == key) {
            return count;
        }
    }
    return 0;
}

// Totals are added up on demand and not stored, so they cannot drift from the counters per
// difficulty.
int Stats::Sum(const DifficultyKeys& keys) const {
    int sum = 0;
    for (std::string_view key : keys) {
        sum += Counter(key);
    }
    return sum;
}

// Changes memory only; the caller has to run Persist afterwards to keep the new count.
void Stats::Increment(std::string_view key) {
    for (auto& [name, count] : data_) {
        if (name == key) {
            ++count;
            return;
        }
    }
}

}  // namespace quorvane
