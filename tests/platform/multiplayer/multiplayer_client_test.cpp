// The client against the real room server, started per test on a free loopback port.
#include "platform/multiplayer/multiplayer_client.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "room_server_process.h"

namespace quorvane::multiplayer {
namespace {

using testing::RedisProcess;
using testing::RoomServerProcess;
using testing::WaitUntil;

// One client with a record of everything it reported.
struct Player {
    // The version and nickname are set here, before any connection, so a test that wants another
    // version changes it between construction and Connect().
    explicit Player(const QUrl& url, const QString& nick = "p")
        : client(url),
          ready(&client, &MultiplayerClient::ConnectedAndReady),
          lost(&client, &MultiplayerClient::Disconnected),
          created(&client, &MultiplayerClient::CreatedRoom),
          createFailed(&client, &MultiplayerClient::CreateRoomFailed),
          joined(&client, &MultiplayerClient::JoinedRoom),
          joinFailed(&client, &MultiplayerClient::JoinRoomFailed),
          randomFailed(&client, &MultiplayerClient::JoinRandomFailed),
          players(&client, &MultiplayerClient::PlayersChanged) {
        client.SetGameVersion("1");
        client.SetNickName(nick);
    }

    // True needs both an accepted request and the ready signal; a connection refused by the server
    // runs into the wait's time limit and gives false.
    bool Connect() {
        return client.ConnectUsingSettings() && WaitUntil([&] { return ready.count() > 0; });
    }
    // Success means the creator has also joined its own room, not merely that the room was made.
    // The property "c" is listed for the lobby as well, since the random joins below filter on it.
    bool Create(const QString& name, bool creatorIsBlack, bool visible = true) {
        RoomOptions options;
        options.isVisible = visible;
        options.customRoomProperties = {{"c", creatorIsBlack}};
        options.customRoomPropertiesForLobby = {"c"};
        return client.CreateRoom(name, options) && WaitUntil([&] { return joined.count() > 0; });
    }
    // True once a request has ended in any of its four ways. The counts add up over the player's
    // life, so a second request by the same player would look settled at once; wait for a
    // particular spy there instead.
    bool Settled() const {
        return joined.count() + joinFailed.count() + randomFailed.count() + createFailed.count() >
               0;
    }
    // Reads the first argument of the first recorded signal, so the spy must hold at least one;
    // the callers check or wait for that first.
    [[nodiscard]] qint64 Code(const QSignalSpy& spy) const { return spy.at(0).at(0).toLongLong(); }

    // Declared before the spies because members are built in declaration order: the client has to
    // exist when they attach, and it outlives them on the way down.
    MultiplayerClient client;
    QSignalSpy ready, lost, created, createFailed, joined, joinFailed, randomFailed, players;
};

class MultiplayerClientTest : public ::testing::Test {
  protected:
    // Each test gets a fresh server, so room names can be reused between tests. If it did not come
    // up, its own output is shown as the reason.
    void SetUp() override { ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString(); }
    RoomServerProcess server;
};

TEST_F(MultiplayerClientTest, ConnectsThroughTheLobbyAndCreatesAJoinableRoom) {
    Player alice(server.Url(), "alice"), bob(server.Url(), "bob");
    ASSERT_TRUE(alice.Connect());
    EXPECT_TRUE(alice.client.IsConnected());
    // The refusal is a plain false from the call itself; no signal has to be waited for.
    EXPECT_FALSE(alice.client.ConnectUsingSettings()) << "a second connect is refused";

    ASSERT_TRUE(alice.Create("alice7", true));
    EXPECT_EQ(alice.created.count(), 1);
    EXPECT_TRUE(alice.client.InRoom());
    EXPECT_EQ(alice.client.RoomName(), "alice7");
    EXPECT_EQ(alice.client.PlayerCount(), 1);
    EXPECT_EQ(alice.client.MaxPlayers(), 2);
    EXPECT_FALSE(alice.client.JoinRoom("other")) << "one room at a time";

    ASSERT_TRUE(bob.Connect());
    ASSERT_TRUE(bob.client.JoinRoom("alice7"));
    ASSERT_TRUE(WaitUntil([&] { return bob.joined.count() > 0; }));
    EXPECT_EQ(bob.created.count(), 0);
    EXPECT_EQ(bob.client.PlayerCount(), 2);
    // Bob knows the count as soon as he has joined, but Alice learns it through a later message,
    // so hers is waited for.
    ASSERT_TRUE(WaitUntil([&] { return alice.client.PlayerCount() == 2; }));

    // A third player finds the room full: the server's code, as for a missing room.
    Player carol(server.Url(), "carol");
    ASSERT_TRUE(carol.Connect());
    // The request itself is accepted, since the client cannot know the room is full; the refusal
    // comes back from the server as JoinRoomFailed.
    ASSERT_TRUE(carol.client.JoinRoom("alice7"));
    ASSERT_TRUE(WaitUntil([&] { return carol.Settled(); }));
    ASSERT_EQ(carol.joinFailed.count(), 1);
    EXPECT_EQ(carol.Code(carol.joinFailed), 4212);
    EXPECT_FALSE(carol.client.InRoom());

    ASSERT_TRUE(bob.client.LeaveRoom(false));
    // Bob's departure frees his place, and Alice hears of it through her player count.
    ASSERT_TRUE(WaitUntil([&] { return alice.client.PlayerCount() == 1; }));
}

TEST_F(MultiplayerClientTest, RandomJoinsMatchTheCreatorsColourAndNeverAPrivateRoom) {
    Player black(server.Url()), hidden(server.Url()), white(server.Url()), any(server.Url());
    // All four connect before any room exists, so they differ in what they ask for and not in when
    // they arrived.
    for (Player* p : {&black, &hidden, &white, &any}) {
        ASSERT_TRUE(p->Connect());
    }
    ASSERT_TRUE(hidden.Create("hidden1", false, /*visible=*/false));
    ASSERT_TRUE(black.Create("black1", true));

    // Wanting White: rooms whose creator plays White ("c" false) only; the private one is
    // not offered even though it matches.
    ASSERT_TRUE(white.client.JoinRandomRoom({{"c", false}}, 2));
    // Neither room will do: "black1" has "c" true, and "hidden1" matches but is not visible. The
    // answer is therefore a failure, not a wait for someone to create one.
    ASSERT_TRUE(WaitUntil([&] { return white.Settled(); }));
    ASSERT_EQ(white.randomFailed.count(), 1);
    EXPECT_EQ(white.Code(white.randomFailed), 4211);

    // An empty filter accepts either colour. With "hidden1" out of reach, "black1" is the one
    // candidate, which makes the room name below predictable.
    ASSERT_TRUE(any.client.JoinRandomRoom({}, 2));
    ASSERT_TRUE(WaitUntil([&] { return any.Settled(); }));
    ASSERT_EQ(any.joined.count(), 1);
    EXPECT_EQ(any.client.RoomName(), "black1");
    EXPECT_EQ(any.client.PlayerCount(), 2);

    EXPECT_FALSE(white.client.JoinRandomRoom({}, 4)) << "no server room holds 4";
}

TEST_F(MultiplayerClientTest, TheServerJudgesNamesAndAnswersWithItsCodes) {
    Player alice(server.Url(), "alice"), bob(server.Url(), "bob");
    ASSERT_TRUE(alice.Connect());
    ASSERT_TRUE(bob.Connect());
    ASSERT_TRUE(alice.Create("taken", false));

    struct Case {
        QString name;
        bool create;
        qint64 code;
    };
    // Names with a space or a slash, and the one of 65 characters, get 4211 whether joining or
    // creating. "missing" is well formed but has no room, hence 4212, and creating "taken" a
    // second time gives 4220. Note that "no such room" fails for its form, not for being absent.
    const Case cases[] = {
        {"no such room", false, 4211},  {"a/b", false, 4211},      {"missing", false, 4212},
        {"../lobby", false, 4211},      {"two words", true, 4211}, {"taken", true, 4220},
        {QString(65, 'x'), true, 4211},
    };
    for (const Case& c : cases) {
        // A new player per case starts with empty spies, so Settled() and the failure count speak
        // of this one request.
        Player p(server.Url(), "p");
        ASSERT_TRUE(p.Connect());
        if (c.create) {
            RoomOptions options;
            options.customRoomProperties = {{"c", false}};
            // Even a malformed name is accepted by the call: the client passes it on, and the
            // verdict arrives as a signal.
            ASSERT_TRUE(p.client.CreateRoom(c.name, options));
        } else {
            ASSERT_TRUE(p.client.JoinRoom(c.name));
        }
        ASSERT_TRUE(WaitUntil([&] { return p.Settled(); })) << c.name.toStdString();
        // Creating and joining report failure through different signals, so the spy to read
        // depends on the case.
        const QSignalSpy& failed = c.create ? p.createFailed : p.joinFailed;
        ASSERT_EQ(failed.count(), 1) << c.name.toStdString();
        EXPECT_EQ(p.Code(failed), c.code) << c.name.toStdString();
        EXPECT_FALSE(p.client.InRoom());
    }
    // A refused request leaves the client free for the next one.
    ASSERT_TRUE(bob.client.JoinRoom("taken"));
    ASSERT_TRUE(WaitUntil([&] { return bob.joined.count() > 0; }));
}

TEST_F(MultiplayerClientTest, PlayersOfAnotherVersionNeverMeet) {
    Player one(server.Url()), two(server.Url());
    // Replaces the "1" set by the constructor, and has to come before Connect().
    two.client.SetGameVersion("2");
    ASSERT_TRUE(one.Connect());
    ASSERT_TRUE(two.Connect());
    ASSERT_TRUE(one.Create("v1room", true));

    ASSERT_TRUE(two.client.JoinRandomRoom({}, 2));
    ASSERT_TRUE(WaitUntil([&] { return two.Settled(); }));
    // The open room is there and has a free place, but the random join passes over it because the
    // versions differ.
    EXPECT_EQ(two.randomFailed.count(), 1);
    ASSERT_TRUE(two.client.JoinRoom("v1room"));
    // Settled() is already true from the failed random join, so this waits for the join failure
    // itself. Asking by name gives 4221, which tells a version mismatch from a missing room's
    // 4212.
    ASSERT_TRUE(WaitUntil([&] { return two.joinFailed.count() > 0; }));
    EXPECT_EQ(two.Code(two.joinFailed), 4221);
}

TEST_F(MultiplayerClientTest, LeavingAsAnInactiveMemberKeepsTheSeat) {
    Player alice(server.Url()), bob(server.Url()), carol(server.Url());
    for (Player* p : {&alice, &bob, &carol}) {
        ASSERT_TRUE(p->Connect());
    }
    ASSERT_TRUE(alice.Create("seat1", false));
    ASSERT_TRUE(bob.client.JoinRoom("seat1"));
    ASSERT_TRUE(WaitUntil([&] { return bob.joined.count() > 0; }));

    ASSERT_TRUE(bob.client.LeaveRoom(true));
    // The client is out of the room as soon as the call returns, without waiting for the server.
    EXPECT_FALSE(bob.client.InRoom());
    // The count drops to 1 although the seat is still reserved: it tells who is present, not how
    // many seats are taken.
    ASSERT_TRUE(WaitUntil([&] { return alice.client.PlayerCount() == 1; }));
    // The seat is Bob's for 40 s: nobody else gets in meanwhile.
    ASSERT_TRUE(carol.client.JoinRoom("seat1"));
    ASSERT_TRUE(WaitUntil([&] { return carol.Settled(); }));
    // One player present in a room for two, and still Carol is turned away.
    EXPECT_EQ(carol.joinFailed.count(), 1);

    // Leaving with consent frees the room at once; once empty it is gone.
    ASSERT_TRUE(alice.client.LeaveRoom(false));
    EXPECT_FALSE(alice.client.LeaveRoom(false)) << "nothing left to leave";
}

TEST_F(MultiplayerClientTest, AnEmptyRoomIsRemovedAtOnce) {
    Player alice(server.Url()), bob(server.Url());
    ASSERT_TRUE(alice.Connect());
    ASSERT_TRUE(bob.Connect());
    ASSERT_TRUE(alice.Create("shortlived", false));
    ASSERT_TRUE(alice.client.LeaveRoom(false));
    // Gone, so the name is free again.
    ASSERT_TRUE(WaitUntil([&] {
        // WaitUntil() calls this over and over, so it works as a retry loop. The first pass finds
        // no outcome and asks for the room; a later one either sees the join and stops, or sees a
        // refusal and asks again, since the server may not have removed the old room yet.
        if (bob.Settled()) {
            if (bob.joined.count() > 0) {
                return true;
            }
            // Forgetting the refusal is what allows another attempt: the condition below asks for
            // an empty spy.
            bob.createFailed.clear();
        }
        if (!bob.client.InRoom() && bob.createFailed.isEmpty()) {
            RoomOptions options;
            options.customRoomProperties = {{"c", true}};
            (void)bob.client.CreateRoom("shortlived", options);
        }
        return false;
    }));
    EXPECT_EQ(bob.client.RoomName(), "shortlived");
}

TEST_F(MultiplayerClientTest, LosingTheServerIsADisconnectionWithItsCause) {
    Player alice(server.Url()), bob(server.Url());
    ASSERT_TRUE(alice.Connect());
    ASSERT_TRUE(alice.Create("doomed", true));
    // Killed while Alice is in a room, so both her connection and her room have to be given up,
    // and one signal is expected to carry the cause.
    server.Kill();
    ASSERT_TRUE(WaitUntil([&] { return alice.lost.count() > 0; }));
    EXPECT_EQ(alice.lost.at(0).at(0).value<DisconnectCause>(), DisconnectCause::CONNECTION_LOST);
    EXPECT_FALSE(alice.client.IsConnected());
    EXPECT_FALSE(alice.client.InRoom());

    // The call still succeeds with nobody at the other end; failure is reported later through
    // Disconnected. The cause differs from Alice's because Bob never had a connection to lose.
    ASSERT_TRUE(bob.client.ConnectUsingSettings());
    ASSERT_TRUE(WaitUntil([&] { return bob.lost.count() > 0; }));
    EXPECT_EQ(bob.lost.at(0).at(0).value<DisconnectCause>(), DisconnectCause::EXCEPTION_ON_CONNECT);
}

TEST_F(MultiplayerClientTest, AServerShuttingDownDisconnectsOnPurpose) {
    Player alice(server.Url());
    ASSERT_TRUE(alice.Connect());
    // Unlike Kill() above, this is an orderly end, and the client must be able to tell the two
    // apart by the cause.
    server.Stop();
    ASSERT_TRUE(WaitUntil([&] { return alice.lost.count() > 0; }));
    EXPECT_EQ(alice.lost.at(0).at(0).value<DisconnectCause>(),
              DisconnectCause::DISCONNECT_BY_SERVER);
}

TEST(MultiplayerClientLimitTest, AFullServerRefusesWithItsOwnCause) {
    // Built here and not by the fixture because it needs a limit of its own: with one connection
    // allowed, the first player uses it up.
    RoomServerProcess server({.redisUrl = {}, .maxConnections = 1});
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    Player first(server.Url()), second(server.Url());
    ASSERT_TRUE(first.Connect());
    ASSERT_TRUE(second.client.ConnectUsingSettings());
    ASSERT_TRUE(WaitUntil([&] { return second.lost.count() > 0; }));
    EXPECT_EQ(second.lost.at(0).at(0).value<DisconnectCause>(), DisconnectCause::MAX_CCU_REACHED);
    // The refused player must not have been reported ready in between.
    EXPECT_EQ(second.ready.count(), 0);
}

TEST(MultiplayerScaleTest, TwoProcessesOnOneRedisShareTheirRooms) {
    RedisProcess redis;
    ASSERT_TRUE(redis.IsRunning());
    // Both servers get the same Redis address, which is what they have in common; each listens on
    // its own port.
    RoomServerProcess east({.redisUrl = redis.Url()}), west({.redisUrl = redis.Url()});
    ASSERT_TRUE(east.IsRunning()) << east.Output().toStdString();
    ASSERT_TRUE(west.IsRunning()) << west.Output().toStdString();
    ASSERT_NE(east.Port(), west.Port());

    // The creator goes through one process and the joiner through the other, so the join works
    // only if the room is known to both.
    Player creator(east.Url(), "c1"), byName(west.Url(), "n1");
    ASSERT_TRUE(creator.Connect());
    ASSERT_TRUE(creator.Create("shared1", true));
    ASSERT_TRUE(byName.Connect());
    ASSERT_TRUE(byName.client.JoinRoom("shared1"));
    ASSERT_TRUE(WaitUntil([&] { return byName.Settled(); }));
    // The text after << uses value(), which yields an empty default where there is no entry, so
    // building the message cannot itself go out of range.
    ASSERT_EQ(byName.joined.count(), 1)
        << byName.joinFailed.value(0).value(1).toString().toStdString();
    EXPECT_EQ(byName.client.PlayerCount(), 2);

    // "shared1" is full by now and has "c" true, so a random join asking for false can land in
    // "shared2" and nowhere else.
    Player creator2(east.Url(), "c2"), random(west.Url(), "r1"), dup(west.Url(), "d1");
    ASSERT_TRUE(creator2.Connect());
    ASSERT_TRUE(creator2.Create("shared2", false));
    ASSERT_TRUE(random.Connect());
    ASSERT_TRUE(random.client.JoinRandomRoom({{"c", false}}, 2));
    ASSERT_TRUE(WaitUntil([&] { return random.Settled(); }));
    ASSERT_EQ(random.joined.count(), 1);
    EXPECT_EQ(random.client.RoomName(), "shared2");

    // A name is unique across the processes.
    ASSERT_TRUE(dup.Connect());
    RoomOptions options;
    options.customRoomProperties = {{"c", true}};
    // "shared1" was created through the other process and still has its players, so the name is
    // taken although this server did not receive the original request.
    ASSERT_TRUE(dup.client.CreateRoom("shared1", options));
    ASSERT_TRUE(WaitUntil([&] { return dup.Settled(); }));
    ASSERT_EQ(dup.createFailed.count(), 1);
    EXPECT_EQ(dup.Code(dup.createFailed), 4220);
}

TEST(MultiplayerScaleTest, ASeatIsTakenUpAgainThroughEitherProcess) {
    RedisProcess redis;
    ASSERT_TRUE(redis.IsRunning());
    RoomServerProcess east({.redisUrl = redis.Url()}), west({.redisUrl = redis.Url()});
    ASSERT_TRUE(east.IsRunning()) << east.Output().toStdString();
    ASSERT_TRUE(west.IsRunning()) << west.Output().toStdString();
    Player creator(east.Url(), "c1"), guest(west.Url(), "g1");
    ASSERT_TRUE(creator.Connect());
    ASSERT_TRUE(creator.Create("again1", true));
    ASSERT_TRUE(guest.Connect());
    ASSERT_TRUE(guest.client.JoinRoom("again1"));
    ASSERT_TRUE(WaitUntil([&] { return guest.Settled(); }));
    ASSERT_EQ(guest.joined.count(), 1);

    // The room lives in one of the two processes: coming back through each in turn reaches it
    // at least once through the process that does not hold it.
    QString token = guest.client.ReconnectionToken();
    // Gives up the connection but keeps the seat, so the token read just before can be used to
    // come back.
    ASSERT_TRUE(guest.client.LeaveRoom(true));
    for (const RoomServerProcess* through : {&east, &west}) {
        SCOPED_TRACE(through->Url().toString().toStdString());
        // Waits until the room has noticed the departure, so that the rejoin does not meet a seat
        // still in use.
        ASSERT_TRUE(WaitUntil([&] { return creator.client.PlayerCount() == 1; }));
        // A new client stands for a restarted program: it has no lobby connection and knows
        // nothing but the token.
        Player restarted(through->Url(), "g1");
        ASSERT_TRUE(restarted.client.RejoinRoom(token));
        ASSERT_TRUE(WaitUntil([&] { return restarted.Settled(); }));
        ASSERT_EQ(restarted.joined.count(), 1)
            << restarted.joinFailed.value(0).value(1).toString().toStdString();
        EXPECT_EQ(restarted.client.RoomName(), "again1");
        ASSERT_TRUE(WaitUntil([&] { return creator.client.PlayerCount() == 2; }));
        // A token works once, so the next round needs the one issued by this rejoin, and the seat
        // must again be left without giving it up.
        token = restarted.client.ReconnectionToken();
        ASSERT_TRUE(restarted.client.LeaveRoom(true));
    }
}

}  // namespace
}  // namespace quorvane::multiplayer
