/*
 * Listens for the end of a game and passes the outcome on to the statistics and the tracker.
 * Observe and the Finished signal both lead to Record, where a mark on the game lets the first
 * call through and stops the rest.
 */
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
    // With the recorder as context object, the connection ends when either side is destroyed, so
    // neither captured reference is used too late.
    connect(&game, &OnlineGame::Finished, this, [this, &game] { Record(game); });
    if (game.phase() == OnlineGame::Phase::OVER) {
        Record(game);
    }
}

void OnlineResultRecorder::Record(OnlineGame& game) {
    // An unset property reads as false, so an unmarked game passes.
    if (game.property(kCountedProperty).toBool()) {
        return;
    }
    // Set before the services are called, so a repeated end arriving during those calls is not
    // counted again.
    game.setProperty(kCountedProperty, true);
    if (stats_ != nullptr) {
        stats_->OnGameFinished(game.OutcomeForYou());
    }
    if (tracker_ != nullptr) {
        tracker_->OnOnlineGameFinished(BoardResult(game.result()), MethodName(game.reason()),
                                       static_cast<int>(game.moves().size()));
    }
}

// The codes are mapped case by case, so the order of the enum's values does not matter.
int OnlineResultRecorder::BoardResult(OnlineGame::Result result) {
    switch (result) {
        case OnlineGame::Result::WHITE_WINS:
            return Engine::RESULT_WHITE_WINS;
        case OnlineGame::Result::BLACK_WINS:
            return Engine::RESULT_BLACK_WINS;
        case OnlineGame::Result::DRAW:
            return Engine::RESULT_DRAWN;
        case OnlineGame::Result::NONE:
            break;
    }
    return Engine::RESULT_GAME_NOT_OVER;
}

QString OnlineResultRecorder::MethodName(OnlineGame::Reason reason) {
    return online::ReasonName(reason);
}

}  // namespace quorvane
