/*
 * Builds the board and its game controller on the first Attach() call and hands them out
 * afterwards; later calls change nothing.
 */
#include "play/game_element.h"

#include <QVBoxLayout>

#include "platform/frame_loop.h"
#include "platform/scene.h"
#include "play/board.h"
#include "play/game.h"

namespace quorvane {
GameElement::GameElement(QWidget* parent) : QWidget(parent) {}

GameElement::~GameElement() {
    game_.reset();
}

void GameElement::Attach(FrameLoop& loop, Dispatcher& dispatcher) {
    if (game_) {
        return;
    }
    // The element is the board's Qt parent and deletes it, so board_ needs no delete of its own.
    board_ = new Board(loop, this);
    board_->setObjectName("Board");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(board_);
    game_ = std::make_unique<Game>(*board_, dispatcher);
    (void)loop.AddFrameStep(*this, [this] { game_->FrameStep(); });
}

Game& GameElement::game() const {
    if (!game_) {
        throw SceneLookupError("The element " + scene_detail::Describe(*this) +
                               " carries no game controller");
    }
    return *game_;
}

// game() is called for its throw, since board_ is null until Attach() has run.
Board& GameElement::board() const {
    (void)game();
    return *board_;
}

}  // namespace quorvane
