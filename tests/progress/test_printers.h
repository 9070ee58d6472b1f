#pragma once
// Log lines and Qt strings as text in test failure messages.

#include <QString>
#include <ostream>

#include "platform/log.h"

namespace quorvane::log {

inline void PrintTo(const Line& line, std::ostream* out) {
    *out << LevelName(line.level) << ": " << line.text;
}

}  // namespace quorvane::log

// Found by argument-dependent look-up, so it must sit beside QString.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
