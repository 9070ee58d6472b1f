#pragma once
// A person can only tap what is shown: Tap fails the running test (and returns false) for a
// widget that is not visible, and otherwise clicks it with the left button. A check box or a
// radio button is clicked on its indicator, elsewhere the click lands in the centre.

#include <QWidget>

namespace quorvane {

bool Tap(QWidget& widget);

}  // namespace quorvane
