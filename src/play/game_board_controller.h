#pragma once
// Runs the game page around the board: starts a game on the page's game controller (the
// element "Game"), shows who plays which colour ("UpColor", "DownColor") and whose turn it is
// ("UpStatus" while the computer thinks, "DownStatus"), and at the end shows the result, swaps
// "Menu" for "Continue", and hands the outcome to analytics and to the statistics, once per
// finished game.
//
// The page element owns the controller. The elements are looked up on first use; a missing
// one makes NewGame throw SceneLookupError naming it before anything starts. The tracker must
// outlive the controller, and the statistics (Stats::Instance) must have started before the
// first game ends. Main thread only.

#include <QObject>
#include <QPointer>

#include "ai/difficulty.h"
#include "platform/event.h"
#include "play/game_finished_event_args.h"
#include "play/saved_game.h"
#include "play/turn_change_event_args.h"
#include "rules/engine.h"

class QLabel;
class QWidget;

namespace quorvane {

class FitTextLabel;
class Game;
class GameElement;
class Tracker;

class GameBoardController : public QObject {
    Q_OBJECT

  public:
    inline static const QString playerIsWhite = QStringLiteral("You (White)");
    inline static const QString playerIsBlack = QStringLiteral("You (Black)");
    inline static const QString aiIsWhite = QStringLiteral("AI (White)");
    inline static const QString aiIsBlack = QStringLiteral("AI (Black)");

    GameBoardController(QWidget& page, Tracker& tracker);
    ~GameBoardController() override;

    void NewGame(bool playBlack, Difficulty difficulty);
    // Brings back a game of an earlier run: replays its moves, then goes on as NewGame does,
    // except that the turn status shows at once.
    void ResumeGame(const SavedGame& saved);

    void OnTurnChanged(Game& sender, const TurnChangeEventArgs& e);
    void OnGameFinished(Game& sender, const GameFinishedEventArgs& e);

    void GetComponents();
    void addListeners();
    void removeListeners(Game& game);

  private:
    void ShowSides(bool playBlack);
    void ShowPlaying();

    QWidget& page_;
    Tracker& tracker_;
    Game* game_ = nullptr;
    // The game dies with its element, which may go before the controller.
    QPointer<GameElement> gameElement_;
    QPointer<FitTextLabel> upText_;
    QPointer<FitTextLabel> downText_;
    QPointer<QWidget> upStatus_;
    QPointer<QLabel> downStatus_;
    QPointer<QWidget> continueBtn_;
    QPointer<QWidget> menu_;
    SubscriptionId turnChanged_ = 0;
    SubscriptionId gameFinished_ = 0;
};

}  // namespace quorvane
