#pragma once
// Counts finished online games: the player's record (OnlineStats) and the analytics event
// OnlineGameFinished with the board's result code, how the game ended and its number of moves.
// Each observed game is counted once, however often it reports its end (a seat that comes
// back to a finished game hears the end again).
//
// Either service may be null (then it is left out); both must outlive the recorder. Main
// thread only.

#include <QObject>
#include <QString>

#include "online/online_game.h"

namespace quorvane {

class OnlineStats;
class Tracker;

class OnlineResultRecorder : public QObject {
    Q_OBJECT

  public:
    OnlineResultRecorder(OnlineStats* stats, Tracker* tracker, QObject* parent = nullptr);

    // Counts `game` when it finishes (at once when it already has).
    void Observe(OnlineGame& game);

    // The board's result code: 1 White won, -1 Black won, 2 drawn, 0 none.
    [[nodiscard]] static int BoardResult(OnlineGame::Result result);
    // "elimination", ..., "abandonment"; "" for none.
    [[nodiscard]] static QString MethodName(OnlineGame::Reason reason);

  private:
    void Record(OnlineGame& game);

    OnlineStats* stats_;
    Tracker* tracker_;
};

}  // namespace quorvane
