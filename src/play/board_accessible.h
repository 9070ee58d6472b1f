#pragma once
// What assistive technology sees of the board: a group of its 64 squares (each a button whose
// name says what it shows) whose focused child is the square under the keyboard focus ring, so
// that moving the ring with the arrow keys is read out square by square.

#include <QAccessibleWidget>

namespace quorvane {

class Board;

class BoardAccessible : public QAccessibleWidget {
  public:
    explicit BoardAccessible(Board& board);

    [[nodiscard]] QAccessibleInterface* focusChild() const override;

    // Registers the interface for every Board; safe to call more than once.
    static void Install();

  private:
    Board& board_;
};

}  // namespace quorvane
