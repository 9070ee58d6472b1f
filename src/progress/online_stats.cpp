/*
 * Keeps four online counters in memory, loaded from the store at construction and written back
 * after each counted game. `counts_` and `kKeys` share one order, which OnGameFinished relies on
 * when it turns an outcome into an index.
 */
#include "progress/online_stats.h"

#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace quorvane {

OnlineStats::OnlineStats(SettingsStore& store) : store_(store) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        counts_[i] = store_.GetInt(kKeys[i], 0);
    }
}

void OnlineStats::OnGameFinished(int outcomeForYou) {
    log::Info("OnlineStats: OnGameFinished - " + std::to_string(outcomeForYou));
    std::size_t outcome = 0;
    switch (outcomeForYou) {
        case 1:
            outcome = 1;
            break;
        case -1:
            outcome = 2;
            break;
        case 0:
            outcome = 3;
            break;
        default:
            log::Error("OnlineStats: not an outcome: " + std::to_string(outcomeForYou));
            // Returns before the finished counter is raised, so each counted game adds to both the
            // total and exactly one outcome.
            return;
    }
    ++counts_[0];
    ++counts_[outcome];
    Persist();
}

void OnlineStats::Persist() {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        store_.SetInt(kKeys[i], counts_[i]);
    }
    // After a failed save the counters stay in memory, and the next counted game writes all of
    // them again.
    if (!store_.Save()) {
        log::Warning("OnlineStats: the counters could not be saved");
    }
}

}  // namespace quorvane
