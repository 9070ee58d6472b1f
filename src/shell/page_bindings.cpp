/*
 * Connects buttons and keys to calls on the navigator, the options controller or the window.
 * Controls are looked up while binding, so a missing one stops the set-up at once, whereas a
 * failing navigator or options call is caught and logged when the control is used. Escape has no
 * fixed target: GoBack() picks one from the page that is visible. The connections hold the
 * navigator and the options controller by address, so both must live as long as the controls can
 * be used.
 */
#include "shell/page_bindings.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <functional>

#include "platform/log.h"
#include "platform/scene.h"
#include "progress/achievements_page_controller.h"
#include "shell/navigator.h"
#include "shell/options_controller.h"

namespace quorvane {
namespace {

// Control handlers never let an exception into Qt's event loop.
void Guarded(const char* what, const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        // Must run inside the handler, because the current exception is gone once the block ends.
        log::ErrorFromCurrentException(what);
    }
}

// Keeps `what` as a bare pointer, so it must outlive the connection, as a string literal does. The
// button is also the connection's context, so the action goes away with it.
void Bind(QWidget& window, const char* path, const char* what, std::function<void()> action) {
    QAbstractButton& button = FindByPath<QAbstractButton>(window, path);
    QObject::connect(&button, &QAbstractButton::clicked, &button,
                     [what, action = std::move(action)] { Guarded(what, action); });
}

// The platform's quit keys; Ctrl+Q where the platform names none (Windows, offscreen).
QList<QKeySequence> QuitKeys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (keys.isEmpty()) {
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    }
    return keys;
}

QWidget& PageOf(QWidget& window, const char* name) {
    return FindByName(window, name);
}

}  // namespace

// Call it once per scene: a second call would connect the buttons again, and one click would then
// run its action twice.
void BindPageControls(QWidget& window, Navigator& navigator, OptionsController& options) {
    // The paths below begin with page names, so they are resolved from the pages' parent, which
    // need not be the window itself.
    QWidget& scene = *FindByName(window, "TitlePage").parentWidget();
    Navigator* nav = &navigator;
    Bind(scene, "TitlePage/Resume", "Resume", [nav] { nav->ResumeGame(); });
    Bind(scene, "TitlePage/NewGame", "New game", [nav] { nav->ShowOptionsPage(); });
    Bind(scene, "TitlePage/Achievements", "Achievements", [nav] { nav->ShowAchievements(); });
    Bind(scene, "TitlePage/Statistics", "Statistics", [nav] { nav->ShowStatistics(); });
    Bind(scene, "TitlePage/Help", "Help", [nav] { nav->ShowHelp(); });
    Bind(scene, "TitlePage/Legal", "Legal", [nav] { nav->ShowLegalStuff(); });
    Bind(scene, "TitlePage/Quit", "Quit", [&window] { window.close(); });
    Bind(scene, "OptionsPage/Start", "Start", [&options] { options.NewGame(); });
    Bind(scene, "OptionsPage/Back", "Back", [nav] { nav->ShowTitlePageFromOptions(); });
    Bind(scene, "GameBoardPage/Menu", "Menu", [nav] { nav->ShowTitlePageWithResume(); });
    Bind(scene, "GameBoardPage/Continue", "Continue", [nav] { nav->ShowTitlePage(); });
    Bind(scene, "HelpPage/Back", "Back", [nav] { nav->ShowTitlePageMaybeWithResume(); });
    auto& achievements =
        FindByName<AchievementsPageController>(FindByName(scene, "AchievementsPage"), QString());
    // This page announces Back through a signal of its controller, not through a button known
    // here, so Bind() does not fit and the guard is written out.
    QObject::connect(&achievements, &AchievementsPageController::BackRequested, &achievements,
                     [nav] { Guarded("Back", [nav] { nav->ShowTitlePageMaybeWithResume(); }); });
    Bind(scene, "StatisticsPage/Back", "Back", [nav] { nav->ShowTitlePageFromStatistics(); });

    auto* quit = new QShortcut(&window);
    quit->setKeys(QuitKeys());
    // Quit works while another window of the application has the focus, unless a modal one blocks
    // it; Escape below is limited to this window, so it does not change pages behind another
    // active one.
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, &window, [&window] { window.close(); });
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    back->setContext(Qt::WindowShortcut);
    QObject::connect(back, &QShortcut::activated, &window,
                     [&window, nav] { Guarded("Back", [&] { GoBack(window, *nav); }); });
}

// On the title, game and loading pages no branch matches and the key does nothing. With the help
// page shown, for example, the first test fails and the second leads to the same operation as that
// page's Back button.
void GoBack(QWidget& window, Navigator& navigator) {
    if (PageOf(window, "OptionsPage").isVisible()) {
        navigator.ShowTitlePageFromOptions();
    } else if (PageOf(window, "HelpPage").isVisible() ||
               PageOf(window, "AchievementsPage").isVisible()) {
        navigator.ShowTitlePageMaybeWithResume();
    } else if (PageOf(window, "StatisticsPage").isVisible()) {
        navigator.ShowTitlePageFromStatistics();
    }
}

}  // namespace quorvane
