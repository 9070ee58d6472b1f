#include "online/online_result_recorder.h"

#include "progress/online_stats.h"
#include "services/tracker.h"

namespace quorvane {
namespace {

// Marks a game as counted on the game itself, so the mark dies with it.
constexpr const char* kCountedProperty = "quorvaneCounted";

}  // namespace

OnlineResultRecorder::OnlineResultRecorder(OnlineStats* stats, Tracker* tracker, QObject* parent)
    : QObject(parent), stats_(stats), tracker_(tracker) {}

void OnlineResultRecorder::Observe(OnlineGame& game) {
    connect(&game, &OnlineGame::Finished, this, [this, &game] { Record(game); });
    if (game.phase() == OnlineGame::Phase::OVER) {
        Record(game);
    }
}

void OnlineResultRecorder::Record(OnlineGame& game) {
    if (game.property(kCountedProperty).toBool()) {
        return;
    }
    game.setProperty(kCountedProperty, true);
    if (stats_ != nullptr) {
        stats_->OnGameFinished(game.OutcomeForYou());
    }
    if (tracker_ != nullptr) {
        tracker_->OnOnlineGameFinished(BoardResult(game.result()), MethodName(game.reason()),
                                       static_cast<int>(game.moves().size()));
    }
}

int OnlineResultRecorder::BoardResult(OnlineGame::Result result) {
    switch (result) {
        case OnlineGame::Result::WHITE_WINS:
            return 1;
        case OnlineGame::Result::BLACK_WINS:
            return -1;
        case OnlineGame::Result::DRAW:
            return 2;
        case OnlineGame::Result::NONE:
            break;
    }
    return 0;
}

QString OnlineResultRecorder::MethodName(OnlineGame::Reason reason) {
    using R = OnlineGame::Reason;
    switch (reason) {
        case R::ELIMINATION:
            return QStringLiteral("elimination");
        case R::LAST_RANK:
            return QStringLiteral("last_rank");
        case R::NO_MOVES:
            return QStringLiteral("no_moves");
        case R::NEITHER_CAN_MOVE:
            return QStringLiteral("neither_can_move");
        case R::RESIGNATION:
            return QStringLiteral("resignation");
        case R::AGREEMENT:
            return QStringLiteral("agreement");
        case R::TIME:
            return QStringLiteral("time");
        case R::ABANDONMENT:
            return QStringLiteral("abandonment");
        case R::NONE:
            break;
    }
    return {};
}

}  // namespace quorvane
