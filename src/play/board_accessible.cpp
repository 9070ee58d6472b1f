/*
 * Registers a factory that gives Qt an accessibility interface for each Board, and answers the
 * focus query with the interface of the square the keyboard works on.
 */
#include "play/board_accessible.h"

#include "play/board.h"

namespace quorvane {
namespace {

QAccessibleInterface* MakeBoardAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(Board::staticMetaObject.className())) {
        if (auto* board = qobject_cast<Board*>(object)) {
            return new BoardAccessible(*board);
        }
    }
    return nullptr;
}

}  // namespace

BoardAccessible::BoardAccessible(Board& board)
    : QAccessibleWidget(&board, QAccessible::Grouping), board_(board) {}

QAccessibleInterface* BoardAccessible::focusChild() const {
    if (!board_.hasFocus()) {
        return nullptr;
    }
    const auto found = board_.allSquares().find(board_.focusSquare());
    // The map is empty until the grid is built, while the focus square has a number from the
    // start, so there may be no widget to report yet.
    if (found == board_.allSquares().end()) {
        return nullptr;
    }
    return QAccessible::queryAccessibleInterface(found->second);
}

void BoardAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&MakeBoardAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace quorvane
