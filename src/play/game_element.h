#pragma once
// The game page's element "Game": it holds the board view and carries the game controller.
//
// Designed into the page (so it has the plain widget constructor); Attach() then builds the
// board and the controller on the given frame loop, whose per-frame step drains the computer's
// moves while the element is shown. The controller is destroyed before the board, so the
// computer's search is joined while the board still exists.

#include <QWidget>
#include <memory>

namespace quorvane {

class Board;
class Dispatcher;
class FrameLoop;
class Game;

class GameElement : public QWidget {
    Q_OBJECT

  public:
    explicit GameElement(QWidget* parent = nullptr);
    ~GameElement() override;

    // Once; the loop and the dispatcher must outlive the element.
    void Attach(FrameLoop& loop, Dispatcher& dispatcher);

    // Throw SceneLookupError before Attach().
    [[nodiscard]] Game& game() const;
    [[nodiscard]] Board& board() const;

  private:
    Board* board_ = nullptr;
    std::unique_ptr<Game> game_;
};

}  // namespace quorvane
