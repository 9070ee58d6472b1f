#pragma once
// What the house adverts may know of the user when personalised adverts are allowed: tags from
// the user's own statistics in the settings store. "won_easy" once a game was won at easy but
// none at medium, "won_med" once one was won at medium but none at hard, "won_hard" once one
// was won at hard.

#include <QStringList>

#include "platform/settings_store.h"

namespace quorvane {

[[nodiscard]] QStringList AdsAudience(const SettingsStore& settings);

}  // namespace quorvane
