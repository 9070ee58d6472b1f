#pragma once
// Which navigator operation each control of the pages triggers, and the keys: Escape goes back
// from the options, help, achievements and statistics pages to the title page; Ctrl+Q
// (QKeySequence::Quit, or Ctrl+Q where the platform names no quit key) closes the window from
// every page. A control whose operation fails is
// logged at error level and the application goes on. Throws SceneLookupError when a control
// is missing from the scene.

class QWidget;

namespace quorvane {

class Navigator;
class OptionsController;

// `window` is the scene's top-level widget; it is closed by "Quit" and Ctrl+Q.
void BindPageControls(QWidget& window, Navigator& navigator, OptionsController& options);

// The operation Escape performs now, if any: what the shown page's Back control does.
void GoBack(QWidget& window, Navigator& navigator);

}  // namespace quorvane
