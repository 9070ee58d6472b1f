/*
 * Derives advert tags from the win counters; a missing counter reads as 0.
 */
#include "services/ads_audience.h"

namespace quorvane {

QStringList AdsAudience(const SettingsStore& settings) {
    const bool easy = settings.GetInt("stats_won_easy", 0) > 0;
    const bool medium = settings.GetInt("stats_won_med", 0) > 0;
    const bool hard = settings.GetInt("stats_won_hard", 0) > 0;
    QStringList tags;
    if (hard) {
        tags << QStringLiteral("won_hard");
    }
    if (medium && !hard) {
        tags << QStringLiteral("won_med");
    }
    // Only medium suppresses this tag: wins of 3, 0 and 1 give "won_hard" and "won_easy".
    if (easy && !medium) {
        tags << QStringLiteral("won_easy");
    }
    return tags;
}

}  // namespace quorvane
