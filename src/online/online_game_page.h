#pragma once
// The page of a game against a person: a thin view of an OnlineGame. It shows what the game
// announces (the board in the player's orientation with the last move marked, the nick names
// and colours, the moves, both clocks counting down between the server's words, whose turn it
// is, a standing draw offer, the opponent's connection, the result) and turns the player's
// taps into the game's requests. It never changes the board on its own: a move appears when
// the server announces it.
//
// Elements (page design online_game_page.ui): "OpponentCaption", "OpponentClock", "Board",
// "YourCaption", "YourClock", "Status", "MoveList", "Resign" (two taps: the first asks to
// confirm), "OfferDraw" (reads "Accept draw" while the opponent's offer stands), and over the
// board the "ResultPanel" with "Continue", which raises ContinueRequested.
//
// The frame loop must outlive the page; a game it observes may go first. Main thread only.

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "online/online_game.h"
#include "platform/event.h"
#include "rules/move.h"

class QLabel;
class QPushButton;

namespace quorvane {

class Board;
class FrameLoop;
class MoveListView;
class OnlineResultPanel;
struct BoardEventArgs;

class OnlineGamePage : public QWidget {
    Q_OBJECT

  public:
    explicit OnlineGamePage(FrameLoop& loop, QWidget* parent = nullptr);
    ~OnlineGamePage() override;

    // Observes `game` from now on, in place of any earlier one; null observes nothing. The
    // page shows the game's present state at once.
    void Observe(OnlineGame* game);
    [[nodiscard]] OnlineGame* game() const { return game_; }

    // While our own connection to the room is lost, the status line says so and taps do
    // nothing; the game's next start (after the reconnection) shows the game again.
    void SetConnectionLost(bool lost);

    [[nodiscard]] Board& board() const { return *board_; }
    [[nodiscard]] OnlineResultPanel& resultPanel() const { return *panel_; }
    [[nodiscard]] QString statusText() const;

    // "4:59" above 20 seconds, "0:19.4" below; "0:00.0" at the end.
    [[nodiscard]] static QString ClockText(qint64 milliseconds);

    // Seconds of real time after which an unconfirmed Resign tap lapses.
    static constexpr double kResignConfirmSeconds = 3.0;

  signals:
    void ContinueRequested();

  private:
    void BindGame();
    void OnStarted();
    void OnMoveMade(const Move& move);
    void OnFinished();
    void OnRefused(const QString& reason);
    void OnSquareClicked(const BoardEventArgs& e);
    void OnResignTapped();
    void OnDrawTapped();
    void RebuildBoard();
    void ClearSelection();
    void DisarmResign();
    void ShowCaptions();
    void ShowClocks();
    void ShowControls();
    void ShowStatus();
    [[nodiscard]] QString TurnText() const;
    [[nodiscard]] QString OpponentNick() const;
    void FrameStep();

    FrameLoop& loop_;
    QPointer<OnlineGame> game_;
    std::vector<QMetaObject::Connection> gameConnections_;
    Board* board_;
    OnlineResultPanel* panel_;
    QLabel* opponentCaption_;
    QLabel* opponentClock_;
    QLabel* yourCaption_;
    QLabel* yourClock_;
    QLabel* status_;
    MoveListView* moveList_;
    QPushButton* resign_;
    QPushButton* offerDraw_;
    SubscriptionId boardTaps_ = 0;
    std::optional<std::vector<Move>> targets_;
    std::optional<Move> lastMove_;
    QString refusal_;
    bool connectionLost_ = false;
    std::optional<double> resignArmedAt_;
};

}  // namespace quorvane
