/*
 * Searches the object tree below a root for tagged widgets or along a path of names, and words the
 * errors for failed look-ups. The tag functions share one recursive walk, while ResolvePath steps
 * down one level per segment. The throwing helpers also serve the templates in the header.
 */
#include "platform/scene.h"

#include <QStringList>
#include <QVariant>

namespace quorvane {
namespace {

// Visits a child before its own children. With `firstOnly`, the check at the top of the loop also
// ends the outer levels once an inner one has found a match.
void CollectTagged(QObject& parent, const QString& tag, bool firstOnly, QList<QWidget*>& found) {
    for (QObject* child : parent.children()) {
        if (firstOnly && !found.isEmpty()) {
            return;
        }
        if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr) {
            const QVariant value = widget->property("tag");
            // A widget without the property gives an invalid variant, whose text is empty. Without
            // the validity check, an empty `tag` would match every untagged widget.
            if (value.isValid() && value.toString() == tag) {
                found.append(widget);
            }
        }
        // Descends through objects that are not widgets too, since widgets may sit below them.
        CollectTagged(*child, tag, firstOnly, found);
    }
}

QObject* DirectChild(QObject& parent, const QString& name) {
    return parent.findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
}

}  // namespace

SceneLookupError::SceneLookupError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

namespace scene_detail {

QString Describe(const QObject& object) {
    const QString name = object.objectName();
    return name.isEmpty() ? QString("an unnamed ") + object.metaObject()->className()
                          : "\"" + name + "\"";
}

void ThrowMissingName(const QObject& root, const QString& name) {
    throw SceneLookupError("No element named \"" + name + "\" under " + Describe(root));
}

void ThrowWrongType(const QObject& root, const QString& what, const QObject& found,
                    const char* wanted) {
    throw SceneLookupError("The element " + what + " under " + Describe(root) + " is a " +
                           found.metaObject()->className() + ", not a " + wanted);
}

QObject& ResolvePath(QObject& root, const QString& path) {
    QObject* current = &root;
    const QStringList segments = path.split('/');
    for (const QString& segment : segments) {
        // Empty segments, as in "A//B", "/A" or an empty path, fail here rather than being looked
        // up by an empty name.
        QObject* next = segment.isEmpty() ? nullptr : DirectChild(*current, segment);
        if (next == nullptr) {
            // Names the step that failed as well as the whole path: for "A/B" with only A present,
            // the message ends with "A" has no child named "B".
            throw SceneLookupError("No element at path \"" + path + "\" under " + Describe(root) +
                                   ": " + Describe(*current) + " has no child named \"" + segment +
                                   "\"");
        }
        current = next;
    }
    return *current;
}

}  // namespace scene_detail

QWidget& FindByTag(QObject& root, const QString& tag) {
    QList<QWidget*> found;
    CollectTagged(root, tag, true, found);
    if (found.isEmpty()) {
        throw SceneLookupError("No element tagged \"" + tag + "\" under " +
                               scene_detail::Describe(root));
    }
    return *found.front();
}

QList<QWidget*> FindAllByTag(QObject& root, const QString& tag) {
    QList<QWidget*> found;
    CollectTagged(root, tag, false, found);
    return found;
}

bool IsActiveInHierarchy(const QWidget& widget) {
    // isVisible() already takes the ancestors into account. It stays true for a widget that is
    // merely covered by another window or in a minimised one.
    return widget.isVisible();
}

}  // namespace quorvane
