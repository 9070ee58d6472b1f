#pragma once

#include <QString>

namespace quorvane {

// The application's writable data folder, created if missing (a warning is logged when that
// fails). Needs the application and organisation names set first.
[[nodiscard]] QString AppDataFolder();

}  // namespace quorvane
