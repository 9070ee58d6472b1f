// 200 clients on loopback: 100 create public rooms, 100 look for random games with a colour
// (or any). Everyone pairs within 30 s, no room ever holds more than 2, and every pair's
// colours agree with the room's "c" (its creator plays Black when true).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHash>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/multiplayer/multiplayer_client.h"
#include "room_server_process.h"

namespace quorvane::multiplayer {
namespace {

using testing::RoomServerProcess;
using testing::WaitUntil;

constexpr int CREATORS = 100;
constexpr int COLOUR_SEEKERS = 90;  // half want White, half Black
// 100 - 90 = 10, so there are exactly as many seekers as rooms and each seeker must end up in a
// room of its own.
constexpr int ANY_SEEKERS = CREATORS - COLOUR_SEEKERS;
// Serves as each client's own timeout and as the time budget of the whole test.
constexpr int PAIRING_LIMIT_MS = 30000;

// One connection with a record of what its signals reported. The handlers hold a pointer to this
// object, so it must not move; the tests keep it behind a unique_ptr for that reason.
struct LoadClient {
    explicit LoadClient(const QUrl& url, int index) : client(url) {
        client.SetGameVersion("1");
        client.SetNickName("load" + QString::number(index));
        client.SetTimeoutMs(PAIRING_LIMIT_MS);
        // Keeps the highest count ever reported, so a third player who came and left again would
        // still show up at the end.
        QObject::connect(&client, &MultiplayerClient::PlayersChanged, [this](int count, int) {
            mostPlayersSeen = std::max(mostPlayersSeen, count);
        });
        QObject::connect(&client, &MultiplayerClient::JoinedRoom,
                         [this] { room = client.RoomName(); });
        QObject::connect(&client, &MultiplayerClient::CreateRoomFailed,
                         [this](qint64 code, const QString&) { failure = code; });
        QObject::connect(&client, &MultiplayerClient::JoinRandomFailed,
                         [this](qint64 code, const QString&) { failure = code; });
    }
    MultiplayerClient client;
    std::optional<bool> wantsRoomColor;  // the "c" a seeker asked for; none for Any
    bool creatorIsBlack = false;
    QString room;
    int mostPlayersSeen = 0;
    std::optional<qint64> failure;
};

bool AllConnected(const std::vector<std::unique_ptr<LoadClient>>& clients) {
    return std::all_of(clients.begin(), clients.end(),
                       [](const auto& c) { return c->client.IsConnected(); });
}

// Looks at the clients from `from` up to but not including `to`. A failure counts as settled, so a
// refused client ends the wait early and is reported with its code instead of as a timeout.
bool AllSettled(const std::vector<std::unique_ptr<LoadClient>>& clients, int from, int to) {
    for (int i = from; i < to; ++i) {
        if (clients[i]->room.isEmpty() && !clients[i]->failure) {
            return false;
        }
    }
    return true;
}

TEST(LoadTest, TwoHundredClientsPairUpWithinTheLimit) {
    RoomServerProcess server;
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    std::vector<std::unique_ptr<LoadClient>> clients;
    // The index decides the role: 0 to 99 create rooms, 100 to 189 seek a colour and 190 to 199
    // take any.
    for (int i = 0; i < 2 * CREATORS; ++i) {
        clients.push_back(std::make_unique<LoadClient>(server.Url(), i));
    }
    QElapsedTimer clock;
    clock.start();
    for (auto& c : clients) {
        ASSERT_TRUE(c->client.ConnectUsingSettings());
    }
    ASSERT_TRUE(WaitUntil([&] { return AllConnected(clients); }, PAIRING_LIMIT_MS));

    for (int i = 0; i < CREATORS; ++i) {
        LoadClient& creator = *clients[i];
        // Even indices play Black, which gives 50 rooms of each colour.
        creator.creatorIsBlack = i % 2 == 0;
        RoomOptions options;
        options.customRoomProperties = {{"c", creator.creatorIsBlack}};
        // The seekers are matched on "c", so it is listed for the lobby as well as set on the
        // room.
        options.customRoomPropertiesForLobby = {"c"};
        ASSERT_TRUE(creator.client.CreateRoom("load" + QString::number(i), options));
    }
    ASSERT_TRUE(WaitUntil([&] { return AllSettled(clients, 0, CREATORS); }, PAIRING_LIMIT_MS));

    // Colour seekers first, then those who take any colour: every seeker finds a room.
    auto seek = [&](int from, int to, bool anyColour) {
        for (int i = from; i < to; ++i) {
            LoadClient& seeker = *clients[i];
            QVariantMap expected;
            if (!anyColour) {
                // True asks for a room whose creator is Black, so this seeker will play White.
                // Indices 100 to 189 hold 45 even and 45 odd numbers, which fits within the 50
                // rooms of each kind.
                seeker.wantsRoomColor = i % 2 == 0;
                expected.insert("c", *seeker.wantsRoomColor);
            }
            ASSERT_TRUE(seeker.client.JoinRandomRoom(expected, 2));
        }
    };
    // If the ten who take any colour went first, they could fill ten rooms of one kind and leave
    // 40 for the 45 who need it. In this order five rooms of each kind remain for them.
    seek(CREATORS, CREATORS + COLOUR_SEEKERS, false);
    // The clock has run since before the connecting, so each wait gets only the rest of the 30 s:
    // after 4000 ms, 26000 are left.
    ASSERT_TRUE(WaitUntil([&] { return AllSettled(clients, CREATORS, CREATORS + COLOUR_SEEKERS); },
                          PAIRING_LIMIT_MS - int(clock.elapsed())));
    seek(CREATORS + COLOUR_SEEKERS, 2 * CREATORS, true);
    ASSERT_TRUE(WaitUntil([&] { return AllSettled(clients, 0, 2 * CREATORS); },
                          PAIRING_LIMIT_MS - int(clock.elapsed())));
    // Everyone has seen the partner's arrival.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::all_of(clients.begin(), clients.end(),
                               [](const auto& c) { return c->client.PlayerCount() == 2; });
        },
        std::max(1, PAIRING_LIMIT_MS - int(clock.elapsed()))));
    std::cout << "[ load ] 200 clients connected and paired in " << clock.elapsed() << " ms\n";

    std::map<QString, std::vector<LoadClient*>> members;
    for (auto& c : clients) {
        ASSERT_FALSE(c->failure) << "code " << c->failure.value_or(0);
        EXPECT_LE(c->mostPlayersSeen, 2);
        // Clients are added in index order, so in each pair the creator, with the lower index,
        // comes first.
        members[c->room].push_back(c.get());
    }
    // 200 clients in 100 rooms, with two in each as checked below, means that nobody was left over
    // or sat alone.
    ASSERT_EQ(members.size(), std::size_t(CREATORS));
    for (const auto& [room, pair] : members) {
        ASSERT_EQ(pair.size(), 2u) << room.toStdString();
        const LoadClient& creator = *pair[0];
        const LoadClient& seeker = *pair[1];
        // A seeker who took any colour has nothing to compare.
        if (seeker.wantsRoomColor) {
            EXPECT_EQ(*seeker.wantsRoomColor, creator.creatorIsBlack) << room.toStdString();
        }
    }
}

}  // namespace
}  // namespace quorvane::multiplayer
