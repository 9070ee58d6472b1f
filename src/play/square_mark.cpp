/*
 * Builds the spoken description of a square by appending translated fragments in a fixed order:
 * label, contents, selection, mark. Fragments bring their own leading comma, so an absent one
 * leaves no gap.
 */
#include "play/square_mark.h"

#include <QCoreApplication>

namespace quorvane {

QString DescribeSquare(const SquareView& view) {
    // The length is passed explicitly because a string_view need not end in a null character.
    QString text =
        QString::fromLatin1(view.label.data(), static_cast<qsizetype>(view.label.size()));
    if (!view.hasPawn) {
        text += QCoreApplication::translate("Square", ", empty");
    } else if (view.pawnColorBlack) {
        text += QCoreApplication::translate("Square", ", black pawn");
    } else {
        text += QCoreApplication::translate("Square", ", white pawn");
    }
    if (view.selected) {
        text += QCoreApplication::translate("Square", ", selected");
    }
    switch (view.mark) {
        case SquareMark::POSSIBLE_MOVE:
            text += QCoreApplication::translate("Square", ", possible move");
            break;
        case SquareMark::LAST_MOVE:
            text += QCoreApplication::translate("Square", ", last move");
            break;
        case SquareMark::NONE:
            break;
    }
    return text;
}

}  // namespace quorvane
