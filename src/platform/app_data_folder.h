#pragma once

#include <QString>

namespace quorvane {

// The application's writable data folder, created if missing and kept readable by its owner
// only (a warning is logged when either fails). Needs the application and organisation names
// set first.
[[nodiscard]] QString AppDataFolder();

// Whether only the folder's owner may read, write or enter it.
[[nodiscard]] bool IsPrivateFolder(const QString& folder);

}  // namespace quorvane
