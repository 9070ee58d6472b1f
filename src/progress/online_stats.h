#pragma once
// The user's lifetime record against people online: finished, won, lost and drawn games,
// kept in the settings store under their own four keys. They stand apart from the games
// against the computer (Stats): an online game never touches those counters nor advances an
// achievement. Every finished game is counted and all four counters are saved at once.
//
// The store must outlive the object. Main thread only.

#include <QString>
#include <array>

namespace quorvane {

class SettingsStore;

class OnlineStats {
  public:
    static constexpr const char* KEY_FINISHED = "stats_online_finished";
    static constexpr const char* KEY_WON = "stats_online_won";
    static constexpr const char* KEY_LOST = "stats_online_lost";
    static constexpr const char* KEY_DRAWN = "stats_online_drawn";

    // Reads the stored counters (0 where the store has none).
    explicit OnlineStats(SettingsStore& store);
    OnlineStats(const OnlineStats&) = delete;
    OnlineStats& operator=(const OnlineStats&) = delete;

    // `outcomeForYou`: 1 won, -1 lost, 0 drawn. Anything else is logged at error level and
    // counts nothing.
    void OnGameFinished(int outcomeForYou);

    [[nodiscard]] int finished() const { return counts_[0]; }
    [[nodiscard]] int won() const { return counts_[1]; }
    [[nodiscard]] int lost() const { return counts_[2]; }
    [[nodiscard]] int drawn() const { return counts_[3]; }

  private:
    void Persist();

    static constexpr std::array<const char*, 4> kKeys{KEY_FINISHED, KEY_WON, KEY_LOST, KEY_DRAWN};

    SettingsStore& store_;
    std::array<int, 4> counts_{};
};

}  // namespace quorvane
