/*
 * Chooses the headline from the sign of the outcome and the detail from the reason. Wins and
 * losses have separate tables because the same reason reads differently from each side; draws have
 * a third, which needs no opponent.
 */
#include "online/online_result_text.h"

#include <QObject>

namespace quorvane {
namespace {

using Reason = OnlineGame::Reason;

// The reason tells what befell the loser, here the opponent: RESIGNATION with "alice" gives "alice
// resigned."
QString WonDetail(Reason reason, const QString& opponent) {
    switch (reason) {
        case Reason::ELIMINATION:
            return QObject::tr("You captured every pawn of %1.").arg(opponent);
        case Reason::LAST_RANK:
            return QObject::tr("Your pawn reached the last rank.");
        case Reason::NO_MOVES:
            return QObject::tr("%1 has no move left.").arg(opponent);
        case Reason::RESIGNATION:
            return QObject::tr("%1 resigned.").arg(opponent);
        case Reason::TIME:
            return QObject::tr("%1 ran out of time.").arg(opponent);
        case Reason::ABANDONMENT:
            return QObject::tr("%1 left the game.").arg(opponent);
        // Takes the reasons without a winner's sentence: AGREEMENT, NEITHER_CAN_MOVE and NONE.
        default:
            return QObject::tr("The game is over.");
    }
}

// The same reasons with the roles swapped: now the player resigned, ran out of time or left, and
// the opponent did the capturing.
QString LostDetail(Reason reason, const QString& opponent) {
    switch (reason) {
        case Reason::ELIMINATION:
            return QObject::tr("%1 captured all your pawns.").arg(opponent);
        case Reason::LAST_RANK:
            return QObject::tr("%1 got a pawn to the last rank.").arg(opponent);
        case Reason::NO_MOVES:
            return QObject::tr("You have no move left.");
        case Reason::RESIGNATION:
            return QObject::tr("You resigned.");
        case Reason::TIME:
            return QObject::tr("You lost on time.");
        case Reason::ABANDONMENT:
            return QObject::tr("You left the game.");
        default:
            return QObject::tr("The game is over.");
    }
}

QString DrawDetail(Reason reason) {
    switch (reason) {
        case Reason::AGREEMENT:
            return QObject::tr("Draw agreed.");
        case Reason::NEITHER_CAN_MOVE:
            return QObject::tr("Neither side can move.");
        // A reason that normally names a loser, such as TIME, gets this neutral sentence when the
        // outcome is a draw.
        default:
            return QObject::tr("The game is drawn.");
    }
}

}  // namespace

// Only the sign counts. For TIME against "alice", 1 gives "You won!" with "alice ran out of
// time.", and -1 gives "You lost." with "You lost on time."
OnlineResultText ResultTextFor(int outcomeForYou, Reason reason, const QString& opponent) {
    if (outcomeForYou > 0) {
        return {QObject::tr("You won!"), WonDetail(reason, opponent)};
    }
    if (outcomeForYou < 0) {
        return {QObject::tr("You lost."), LostDetail(reason, opponent)};
    }
    return {QObject::tr("Draw."), DrawDetail(reason)};
}

}  // namespace quorvane
