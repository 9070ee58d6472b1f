/*
 * Creates two shortcuts owned by the window: one opens the navigator's options page, the other
 * toggles full screen.
 */
#include "app/window_shortcuts.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QShortcut>

#include "platform/log.h"
#include "shell/navigator.h"

namespace quorvane {

void BindWindowShortcuts(QMainWindow& window, Navigator& navigator) {
    auto* newGame = new QShortcut(QKeySequence::New, &window);
    newGame->setContext(Qt::WindowShortcut);
    QObject::connect(newGame, &QShortcut::activated, &window, [&navigator] {
        // Qt does not support exceptions thrown out of a slot, so they end here in the log.
        try {
            navigator.ShowOptionsPage();
        } catch (...) {
            log::ErrorFromCurrentException("New game");
        }
    });
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), &window);
    fullScreen->setContext(Qt::WindowShortcut);
    QObject::connect(fullScreen, &QShortcut::activated, &window, [&window] {
        // The exclusive or flips only the full-screen bit, so a maximized window is still marked
        // maximized afterwards.
        window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
    });
}

}  // namespace quorvane
