#pragma once
// Keeping the window on its screen at any scale factor: never larger than the screen's
// available area (frame included), never off it, and titled with the state of the game.

#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

namespace quorvane {

// Room left for the window manager's frame round the client area.
inline constexpr QMargins kFrameAllowance{8, 36, 8, 8};

// The client rectangle that fits `wanted` (size and, when `keepPosition`, position) into
// `available` with `frame` round it: shrunk to fit, then moved inside.
[[nodiscard]] QRect FitIntoScreen(const QRect& wanted, const QRect& available,
                                  const QMargins& frame, bool keepPosition);

// Applies FitIntoScreen to a top-level window on its screen; the position is kept (and
// corrected) only when the window has one of its own (restored or shown).
void FitToScreen(QWidget& window, bool keepPosition);

// "Quorvane — your move"; plain "Quorvane" without a state.
[[nodiscard]] QString WindowTitle(const QString& state);

}  // namespace quorvane
