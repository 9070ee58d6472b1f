// Whole games between two of our clients over the real room server: each way a game ends,
// refusals, a flag fall, a dropped connection that comes back, and the server going away.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "online/reconnect_ticket.h"
#include "online_seat.h"
#include "platform/sqlite_settings_store.h"
#include "room_server_process.h"
#include "tcp_relay.h"

namespace quorvane::testing {
namespace {

using Result = OnlineGame::Result;
using Reason = OnlineGame::Reason;
using Side = OnlineGame::Side;

Reason ReasonOf(BoardEnding ending) {
    switch (ending) {
        case BoardEnding::ELIMINATION:
            return Reason::ELIMINATION;
        case BoardEnding::LAST_RANK:
            return Reason::LAST_RANK;
        case BoardEnding::NO_MOVES:
            return Reason::NO_MOVES;
        case BoardEnding::NEITHER_CAN_MOVE:
            return Reason::NEITHER_CAN_MOVE;
    }
    return Reason::NONE;
}

Result ResultOf(const QString& text) {
    return text == "1-0" ? Result::WHITE_WINS : text == "0-1" ? Result::BLACK_WINS : Result::DRAW;
}

bool BothOver(const OnlinePair& pair) {
    return pair.white.game.phase() == OnlineGame::Phase::OVER &&
           pair.black.game.phase() == OnlineGame::Phase::OVER;
}

void ExpectOver(OnlinePair& pair, Result result, Reason reason, const std::string& what) {
    ASSERT_TRUE(WaitUntil([&] { return BothOver(pair); })) << what;
    for (const OnlineSeat* seat : {&pair.white, &pair.black}) {
        EXPECT_EQ(seat->game.result(), result) << what;
        EXPECT_EQ(seat->game.reason(), reason) << what;
        EXPECT_EQ(seat->finished.count(), 1) << what;
    }
    EXPECT_EQ(pair.white.game.OutcomeForYou(), -pair.black.game.OutcomeForYou()) << what;
}

class OnlineMatchTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString(); }
    RoomServerProcess server;
};

TEST_F(OnlineMatchTest, EveryBoardEndingIsPlayedToTheEndAndBothSeatsAgreeWithOurEngine) {
    for (BoardEnding ending : {BoardEnding::ELIMINATION, BoardEnding::LAST_RANK,
                               BoardEnding::NO_MOVES, BoardEnding::NEITHER_CAN_MOVE}) {
        const QStringList moves = FindGameEndingIn(ending);
        const Replay replay = ReplayOnEngine(moves);
        const std::string what = ReasonText(ending).toStdString();
        ASSERT_EQ(replay.reason, ReasonText(ending));
        OnlinePair pair(server.Url(), "board_" + ReasonText(ending));
        ASSERT_TRUE(pair.Ready()) << what;
        for (const QString& move : moves) {
            ASSERT_TRUE(pair.Play(move)) << what << " at " << move.toStdString();
        }
        ExpectOver(pair, ResultOf(replay.result), ReasonOf(ending), what);
        EXPECT_EQ(pair.white.MoveTexts(), moves);
        EXPECT_EQ(pair.black.MoveTexts(), moves);
        EXPECT_EQ(pair.white.refused.count() + pair.black.refused.count(), 0) << what;
    }
}

TEST_F(OnlineMatchTest, PlayersEndTheGameByResigningAgreeingOrLeaving) {
    struct Case {
        const char* name;
        int movesFirst;
        std::function<void(OnlinePair&)> act;
        Result result;
        Reason reason;
    };
    const Case cases[] = {
        {"white resigns at once", 0, [](OnlinePair& p) { ASSERT_TRUE(p.white.game.Resign()); },
         Result::BLACK_WINS, Reason::RESIGNATION},
        {"black resigns on white's turn", 2,
         [](OnlinePair& p) { ASSERT_TRUE(p.black.game.Resign()); }, Result::WHITE_WINS,
         Reason::RESIGNATION},
        {"a draw offered and accepted", 1,
         [](OnlinePair& p) {
             ASSERT_TRUE(p.white.game.OfferDraw());
             ASSERT_TRUE(WaitUntil([&] { return p.black.game.drawOfferBy() == Side::WHITE; }));
             EXPECT_FALSE(p.white.game.AcceptDraw()) << "one's own offer is not accepted";
             ASSERT_TRUE(p.black.game.AcceptDraw());
         },
         Result::DRAW, Reason::AGREEMENT},
        {"black leaves for good", 3,
         [](OnlinePair& p) { ASSERT_TRUE(p.black.client.LeaveRoom(false)); }, Result::WHITE_WINS,
         Reason::ABANDONMENT},
    };
    const QStringList opening{"e2e4", "d7d5", "e4d5"};
    int room = 0;
    for (const Case& c : cases) {
        OnlinePair pair(server.Url(), "ended" + QString::number(room++));
        ASSERT_TRUE(pair.Ready()) << c.name;
        for (int i = 0; i < c.movesFirst; ++i) {
            ASSERT_TRUE(pair.Play(opening[i])) << c.name;
        }
        c.act(pair);
        if (c.reason == Reason::ABANDONMENT) {
            ASSERT_TRUE(
                WaitUntil([&] { return pair.white.game.phase() == OnlineGame::Phase::OVER; }));
            EXPECT_EQ(pair.white.game.result(), c.result) << c.name;
            EXPECT_EQ(pair.white.game.reason(), c.reason) << c.name;
            continue;
        }
        ExpectOver(pair, c.result, c.reason, c.name);
        EXPECT_EQ(pair.white.game.moves().size(), std::size_t(c.movesFirst)) << c.name;
    }
}

TEST_F(OnlineMatchTest, RefusedRequestsReachOnlyTheSenderAndChangeNothing) {
    OnlinePair pair(server.Url(), "refusals");
    ASSERT_TRUE(pair.Ready());
    ASSERT_TRUE(pair.Play("e2e4"));
    EXPECT_FALSE(pair.white.game.RequestMove(*pair.white.LegalMove("d2d4")))
        << "our own view refuses a move out of turn before it is sent";

    struct Case {
        bool fromWhite;
        QString type;
        QVariantMap payload;
        QString reason;
    };
    const Case cases[] = {
        {true, "move", {{"move", "d2d4"}}, "not your turn"},
        {false, "move", {{"move", "e7e4"}}, "illegal move"},
        {false, "move", {{"move", "e5e6"}}, "illegal move"},
        {false, "move", {{"move", 5}}, "malformed move"},
        {false, "move", {{"mv", "e7e5"}}, "malformed move"},
        {false, "move", {{"move", "e7"}}, "malformed move"},
        {false, "dance", {}, "unknown message"},
        {false, "resign", {{"now", true}}, "unknown message"},
        {false, "accept_draw", {}, "no draw offer to accept"},
    };
    for (const Case& c : cases) {
        OnlineSeat& sender = c.fromWhite ? pair.white : pair.black;
        const int before = int(sender.refused.count());
        ASSERT_TRUE(sender.client.SendRoomMessage(c.type, c.payload));
        ASSERT_TRUE(WaitUntil([&] { return sender.refused.count() > before; }))
            << c.reason.toStdString();
        EXPECT_EQ(sender.refused.last().at(0).toString(), c.reason);
    }
    // A legal move after them all: anything sent to White before it would have arrived first.
    ASSERT_TRUE(pair.Play("e7e5"));
    EXPECT_EQ(pair.white.refused.count(), 1) << "only its own move out of turn";
    EXPECT_EQ(pair.white.MoveTexts(), (QStringList{"e2e4", "e7e5"}));
    EXPECT_EQ(pair.black.MoveTexts(), pair.white.MoveTexts());
    EXPECT_EQ(pair.white.game.phase(), OnlineGame::Phase::PLAYING);
    EXPECT_TRUE(pair.white.game.IsYourTurn());
}

TEST_F(OnlineMatchTest, KillingTheServerMidGameDisconnectsBothSeats) {
    OnlinePair pair(server.Url(), "doomed");
    ASSERT_TRUE(pair.Ready());
    ASSERT_TRUE(pair.Play("e2e4"));
    ASSERT_TRUE(pair.Play("e7e5"));
    server.Kill();
    ASSERT_TRUE(WaitUntil([&] {
        return pair.white.disconnected.count() > 0 && pair.black.disconnected.count() > 0;
    }));
    for (OnlineSeat* seat : {&pair.white, &pair.black}) {
        EXPECT_FALSE(seat->client.InRoom());
        EXPECT_FALSE(seat->client.IsConnected());
        EXPECT_EQ(seat->disconnected.count(), 1);
        EXPECT_EQ(seat->game.moves().size(), 2u);
        EXPECT_FALSE(seat->client.SendRoomMessage("resign", {}));
    }
}

TEST(OnlineClockTest, ClocksRunDownAndAFlagFallLosesOnTime) {
    // A clock minute of 300 ms: one minute each, one second of increment.
    RoomServerProcess server({.redisUrl = {}, .minuteMs = 300});
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    OnlinePair pair(server.Url(), "blitz", multiplayer::TimeControl{1, 1});
    ASSERT_TRUE(pair.Ready());
    EXPECT_TRUE(pair.black.game.HasClock());
    ASSERT_TRUE(pair.Play("e2e4"));
    EXPECT_GT(pair.white.game.RemainingMs(Side::WHITE), 300) << "the increment was added";
    // Black never answers.
    ASSERT_TRUE(WaitUntil([&] { return BothOver(pair); }, 5000));
    ExpectOver(pair, Result::WHITE_WINS, Reason::TIME, "flag fall");
    EXPECT_EQ(pair.white.game.RemainingMs(Side::BLACK), 0);

    OnlinePair plain(server.Url(), "untimed");
    ASSERT_TRUE(plain.Ready());
    EXPECT_FALSE(plain.white.game.HasClock());
    for (auto clock : {multiplayer::TimeControl{0, 0}, multiplayer::TimeControl{181, 0},
                       multiplayer::TimeControl{5, 61}, multiplayer::TimeControl{5, -1}}) {
        OnlineSeat seat(server.Url());
        ASSERT_TRUE(seat.Connect());
        EXPECT_FALSE(seat.CreateRoom("badclock", false, clock)) << clock.minutes;
    }
}

TEST(OnlineDropTest, ADroppedSeatComesBackToTheSameGameAndPlaysOn) {
    RoomServerProcess server;
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    TcpRelay relay(server.Port());
    OnlineSeat white(server.Url(), "white"), black(relay.Url(), "black");
    ASSERT_TRUE(white.Connect() && black.Connect());
    ASSERT_TRUE(white.CreateRoom("dropped", false, multiplayer::TimeControl{5, 2}));
    ASSERT_TRUE(black.JoinRoom("dropped"));
    ASSERT_TRUE(white.WaitForStart() && black.WaitForStart());

    const QStringList moves = FindGameEndingIn(BoardEnding::ELIMINATION);
    ASSERT_GT(moves.size(), 6);
    auto play = [&](int index) {
        OnlineSeat& mover = index % 2 == 0 ? white : black;
        const auto move = mover.LegalMove(moves[index]);
        // Black hears nothing while it is away.
        const bool blackAway = black.client.IsReconnecting();
        return move && mover.game.RequestMove(*move) && WaitUntil([&] {
                   return int(white.game.moves().size()) > index &&
                          (blackAway || int(black.game.moves().size()) > index);
               });
    };
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(play(i));
    }
    QSignalSpy lost(&black.client, &multiplayer::MultiplayerClient::RoomConnectionLost);
    QSignalSpy back(&black.client, &multiplayer::MultiplayerClient::RoomReconnected);
    ASSERT_EQ(relay.Cut("/dropped?"), 1);
    ASSERT_TRUE(WaitUntil([&] { return lost.count() > 0; }));
    ASSERT_TRUE(play(4)) << "White plays on while Black is away";
    ASSERT_TRUE(WaitUntil([&] { return back.count() > 0 && black.started.count() == 2; }));

    EXPECT_EQ(black.MoveTexts(), white.MoveTexts());
    EXPECT_EQ(black.game.turn(), Side::BLACK);
    EXPECT_TRUE(black.game.IsYourTurn());
    for (Side side : {Side::WHITE, Side::BLACK}) {
        EXPECT_NEAR(double(black.game.RemainingMs(side)), double(white.game.RemainingMs(side)),
                    300.0);
    }
    EXPECT_LT(black.game.RemainingMs(Side::BLACK), 5 * 60000 + 2 * 2000)
        << "Black's clock ran while it was away";
    for (int i = 5; i < moves.size(); ++i) {
        ASSERT_TRUE(play(i)) << i;
    }
    ASSERT_TRUE(WaitUntil([&] {
        return white.game.phase() == OnlineGame::Phase::OVER &&
               black.game.phase() == OnlineGame::Phase::OVER;
    }));
    EXPECT_EQ(black.game.reason(), Reason::ELIMINATION);
    EXPECT_EQ(black.finished.count(), 1);
    EXPECT_EQ(black.MoveTexts(), moves);
}

TEST(OnlineDropTest, ASeatThatDoesNotComeBackInTimeLosesByAbandonment) {
    RoomServerProcess server({.redisUrl = {}, .seatGraceSeconds = 1});
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    TcpRelay relay(server.Port());
    OnlineSeat white(server.Url(), "white"), black(relay.Url(), "black");
    ASSERT_TRUE(white.Connect() && black.Connect());
    ASSERT_TRUE(white.CreateRoom("gone", false));
    ASSERT_TRUE(black.JoinRoom("gone"));
    ASSERT_TRUE(white.WaitForStart() && black.WaitForStart());
    QSignalSpy presence(&white.game, &OnlineGame::OpponentPresenceChanged);

    relay.Refuse();
    relay.Cut();
    ASSERT_TRUE(WaitUntil([&] { return black.disconnected.count() > 0; }));
    EXPECT_FALSE(black.client.InRoom()) << "nobody listens: Black gives up at once";
    ASSERT_TRUE(WaitUntil([&] { return presence.count() > 0; }));
    EXPECT_FALSE(white.game.OpponentConnected());
    ASSERT_TRUE(WaitUntil([&] { return white.game.phase() == OnlineGame::Phase::OVER; }, 5000));
    EXPECT_EQ(white.game.result(), Result::WHITE_WINS);
    EXPECT_EQ(white.game.reason(), Reason::ABANDONMENT);
}

TEST(OnlineKilledClientTest, ARestartedClientRejoinsWithItsSavedTicketAndResumesExactly) {
    RoomServerProcess server;
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settingsFile = dir.filePath("settings.sqlite");
    const QStringList moves = FindGameEndingIn(BoardEnding::LAST_RANK);
    constexpr int PLIES_BEFORE_KILL = 6;
    ASSERT_GT(moves.size(), PLIES_BEFORE_KILL + 2);

    // The child first: a process with threads (the network's) must not fork.
    QProcess child;
    child.start(QUORVANE_SEAT_CHILD, {server.Url().toString(), "killed", settingsFile,
                                      moves.join(','), QString::number(PLIES_BEFORE_KILL)});
    ASSERT_TRUE(child.waitForStarted());
    OnlineSeat white(server.Url(), "white");
    ASSERT_TRUE(white.Connect());
    QSignalSpy joinFailed(&white.client, &multiplayer::MultiplayerClient::JoinRoomFailed);
    ASSERT_TRUE(WaitUntil([&] {
        // Until the child has created the room.
        if (!white.client.InRoom() &&
            (joinFailed.count() > 0 || !white.client.JoinRoom("killed"))) {
            joinFailed.clear();
            WaitUntil([] { return false; }, 50);
        }
        return white.client.InRoom();
    })) << child.readAllStandardError().toStdString();
    ASSERT_TRUE(white.WaitForStart()) << child.readAllStandardError().toStdString();
    EXPECT_EQ(white.game.you(), Side::WHITE);
    QByteArray childOutput;
    ASSERT_TRUE(WaitUntil([&] {
        childOutput += child.readAllStandardOutput();
        const int played = int(white.game.moves().size());
        if (white.game.IsYourTurn() && played < PLIES_BEFORE_KILL) {
            (void)white.game.RequestMove(*white.LegalMove(moves[played]));
        }
        return childOutput.contains("READY");
    })) << child.readAllStandardError().toStdString();
    child.kill();  // SIGKILL: no goodbye, no last save
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_TRUE(WaitUntil([&] { return !white.game.OpponentConnected(); }));
    ASSERT_TRUE(white.game.RequestMove(*white.LegalMove(moves[PLIES_BEFORE_KILL])));
    ASSERT_TRUE(WaitUntil([&] { return int(white.game.moves().size()) == PLIES_BEFORE_KILL + 1; }));

    // The application starts again: the ticket from its settings leads back to the seat.
    SqliteSettingsStore settings(settingsFile);
    ReconnectTicket ticket(settings);
    const auto offered = ticket.Offer();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->roomId, "killed");
    OnlineSeat black(offered->serverUrl, "black");
    ASSERT_TRUE(black.client.RejoinRoom(offered->reconnectionToken));
    ASSERT_TRUE(black.WaitForStart()) << "rejoined and told the whole game";
    EXPECT_EQ(black.game.you(), Side::BLACK);
    EXPECT_EQ(black.MoveTexts(), white.MoveTexts());
    EXPECT_TRUE(black.game.IsYourTurn());
    for (Side side : {Side::WHITE, Side::BLACK}) {
        EXPECT_NEAR(double(black.game.RemainingMs(side)), double(white.game.RemainingMs(side)),
                    300.0);
    }
    ASSERT_TRUE(WaitUntil([&] { return white.game.OpponentConnected(); }));

    for (int i = PLIES_BEFORE_KILL + 1; i < moves.size(); ++i) {
        OnlineSeat& mover = i % 2 == 0 ? white : black;
        ASSERT_TRUE(mover.game.RequestMove(*mover.LegalMove(moves[i]))) << i;
        ASSERT_TRUE(WaitUntil([&] {
            return int(white.game.moves().size()) > i && int(black.game.moves().size()) > i;
        }));
    }
    ASSERT_TRUE(WaitUntil([&] {
        return black.game.phase() == OnlineGame::Phase::OVER &&
               white.game.phase() == OnlineGame::Phase::OVER;
    }));
    EXPECT_EQ(black.game.reason(), Reason::LAST_RANK);
    EXPECT_EQ(white.game.reason(), Reason::LAST_RANK);
    EXPECT_EQ(black.MoveTexts(), moves);
}

}  // namespace
}  // namespace quorvane::testing
