#pragma once
// Look-ups of the elements of a page design: by object name, by the dynamic property `tag`,
// or by a path of direct children "A/B". A failed look-up throws SceneLookupError whose message
// names what was missing and where, e.g. No element named "Continue" under "GameBoardPage".
// The returned references are non-owning; the scene keeps ownership. Main thread only.

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace quorvane {

class SceneLookupError : public std::runtime_error {
  public:
    explicit SceneLookupError(const QString& message);
};

namespace scene_detail {
// "GameBoardPage", or the class name for an unnamed object.
[[nodiscard]] QString Describe(const QObject& object);
[[noreturn]] void ThrowMissingName(const QObject& root, const QString& name);
[[noreturn]] void ThrowWrongType(const QObject& root, const QString& what, const QObject& found,
                                 const char* wanted);
[[nodiscard]] QObject& ResolvePath(QObject& root, const QString& path);
}  // namespace scene_detail

// First descendant (at any depth) of type T named `name`.
template <class T = QWidget>
[[nodiscard]] T& FindByName(QObject& root, const QString& name) {
    if (T* typed = root.findChild<T*>(name)) {
        return *typed;
    }
    if (QObject* found = root.findChild<QObject*>(name)) {
        scene_detail::ThrowWrongType(root, "named \"" + name + "\"", *found,
                                     T::staticMetaObject.className());
    }
    scene_detail::ThrowMissingName(root, name);
}

// First widget below root, depth first in child order, whose property "tag" equals `tag`.
[[nodiscard]] QWidget& FindByTag(QObject& root, const QString& tag);
// Every such widget, in the same order; empty when there is none.
[[nodiscard]] QList<QWidget*> FindAllByTag(QObject& root, const QString& tag);

// Resolves "A/B" one segment at a time, each among the direct children of the previous one.
template <class T = QWidget>
[[nodiscard]] T& FindByPath(QObject& root, const QString& path) {
    QObject& found = scene_detail::ResolvePath(root, path);
    if (T* typed = qobject_cast<T*>(&found)) {
        return *typed;
    }
    scene_detail::ThrowWrongType(root, "at path \"" + path + "\"", found,
                                 T::staticMetaObject.className());
}

// True when the widget and all its ancestors are shown.
[[nodiscard]] bool IsActiveInHierarchy(const QWidget& widget);

}  // namespace quorvane
