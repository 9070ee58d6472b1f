/*
 * Installs one event filter on an element and on the widgets below it, and swallows mouse button
 * events while the element is inactive. The state is asked at each event, so nothing has to be
 * updated when a widget is shown or hidden.
 */
#include "shell/ignore_ui_raycast_when_inactive.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

#include "platform/scene.h"

namespace quorvane {

IgnoreUiRaycastWhenInactive::IgnoreUiRaycastWhenInactive(QWidget& element)
    : QObject(&element), element_(element) {
    Watch(element);
}

void IgnoreUiRaycastWhenInactive::Watch(QObject& object) {
    object.installEventFilter(this);
    for (QObject* child : object.children()) {
        if (child->isWidgetType()) {
            Watch(*child);
        }
    }
}

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(QPointF) const {
    return IsActiveInHierarchy(element_);
}

bool IgnoreUiRaycastWhenInactive::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            // The child may still be under construction when this event arrives; isWidgetType()
            // already answers correctly then, while a cast to its final class would not.
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
                // Watch() descends as well, so a subtree built before it was attached is covered
                // whole.
                Watch(*child);
            }
            return false;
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
