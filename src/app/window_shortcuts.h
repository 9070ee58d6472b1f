#pragma once
// The window's own shortcuts: Ctrl+N for a new game (the options page), F11 to switch full
// screen on and off. Quit (Ctrl+Q) and Back (Escape) are the page bindings'; takeback
// (Ctrl+Z) is the game page's. The navigator must outlive the window's shortcuts.

class QMainWindow;

namespace quorvane {

class Navigator;

void BindWindowShortcuts(QMainWindow& window, Navigator& navigator);

}  // namespace quorvane
