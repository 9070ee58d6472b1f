// A room's socket breaking under a client, and a client coming back to a seat it held before,
// against the real room server; a loopback relay breaks the connections as a network would.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/multiplayer/multiplayer_client.h"
#include "room_server_process.h"
#include "tcp_relay.h"

namespace quorvane::multiplayer {
namespace {

using testing::RoomServerProcess;
using testing::TcpRelay;
using testing::WaitUntil;

// One client with spies on its room and connection signals. The client is declared ahead of them
// because they attach to it while the members are being built.
struct Seat {
    explicit Seat(const QUrl& url, const QString& nick = "p")
        : client(url),
          lost(&client, &MultiplayerClient::Disconnected),
          joined(&client, &MultiplayerClient::JoinedRoom),
          joinFailed(&client, &MultiplayerClient::JoinRoomFailed),
          left(&client, &MultiplayerClient::LeftRoom),
          roomLost(&client, &MultiplayerClient::RoomConnectionLost),
          reconnected(&client, &MultiplayerClient::RoomReconnected),
          tokens(&client, &MultiplayerClient::ReconnectionTokenChanged) {
        client.SetGameVersion("1");
        client.SetNickName(nick);
    }
    // Waits on the client's state, not on a signal, so there is no spy for being ready.
    bool Connect() {
        return client.ConnectUsingSettings() && WaitUntil([&] { return client.IsConnected(); });
    }
    bool Create(const QString& name) {
        RoomOptions options;
        options.customRoomProperties = {{"c", false}};
        return client.CreateRoom(name, options) && WaitUntil([&] { return joined.count() > 0; });
    }
    // The join count is never reset, so this tells the truth for a seat's first room; a second
    // call would see the earlier join.
    bool Join(const QString& name) {
        return client.JoinRoom(name) && WaitUntil([&] { return joined.count() > 0; });
    }

    MultiplayerClient client;
    QSignalSpy lost, joined, joinFailed, left, roomLost, reconnected, tokens;
};

class RoomReconnectionTest : public ::testing::Test {
  protected:
    // Every test starts with both players in "rc1" and the host aware of the guest, so a later
    // change in the host's count belongs to the test.
    void SetUp() override {
        ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
        ASSERT_TRUE(relay.IsListening());
        ASSERT_TRUE(host.Connect());
        ASSERT_TRUE(host.Create("rc1"));
        ASSERT_TRUE(guest.Connect());
        ASSERT_TRUE(guest.Join("rc1"));
        ASSERT_TRUE(WaitUntil([&] { return host.client.PlayerCount() == 2; }));
    }

    // The order matters: the relay needs the server's port and the guest the relay's address, and
    // destruction runs the other way, clients first. Only the guest goes through the relay, so
    // cutting it leaves the host's connection alone.
    RoomServerProcess server;
    TcpRelay relay{server.Port()};
    Seat host{server.Url(), "host"};
    Seat guest{relay.Url(), "guest"};
};

TEST_F(RoomReconnectionTest, ABrokenRoomSocketGetsBackToTheSameSeat) {
    const QString firstToken = guest.client.ReconnectionToken();
    // A token starts with the room's name and a colon, which is how a client holding just the
    // token knows where to go.
    ASSERT_TRUE(firstToken.startsWith("rc1:")) << firstToken.toStdString();
    ASSERT_EQ(guest.tokens.count(), 1);
    EXPECT_TRUE(guest.client.SendRoomMessage("ping", {{"n", 1}}));

    // The text picks out the room's socket, and the result is the number of connections cut; 1
    // shows that the lobby's was left standing.
    ASSERT_EQ(relay.Cut("/rc1?"), 1);
    ASSERT_TRUE(WaitUntil([&] { return guest.roomLost.count() > 0; }));
    EXPECT_TRUE(guest.client.InRoom()) << "the room is kept while reconnecting";
    EXPECT_FALSE(guest.client.SendRoomMessage("ping", {})) << "nothing is sent meanwhile";

    ASSERT_TRUE(WaitUntil([&] { return guest.reconnected.count() > 0; }, 10000));
    EXPECT_FALSE(guest.client.IsReconnecting());
    EXPECT_EQ(guest.client.RoomName(), "rc1");
    // One token came from the first join and one from the reconnection, so a holder of a stored
    // token has to follow the change signal.
    ASSERT_EQ(guest.tokens.count(), 2);
    EXPECT_NE(guest.client.ReconnectionToken(), firstToken) << "each join has a token of its own";
    EXPECT_EQ(guest.tokens.at(1).at(0).toString(), guest.client.ReconnectionToken());
    EXPECT_TRUE(guest.client.SendRoomMessage("ping", {{"n", 2}}));
    // The host may have seen the guest drop out for a moment, so its count is waited for.
    ASSERT_TRUE(WaitUntil([&] { return host.client.PlayerCount() == 2; }));
    EXPECT_EQ(guest.left.count() + guest.lost.count(), 0);
    EXPECT_TRUE(guest.client.IsConnected()) << "the lobby was never touched";
}

TEST_F(RoomReconnectionTest, LosingTheLobbyTooKeepsTheRoomUntilItIsLeft) {
    ASSERT_GE(relay.Cut(), 2) << "the lobby's socket, the room's, any kept-alive HTTP one";
    // The room comes back by itself, although the lobby connection does not.
    ASSERT_TRUE(WaitUntil([&] { return guest.reconnected.count() > 0; }, 10000));
    EXPECT_FALSE(guest.client.IsConnected());
    EXPECT_TRUE(guest.client.InRoom());
    EXPECT_EQ(guest.lost.count(), 0) << "no disconnection while the game can go on";
    EXPECT_TRUE(guest.client.SendRoomMessage("ping", {}));

    ASSERT_TRUE(guest.client.LeaveRoom(false));
    // The lost lobby is reported only now: leaving the room removes the reason for holding the
    // news back, and the cause is still the original one.
    ASSERT_TRUE(WaitUntil([&] { return guest.lost.count() > 0; }));
    EXPECT_EQ(guest.lost.at(0).at(0).value<DisconnectCause>(), DisconnectCause::CONNECTION_LOST);
    EXPECT_EQ(guest.left.count(), 0) << "leaving on purpose is not announced";
}

TEST_F(RoomReconnectionTest, NobodyListeningOnThePortEndsTheRoomAndTheConnection) {
    // Refusing comes before cutting, so that even the first attempt to reconnect finds nobody
    // listening.
    relay.Refuse();
    relay.Cut();
    ASSERT_TRUE(WaitUntil([&] { return guest.lost.count() > 0; }, 10000));
    // The loss is announced once, then the room is given up and the connection with it; the token
    // goes too, as the seat can no longer be resumed from this client.
    EXPECT_EQ(guest.roomLost.count(), 1);
    EXPECT_EQ(guest.left.count(), 1);
    EXPECT_EQ(guest.reconnected.count(), 0);
    EXPECT_FALSE(guest.client.InRoom());
    EXPECT_FALSE(guest.client.IsConnected());
    EXPECT_TRUE(guest.client.ReconnectionToken().isEmpty());
}

TEST_F(RoomReconnectionTest, ANetworkThatGoesQuietForAWhileIsWaitedFor) {
    // A short limit lets several attempts fail within the test: 2500 ms leaves room for up to five
    // of 500 ms.
    guest.client.SetTimeoutMs(500);
    // Held, not refused: connections get no answer, which the client must treat as a reason to go
    // on trying, unlike the refusal in the test above.
    relay.Hold();
    relay.Cut("/rc1?");
    ASSERT_TRUE(WaitUntil([&] { return guest.roomLost.count() > 0; }));
    // Several attempts time out meanwhile.
    WaitUntil([] { return false; }, 2500);
    // The wait above has a condition that is never true, so it used its full time; neither success
    // nor giving up may have happened by now.
    EXPECT_EQ(guest.reconnected.count() + guest.left.count(), 0);
    relay.Release();
    ASSERT_TRUE(WaitUntil([&] { return guest.reconnected.count() > 0; }, 10000));
    EXPECT_EQ(guest.left.count(), 0);
}

TEST_F(RoomReconnectionTest, ANewClientRejoinsASeatLeftWithoutConsent) {
    const QString token = guest.client.ReconnectionToken();
    ASSERT_TRUE(guest.client.LeaveRoom(true));
    // The server must have registered the departure before the seat is claimed again.
    ASSERT_TRUE(WaitUntil([&] { return host.client.PlayerCount() == 1; }));

    Seat restarted(server.Url(), "guest");
    EXPECT_FALSE(restarted.client.RejoinRoom("rc1")) << "a token names its room";
    // Without a colon, or with nothing before it, there is no room to go to, so the client refuses
    // on its own and stays free for the real token.
    EXPECT_FALSE(restarted.client.RejoinRoom(":abc"));
    ASSERT_TRUE(restarted.client.RejoinRoom(token)) << "no lobby connection needed";
    EXPECT_FALSE(restarted.client.RejoinRoom(token)) << "one room at a time";
    // Waits for either outcome, so that a refusal fails at once with its message and not by
    // running out of time.
    ASSERT_TRUE(WaitUntil([&] { return restarted.joined.count() + restarted.joinFailed.count(); }));
    ASSERT_EQ(restarted.joined.count(), 1)
        << restarted.joinFailed.value(0).value(1).toString().toStdString();
    EXPECT_TRUE(restarted.client.InRoom());
    EXPECT_EQ(restarted.client.RoomName(), "rc1");
    EXPECT_NE(restarted.client.ReconnectionToken(), token);
    EXPECT_TRUE(restarted.client.SendRoomMessage("ping", {}));
    ASSERT_TRUE(WaitUntil([&] { return host.client.PlayerCount() == 2; }));

    // A token serves once; a made-up one never.
    for (const QString& stale : {token, QString("rc1:madeup"), QString("gone:madeup")}) {
        Seat late(server.Url());
        // These tokens are well formed, so the client sends them on and the server has to refuse.
        ASSERT_TRUE(late.client.RejoinRoom(stale));
        ASSERT_TRUE(WaitUntil([&] { return late.joined.count() + late.joinFailed.count(); }));
        ASSERT_EQ(late.joinFailed.count(), 1) << stale.toStdString();
        // "rc1" still exists, so the spent and the made-up token for it get 4214; for "gone" there
        // is no room at all, which gives 4212.
        EXPECT_EQ(late.joinFailed.at(0).at(0).toLongLong(), stale.startsWith("gone") ? 4212 : 4214);
        EXPECT_FALSE(late.client.InRoom());
    }
}

}  // namespace
}  // namespace quorvane::multiplayer
