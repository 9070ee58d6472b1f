/*
 * Writes a JSON snapshot of the visible window to a file every 100 ms, so that another process can
 * follow the screen. Each tick walks the widget tree afresh and keeps nothing from the previous
 * one. Named buttons, labels and pages go into one list and board squares into another. The probe
 * is a child of the window it reads, so it is deleted along with it.
 */
#include "app/scene_probe.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSaveFile>
#include <QWidget>

#include "platform/log.h"
#include "play/square.h"

namespace quorvane {
namespace {

// The element's name, or for an unnamed one the name a screen reader would say.
QString NameOf(const QWidget& widget) {
    return widget.objectName().isEmpty() ? widget.accessibleName() : widget.objectName();
}

QJsonObject Describe(const QWidget& widget, const QString& text) {
    // Screen coordinates, not window ones: a 100 by 40 widget whose corner is at (200, 300) gives
    // (249, 319), as QRect's centre rounds down.
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    return {{"name", NameOf(widget)}, {"x", centre.x()}, {"y", centre.y()}, {"text", text}};
}

QJsonArray ShownElements(const QWidget& window) {
    QJsonArray elements;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // isVisible is false when a parent is hidden, but stays true for a widget merely covered
        // by another, so stacked pages can appear together.
        if (NameOf(*widget).isEmpty() || !widget->isVisible() ||
            qobject_cast<const Square*>(widget) != nullptr) {
            continue;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            elements.append(Describe(*button, button->text()));
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            elements.append(Describe(*label, label->text()));
        } else if (widget->objectName().endsWith("Page")) {
            elements.append(Describe(*widget, QString()));
        }
    }
    return elements;
}

QJsonArray Squares(const QWidget& window) {
    QJsonArray squares;
    for (const Square* square : window.findChildren<Square*>()) {
        if (!square->isVisible()) {
            continue;
        }
        QJsonObject entry = Describe(*square, QString());
        entry["number"] = square->number();
        // Empty for a free square, otherwise "b" or "w" by the pawn's colour.
        entry["pawn"] = !square->hasPawn() ? "" : square->pawnColorBlack() ? "b" : "w";
        squares.append(entry);
    }
    return squares;
}

}  // namespace

SceneProbe::SceneProbe(QWidget& window, QString filePath)
    : QObject(&window), window_(window), filePath_(std::move(filePath)) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &SceneProbe::Write);
    timer_.start();
}

void SceneProbe::Write() {
    const QJsonObject state{{"elements", ShownElements(window_)}, {"squares", Squares(window_)}};
    QSaveFile file(filePath_);
    // QSaveFile replaces the target only on commit, so a reader never meets half a snapshot. After
    // a failure the previous file stays and the next tick tries again.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(state).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        log::Warning(("Scene probe: cannot write " + filePath_).toStdString());
    }
}

}  // namespace quorvane
