#pragma once
// The two element templates of the board's grid. Each creates a new element as the last child of
// parent, owned by parent through Qt, and shows it (children added to a shown widget stay hidden
// otherwise); it appears when parent does.

#include <QWidget>

namespace quorvane {

class Square;

using SquareTemplate = Square* (*)(QWidget& parent);
using LabelTemplate = QWidget* (*)(QWidget& parent);

// A square: the picture, the Square behaviour and the button in one widget, not yet Init'ed.
[[nodiscard]] Square* MakeSquareElement(QWidget& parent);

// A frame label: a transparent element whose child QLabel named "Label" holds the text,
// centred, in the frame's text colour.
[[nodiscard]] QWidget* MakeLabelElement(QWidget& parent);

}  // namespace quorvane
