#include "shell/ignore_ui_raycast_when_inactive.h"

#include <QEvent>
#include <QWidget>

#include "platform/scene.h"

namespace quorvane {

IgnoreUiRaycastWhenInactive::IgnoreUiRaycastWhenInactive(QWidget& element)
    : QObject(&element), element_(element) {
    element.installEventFilter(this);
}

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(QPointF) const {
    return IsActiveInHierarchy(element_);
}

bool IgnoreUiRaycastWhenInactive::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &element_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // A swallowed event never reaches the element.
            return !IsRaycastLocationValid({});
        default:
            return false;
    }
}

}  // namespace quorvane
