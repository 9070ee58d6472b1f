/*
 * Creates the widgets that fill the grid; a label is a plain wrapper whose layout, without
 * margins, gives its whole area to a styled text.
 */
#include "play/board_templates.h"

#include <QLabel>
#include <QVBoxLayout>

#include "play/square.h"

namespace quorvane {
namespace {

const QColor kLabelTextColor(0xF3, 0xE4, 0xC8);

}  // namespace

Square* MakeSquareElement(QWidget& parent) {
    auto* square = new Square(&parent);
    square->show();
    return square;
}

QWidget* MakeLabelElement(QWidget& parent) {
    auto* element = new QWidget(&parent);
    auto* layout = new QVBoxLayout(element);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(element);
    text->setObjectName("Label");
    text->setAlignment(Qt::AlignCenter);
    // Mouse events over the text go to the widget beneath it.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The getters give read-only access, so palette and font are changed as copies and set back.
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, kLabelTextColor);
    text->setPalette(palette);
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    layout->addWidget(text);
    element->show();
    return element;
}

}  // namespace quorvane
