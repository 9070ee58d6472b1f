#pragma once
// The application window: the board between the computer's caption (top) and the user's
// caption (bottom), the turn status, and a control for a new game.
//
// The window owns the board and the game controller and uses the shared services it is given
// (which must outlive it); closing it stops the computer's search and joins it before anything
// is torn down.

#include <QMainWindow>
#include <memory>

#include "ai/difficulty.h"
#include "platform/event.h"
#include "platform/frame_loop.h"

class QLabel;
class QPushButton;

namespace quorvane {

class AppServices;
class Board;
class Game;
struct GameFinishedEventArgs;
struct TurnChangeEventArgs;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    void StartGame(bool playBlack, Difficulty difficulty);
    [[nodiscard]] Game& game() { return *game_; }
    [[nodiscard]] Board& board() { return *board_; }
    [[nodiscard]] FrameLoop& frameLoop() { return loop_; }

  private:
    void AskForNewGame();
    void OnTurnChanged(const TurnChangeEventArgs& e);
    void OnGameFinished(const GameFinishedEventArgs& e);
    [[nodiscard]] static QString HowTheGameEnded(const GameFinishedEventArgs& e);

    AppServices& services_;
    FrameLoop& loop_;
    Board* board_;
    QLabel* upText_;
    QLabel* downText_;
    QLabel* status_;
    QPushButton* newGame_;
    std::unique_ptr<Game> game_;
    bool playBlack_ = false;
    Difficulty difficulty_ = Difficulty::DIFFICULTY_MEDIUM;
};

}  // namespace quorvane
