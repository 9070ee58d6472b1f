/*
 * Looks up the status label once and keeps a reference to it; reading and writing go straight to
 * the label, with no copy of the text here.
 */
#include "shell/loading_controller.h"

#include <QLabel>

#include "platform/scene.h"

namespace quorvane {

LoadingController::LoadingController(QWidget& page)
    : QObject(&page), statusText_(FindByName<QLabel>(page, "LoadingStatus")) {
    setObjectName("LoadingController");
}

QString LoadingController::Status() const {
    return statusText_.text();
}

void LoadingController::SetStatus(const QString& status) {
    statusText_.setText(status);
}

}  // namespace quorvane
