#pragma once
// The application window: the board between the computer's caption (top) and the user's
// caption (bottom), the turn status, and a control for a new game.
//
// The window owns the frame loop, the board and the game controller; closing it stops the
// computer's search and joins it before anything is torn down.

#include <QMainWindow>
#include <memory>

#include "ai/difficulty.h"
#include "platform/event.h"
#include "platform/frame_loop.h"
#include "platform/steady_clock.h"

class QLabel;
class QPushButton;

namespace quorvane {

class Board;
class Game;
class HintController;
struct GameFinishedEventArgs;
struct TurnChangeEventArgs;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void StartGame(bool playBlack, Difficulty difficulty);
    [[nodiscard]] Game& game() { return *game_; }
    [[nodiscard]] Board& board() { return *board_; }
    [[nodiscard]] FrameLoop& frameLoop() { return loop_; }
    [[nodiscard]] HintController& hint() { return *hint_; }

  private:
    void AskForNewGame();
    void OnTurnChanged(const TurnChangeEventArgs& e);
    void OnGameFinished(const GameFinishedEventArgs& e);
    [[nodiscard]] static QString HowTheGameEnded(const GameFinishedEventArgs& e);

    SteadyClock clock_;
    FrameLoop loop_;
    Board* board_;
    QLabel* upText_;
    QLabel* downText_;
    QLabel* status_;
    QPushButton* newGame_;
    QPushButton* hintButton_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<HintController> hint_;
    bool playBlack_ = false;
    Difficulty difficulty_ = Difficulty::DIFFICULTY_MEDIUM;
};

}  // namespace quorvane
