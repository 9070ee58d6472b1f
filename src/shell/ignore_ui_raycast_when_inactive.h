#pragma once
// A hit-test filter: the element that carries it, and everything inside it, ignores taps (mouse
// presses, releases and double clicks) while the element is not active in the hierarchy, i.e.
// while it or any ancestor is hidden. It watches children added later too. It is owned by the
// element.

#include <QObject>
#include <QPointF>

class QWidget;

namespace quorvane {

class IgnoreUiRaycastWhenInactive : public QObject {
    Q_OBJECT

  public:
    // Installs itself on `element`, which becomes its parent.
    explicit IgnoreUiRaycastWhenInactive(QWidget& element);

    // The point is not used: only whether the element is active decides.
    [[nodiscard]] bool IsRaycastLocationValid(QPointF screenPoint) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QObject& object);

    QWidget& element_;
};

}  // namespace quorvane
