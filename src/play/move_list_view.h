#pragma once
// The moves of the game in numbered pairs, White's then Black's, in coordinate form
// ("1. e2-e4 d7-d5", a capture "3. d4xe5"). The row with the last move is marked (current and
// bold) and scrolled into view. It shows whatever list it is given, so it follows takebacks and
// keeps its rows while its page is hidden. Main thread only.

#include <QListWidget>
#include <QString>
#include <span>

#include "rules/move.h"

namespace quorvane {

class MoveListView : public QListWidget {
    Q_OBJECT

  public:
    explicit MoveListView(QWidget* parent = nullptr);

    // moves in the order played, White's first.
    void ShowMoves(std::span<const Move> moves);

    // "e2-e4" for a move whose label is "W: e2-e4".
    [[nodiscard]] static QString CoordinateText(const Move& move);
    // Row `index` (0-based) of the list: pair index + 1, White's move, Black's if there is one.
    [[nodiscard]] static QString PairText(std::span<const Move> moves, std::size_t index);

    [[nodiscard]] QSize sizeHint() const override;
};

}  // namespace quorvane
