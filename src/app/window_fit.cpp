/*
 * Computes a client rectangle inside a screen's available area less a frame margin, applies it to
 * a window, and builds the window's title text.
 */
#include "app/window_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quorvane {

QRect FitIntoScreen(const QRect& wanted, const QRect& available, const QMargins& frame,
                    bool keepPosition) {
    const QRect room = available.marginsRemoved(frame);
    const QSize size = wanted.size().boundedTo(room.size()).expandedTo(QSize(1, 1));
    if (!keepPosition) {
        // Centred, where a window manager would put a new window.
        return QRect(QPoint(room.x() + (room.width() - size.width()) / 2,
                            room.y() + (room.height() - size.height()) / 2),
                     size);
    }
    // The upper bound is the last x at which the right edge still lies inside: with a room
    // starting at 8 and 1904 wide, a window 800 wide may start at 1112 at most, so a wanted x of
    // 1500 becomes 1112.
    const int x = std::clamp(wanted.x(), room.left(), room.left() + room.width() - size.width());
    const int y = std::clamp(wanted.y(), room.top(), room.top() + room.height() - size.height());
    return {QPoint(x, y), size};
}

void FitToScreen(QWidget& window, bool keepPosition) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect fitted = FitIntoScreen(window.geometry(), screen->availableGeometry(),
                                       kFrameAllowance, keepPosition);
    window.resize(fitted.size());
    // Without a position to keep, only the size is applied and the window is not moved.
    if (keepPosition) {
        window.move(fitted.topLeft());
    }
}

QString WindowTitle(const QString& state) {
    return state.isEmpty() ? QStringLiteral("Quorvane") : QStringLiteral("Quorvane — ") + state;
}

}  // namespace quorvane
