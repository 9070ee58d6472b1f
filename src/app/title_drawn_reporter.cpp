/*
 * Watches the paint events of the title page and prints its line at the first paint that finds the
 * navigator's start-up finished.
 */
#include "app/title_drawn_reporter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "shell/navigator.h"

namespace quorvane {

TitleDrawnReporter::TitleDrawnReporter(QWidget& titlePage, const Navigator& navigator,
                                       bool exitAfter)
    : QObject(&titlePage), navigator_(navigator), exitAfter_(exitAfter) {
    titlePage.installEventFilter(this);
}

bool TitleDrawnReporter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && !reported_ && navigator_.StartUpFinished()) {
        // Set at once, not in the timer's callback, so a second paint before that callback runs
        // cannot queue another report.
        reported_ = true;
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, [this] {
            std::fputs("Title page drawn\n", stdout);
            std::fflush(stdout);
            if (exitAfter_) {
                QCoreApplication::quit();
            }
        });
    }
    // Never consumes the event, so the page still paints itself.
    return false;
}

}  // namespace quorvane
