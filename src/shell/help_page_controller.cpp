/*
 * Waits for the page's first show event and then loads the help document into the text browser, or
 * loads it in the constructor when the page is already visible. One flag, set by the load itself,
 * keeps later shows from loading again.
 */
#include "shell/help_page_controller.h"

#include <QEvent>
#include <QTextBrowser>
#include <QUrl>

#include "platform/log.h"
#include "platform/scene.h"

namespace quorvane {

HelpPageController::HelpPageController(QWidget& page)
    : QObject(&page), page_(page), text_(FindByName<QTextBrowser>(page, "HelpText")) {
    setObjectName("HelpPageController");
    page.installEventFilter(this);
    if (page.isVisible()) {
        Load();
    }
}

bool HelpPageController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &page_ && event->type() == QEvent::Show && !loaded_) {
        Load();
    }
    // Returning false lets the page go on to handle the event itself.
    return false;
}

void HelpPageController::Load() {
    // Set before the checks, so a missing or unreadable document is reported once and not tried
    // again on later shows.
    loaded_ = true;
    const QUrl source(text_.property("contentSource").toString());
    if (!source.isValid() || source.isEmpty()) {
        log::Warning("The help page names no document to show");
        return;
    }
    text_.setSource(source);
    if (text_.document()->isEmpty()) {
        log::Warning(
            ("The help document " + source.toString() + " could not be read").toStdString());
    }
}

}  // namespace quorvane
