// The client's view of an online game, fed the server's messages as the room would send them.
#include "online/online_game.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <utility>
#include <vector>

#include "online_seat.h"
#include "platform/log.h"
#include "platform/manual_clock.h"

namespace quorvane {
namespace {

using Side = OnlineGame::Side;

// These tests drive an OnlineGame without a page. Receive plays the server, the request methods
// play the user, and the send callback collects what would go out. Signal spies count what the
// game announces, a hand-driven clock makes the remaining times exact, and a log sink counts the
// warnings for dropped messages. A request never changes the position: the move is made when
// "moved" comes back, and until then, or until "refused", further moves are held back.
QVariantMap Clock(qint64 white, qint64 black, const QVariant& running, qint64 increment = 2000) {
    return {{"white", white}, {"black", black}, {"increment", increment}, {"running", running}};
}

// Side to move and number of moves always agree here: an even count gives white. With no clock
// passed in, the game is untimed.
QVariantMap Start(const QString& you, const QStringList& moves = {},
                  const QVariant& clock = QVariant()) {
    QVariantList list;
    for (const QString& m : moves) {
        list.append(m);
    }
    return {{"white", "alice"},
            {"black", "bob"},
            {"you", you},
            {"moves", list},
            {"turn", moves.size() % 2 == 0 ? "white" : "black"},
            {"clock", clock},
            {"drawOffer", QVariant()}};
}

// The clock is declared before the game, which takes it on construction. It starts at 100 seconds,
// not zero; the tests depend only on the time that passes.
struct OnlineGameTest : ::testing::Test {
    OnlineGameTest()
        : game(
              [this](const QString& type, const QVariantMap& payload) {
                  sent.emplace_back(type, payload);
                  return true;
              },
              clock) {}

    // The move is taken from the game's own list, so it carries the type the rules gave it. The
    // list is empty when the player may not move, and then the failure is recorded and a plain
    // move returned, so the caller can go on.
    Move LegalMoveFrom(const char* from, const char* to) {
        const int f = BitBoardUtils::GetSquareNumber(from);
        const int t = BitBoardUtils::GetSquareNumber(to);
        for (const Move& m : game.MovesFrom(f)) {
            if (m.To == t) {
                return m;
            }
        }
        ADD_FAILURE() << "no move " << from << to;
        return Move(f, t, false);
    }

    ManualClock clock{100.0};
    std::vector<std::pair<QString, QVariantMap>> sent;
    OnlineGame game;
    log::CaptureSink logs;
};

TEST_F(OnlineGameTest, StartSeatsThePlayersAndAMoveIsSentOnlyWhenLegalAndOurs) {
    QSignalSpy started(&game, &OnlineGame::Started);
    game.Receive("start", Start("white"));
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(game.phase(), OnlineGame::Phase::PLAYING);
    EXPECT_EQ(game.whiteNick(), "alice");
    EXPECT_EQ(game.you(), Side::WHITE);
    EXPECT_TRUE(game.IsYourTurn());
    EXPECT_FALSE(game.HasClock());

    // Not a legal move: nothing sent.
    EXPECT_FALSE(game.RequestMove(Move(52, 28, false)));  // e2-e5
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(game.RequestMove(LegalMoveFrom("e2", "e4")));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "move");
    EXPECT_EQ(sent[0].second.value("move").toString(), "e2e4");
    // The board waits for the server: the move is not made, and no second move goes out.
    EXPECT_TRUE(game.moves().empty());
    // 51 to 35 is d2-d4, a legal first move. It is turned down only because e2-e4 still awaits its
    // answer.
    EXPECT_FALSE(game.RequestMove(Move(51, 35, false)));
    EXPECT_TRUE(game.MovesFrom(51).empty());

    // The spy is set after the request, so its one signal can come only from the server's message.
    QSignalSpy made(&game, &OnlineGame::MoveMade);
    game.Receive("moved", QVariantMap{{"move", "e2e4"}, {"turn", "black"}, {"clock", QVariant()}});
    ASSERT_EQ(made.count(), 1);
    ASSERT_EQ(game.moves().size(), 1u);
    EXPECT_EQ(OnlineGame::MoveText(game.moves()[0]), "e2e4");
    EXPECT_EQ(game.turn(), Side::BLACK);
    EXPECT_FALSE(game.IsYourTurn());
    // The same move fails again, now for another reason: it is Black's turn.
    EXPECT_FALSE(game.RequestMove(Move(51, 35, false)));
}

TEST_F(OnlineGameTest, ARefusalFreesTheNextMoveAndChangesNothingElse) {
    game.Receive("start", Start("white"));
    ASSERT_TRUE(game.RequestMove(LegalMoveFrom("d2", "d4")));
    QSignalSpy refused(&game, &OnlineGame::Refused);
    game.Receive("refused", QVariantMap{{"reason", "not your turn"}});
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused[0][0].toString(), "not your turn");
    EXPECT_TRUE(game.moves().empty());
    // The very same move is accepted a second time. Had the refusal left the first request
    // pending, the player could not move again.
    EXPECT_TRUE(game.RequestMove(LegalMoveFrom("d2", "d4")));
}

TEST_F(OnlineGameTest, MessagesThatDoNotFitAreIgnored) {
    QSignalSpy made(&game, &OnlineGame::MoveMade);
    // Before the start.
    game.Receive("moved", QVariantMap{{"move", "e2e4"}, {"turn", "black"}, {"clock", QVariant()}});
    // After this start it is Black's turn, so e7-e5 would be a good move and the entries that use
    // it fail for their other fields alone.
    game.Receive("start", Start("black", {"e2e4"}));
    ASSERT_EQ(game.moves().size(), 1u);
    // A message is taken whole or not at all. The legal e7-e5 with a clock of "soon" must not be
    // played first and rejected afterwards, and the impossible "start" must not replace the names
    // before its moves have been tried.
    const std::vector<std::pair<const char*, QVariant>> bad = {
        {"moved", QVariantMap{{"move", "e7e4"}, {"turn", "white"}}},  // illegal for Black
        {"moved", QVariantMap{{"move", "e2e4"}}},                     // White's, out of turn
        {"moved", QVariantMap{{"move", 42}}},                         // not a text
        {"moved", QVariantMap{{"move", "e7e5"}, {"clock", "soon"}}},  // clock of no shape
        {"moved", QVariantMap{{"move", "e7e5"}, {"turn", "green"}}},  // no such side
        {"moved", QVariant("e7e5")},                                  // not a map
        {"start", QVariantMap{{"white", "x"},
                              {"black", "y"},
                              {"you", "white"},
                              {"moves", QVariantList{"e2e5"}}}},  // an impossible game
        {"over", QVariantMap{{"result", "2-0"}, {"reason", "time"}}},
        {"over", QVariantMap{{"result", "1-0"}, {"reason", "boredom"}}},
        {"draw_offered", QVariantMap{{"by", 1}}},
        {"presence", QVariantMap{{"white", "yes"}, {"black", true}}},
    };
    for (const auto& [type, payload] : bad) {
        game.Receive(type, payload);
    }
    EXPECT_EQ(made.count(), 0);
    EXPECT_EQ(game.moves().size(), 1u);
    EXPECT_EQ(game.whiteNick(), "alice");
    EXPECT_EQ(game.phase(), OnlineGame::Phase::PLAYING);
    EXPECT_FALSE(game.drawOfferBy());
    EXPECT_TRUE(game.OpponentConnected());
    // One warning is expected for each dropped message: eleven in the list and one from before the
    // start, twelve in all. A message that was dropped in silence or reported twice would show
    // here.
    EXPECT_EQ(logs.Count(log::Level::Warning), bad.size() + 1);  // and the early "moved"
    // The game goes on after all of that.
    game.Receive("moved", QVariantMap{{"move", "e7e5"}, {"turn", "white"}, {"clock", QVariant()}});
    EXPECT_EQ(made.count(), 1);
}

// The time left is the server's last figure less what has passed since it came, for the running
// side only. After 1.5 s White has 300000 - 1500 = 298500 ms.
TEST_F(OnlineGameTest, TheRunningClockCountsDownFromTheServersLastWord) {
    game.Receive("start", Start("black", {}, Clock(300000, 300000, "white")));
    ASSERT_TRUE(game.HasClock());
    clock.Advance(1.5);
    EXPECT_EQ(game.RemainingMs(Side::WHITE), 298500);
    EXPECT_EQ(game.RemainingMs(Side::BLACK), 300000);
    // The new figures replace the local count: White goes from 298500 to 300500 ms, and Black's
    // time starts to run from this moment.
    game.Receive("moved", QVariantMap{{"move", "a2a3"},
                                      {"turn", "black"},
                                      {"clock", Clock(300500, 300000, "black")}});
    clock.Advance(0.25);
    EXPECT_EQ(game.RemainingMs(Side::WHITE), 300500);
    // 300000 ms less the 250 that have passed.
    EXPECT_EQ(game.RemainingMs(Side::BLACK), 299750);
    // Never below zero, and frozen once the game is over.
    clock.Advance(1000);
    EXPECT_EQ(game.RemainingMs(Side::BLACK), 0);
    game.Receive("over", QVariantMap{{"result", "1-0"}, {"reason", "time"}});
    clock.Advance(10);
    EXPECT_EQ(game.RemainingMs(Side::BLACK), 0);
    EXPECT_EQ(game.RemainingMs(Side::WHITE), 300500);
}

TEST_F(OnlineGameTest, AFlagFallShowsTheLosersClockAtZeroThoughOurCountTrailsTheServers) {
    // With no side running, neither clock counts until the first move names one.
    game.Receive("start", Start("white", {}, Clock(300000, 1000, QVariant())));
    game.Receive(
        "moved",
        QVariantMap{{"move", "e2e4"}, {"turn", "black"}, {"clock", Clock(300000, 1000, "black")}});
    clock.Advance(0.995);  // the server's second is over; ours not quite, yet
    game.Receive("over", QVariantMap{{"result", "1-0"}, {"reason", "time"}});
    // By the local count 1000 - 995 = 5 ms would be left. An end by "time" sets the loser's clock
    // to zero, and "1-0" makes Black the loser; White's clock keeps its value.
    EXPECT_EQ(game.RemainingMs(Side::BLACK), 0);
    EXPECT_EQ(game.RemainingMs(Side::WHITE), 300000);
}

TEST_F(OnlineGameTest, DrawOffersStandUntilTheNextMove) {
    game.Receive("start", Start("white"));
    EXPECT_FALSE(game.AcceptDraw());  // nothing to accept
    // The request alone does not make the offer stand. It stands when the server's "draw_offered"
    // names the side.
    ASSERT_TRUE(game.OfferDraw());
    game.Receive("draw_offered", QVariantMap{{"by", "white"}});
    EXPECT_EQ(game.drawOfferBy(), Side::WHITE);
    EXPECT_FALSE(game.OfferDraw());   // ours stands already
    EXPECT_FALSE(game.AcceptDraw());  // and is not ours to accept
    // Set after the offer was announced, the spy counts only its withdrawal by the move.
    QSignalSpy changed(&game, &OnlineGame::DrawOfferChanged);
    game.Receive("moved", QVariantMap{{"move", "e2e4"}, {"turn", "black"}, {"clock", QVariant()}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(game.drawOfferBy());
    game.Receive("draw_offered", QVariantMap{{"by", "black"}});
    ASSERT_TRUE(game.AcceptDraw());
    EXPECT_EQ(sent.back().first, "accept_draw");
}

TEST_F(OnlineGameTest, TheResultIsThePlayersAndIsReportedOncePerGame) {
    // The outcome is seen from the player's seat: 1 for a win, -1 for a loss, 0 for a draw. The
    // result "1-0" is thus 1 for white and -1 for black.
    struct Case {
        const char* you;
        const char* result;
        const char* reason;
        int outcome;
        OnlineGame::Reason expected;
    };
    const Case cases[] = {
        {"white", "1-0", "elimination", 1, OnlineGame::Reason::ELIMINATION},
        {"black", "1-0", "resignation", -1, OnlineGame::Reason::RESIGNATION},
        {"black", "0-1", "abandonment", 1, OnlineGame::Reason::ABANDONMENT},
        {"white", "1/2-1/2", "agreement", 0, OnlineGame::Reason::AGREEMENT},
        {"white", "1/2-1/2", "neither_can_move", 0, OnlineGame::Reason::NEITHER_CAN_MOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        OnlineGame fresh([](const QString&, const QVariantMap&) { return true; }, clock);
        QSignalSpy finished(&fresh, &OnlineGame::Finished);
        fresh.Receive("start", Start(c.you, {"e2e4"}));
        fresh.Receive("over", QVariantMap{{"result", c.result}, {"reason", c.reason}});
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(fresh.OutcomeForYou(), c.outcome);
        EXPECT_EQ(fresh.reason(), c.expected);
        // The player can no longer resign once the game is over, so no request goes out.
        EXPECT_FALSE(fresh.Resign());
        // Coming back to the finished game replays it: still one finish.
        QSignalSpy started(&fresh, &OnlineGame::Started);
        // A "start" for a finished game is not announced as a new one, so the page would not open
        // the game again, and the "over" that follows does not report the result twice.
        fresh.Receive("start", Start(c.you, {"e2e4"}));
        fresh.Receive("over", QVariantMap{{"result", c.result}, {"reason", c.reason}});
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(started.count(), 0);
        EXPECT_EQ(fresh.phase(), OnlineGame::Phase::OVER);
    }
}

// Between the last move and the server's "over" the phase is still PLAYING. The requests must
// therefore look at the position as well as at the phase.
TEST_F(OnlineGameTest, AMoveThatEndsTheGameEndsThePlayersRequestsBeforeTheServerSaysSo) {
    QStringList moves = testing::FindGameEndingIn(testing::BoardEnding::LAST_RANK);
    ASSERT_FALSE(moves.isEmpty());
    const QString last = moves.takeLast();
    // The seat that did not make the last move.
    game.Receive("start", Start(moves.size() % 2 == 0 ? "black" : "white", moves));
    ASSERT_FALSE(game.IsYourTurn());
    game.Receive("moved", QVariantMap{{"move", last}, {"turn", QVariant()}, {"clock", QVariant()}});
    ASSERT_EQ(game.phase(), OnlineGame::Phase::PLAYING);  // "over" is still to come
    // By the order of moves it would now be the player's turn, so the answer can be no only
    // because the game has ended on the board.
    EXPECT_FALSE(game.IsYourTurn());
    EXPECT_FALSE(game.OfferDraw());
    EXPECT_FALSE(game.Resign());
    EXPECT_TRUE(sent.empty());
}

TEST_F(OnlineGameTest, AReconnectionRebuildsTheWholeGame) {
    game.Receive("start", Start("white", {"e2e4"}));
    // Black is marked as away first, so that the check after the new start shows that this state
    // is reset and not carried over.
    game.Receive("presence", QVariantMap{{"white", true}, {"black", false}});
    EXPECT_FALSE(game.OpponentConnected());
    // The replay takes en passant too: e4-e5, d7-d5, e5xd6.
    QSignalSpy started(&game, &OnlineGame::Started);
    // Six half-moves replace the single one known before, and the even number gives the turn to
    // White.
    game.Receive("start", Start("white", {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "a6a5"},
                                Clock(1000, 2000, "white")));
    ASSERT_EQ(started.count(), 1);
    ASSERT_EQ(game.moves().size(), 6u);
    // The fifth move takes the pawn on d5 by passing behind it to d6. Replayed as a plain capture
    // on d6, it would leave that pawn standing, hence the look at square 27 below.
    EXPECT_EQ(game.moves()[4].Type, MoveType::ENPASSANT);
    EXPECT_EQ(game.engine().GetBoardState().BlackPawns & BitBoardUtils::GetMask(27), 0u);  // d5
    EXPECT_TRUE(game.IsYourTurn());
    EXPECT_TRUE(game.OpponentConnected());
    // White's clock is the running one, so Black's must be exactly what the server sent.
    EXPECT_EQ(game.RemainingMs(Side::BLACK), 2000);
}

}  // namespace
}  // namespace quorvane
