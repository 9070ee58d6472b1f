// Finished online games counted in the player's record and reported to the real event store.
#include "online/online_result_recorder.h"

#include <gtest/gtest.h>

#include "support/test_services.h"

namespace quorvane {
namespace {

// The side to move follows from the move count: an empty list gives "white", three moves give
// "black". The clock and the draw offer are present as keys but hold empty variants.
QVariantMap StartMessage(const QString& you, const QStringList& moves) {
    return {{"white", "alice"},
            {"black", "bob"},
            {"you", you},
            {"moves", QVariantList(moves.begin(), moves.end())},
            {"turn", moves.size() % 2 == 0 ? "white" : "black"},
            {"clock", QVariant()},
            {"drawOffer", QVariant()}};
}

struct RecorderTest : ::testing::Test {
    // Newest first: (name, parameters as stored).
    std::vector<std::pair<QString, QString>> Events() {
        // Events wait in memory until a flush, and the dashboard data comes from the stored ones,
        // so a game reported a moment ago could be missing without this step.
        EXPECT_EQ(test.analytics().Flush(), AnalyticsResult::Ok);
        std::vector<std::pair<QString, QString>> events;
        for (const StoredEvent& event : test.analytics().ReadDashboardData(100).latest) {
            if (event.name == "OnlineGameFinished") {
                events.emplace_back(event.name, QString::fromUtf8(event.parametersJson));
            }
        }
        return events;
    }
    std::unique_ptr<OnlineGame> NewGame() {
        // The send function reports success and sends nothing; the tests play the server
        // themselves through Receive().
        return std::make_unique<OnlineGame>([](const QString&, const QVariantMap&) { return true; },
                                            test.services.clock());
    }

    TestServices test;
    // Declared after the services it points into: members are built in this order and destroyed in
    // reverse, so both pointers stay valid for the recorder's whole life.
    OnlineResultRecorder recorder{&test.services.onlineStats(), &test.services.tracker()};
};

TEST_F(RecorderTest, AFinishedGameIsCountedOnceAlsoWhenItsEndIsHeardAgain) {
    auto game = NewGame();
    recorder.Observe(*game);
    game->Receive("start", StartMessage("black", {"e2e4", "d7d5", "e4d5"}));
    EXPECT_EQ(test.services.onlineStats().finished(), 0);
    game->Receive("over", QVariantMap{{"result", "1-0"}, {"reason", "resignation"}});
    // Back in the room after a dropped connection: the server tells the end again.
    game->Receive("start", StartMessage("black", {"e2e4", "d7d5", "e4d5"}));
    game->Receive("over", QVariantMap{{"result", "1-0"}, {"reason", "resignation"}});

    const OnlineStats& stats = test.services.onlineStats();
    EXPECT_EQ(stats.finished(), 1);
    EXPECT_EQ(stats.lost(), 1);
    EXPECT_EQ(test.settings().GetInt("stats_online_lost", 0), 1);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    // Result is the code of the game's outcome, not the player's view: Black lost here, yet "1-0"
    // is stored as 1. Moves is 3, the length of the list in the start message.
    EXPECT_EQ(events[0].second, R"({"Result":1,"Method":"resignation","Moves":3})");
    // The online game must not raise the count in the separate stats() object.
    EXPECT_EQ(test.services.stats().GamesCompleted(), 0);
}

TEST_F(RecorderTest, EachGameCountsWithItsResultCodeAndMethod) {
    struct Case {
        const char* you;
        const char* result;
        const char* reason;
        const char* parameters;
    };
    const std::vector<Case> cases = {
        {"white", "0-1", "time", R"({"Result":-1,"Method":"time","Moves":0})"},
        {"white", "1/2-1/2", "agreement", R"({"Result":2,"Method":"agreement","Moves":0})"},
        {"black", "0-1", "abandonment", R"({"Result":-1,"Method":"abandonment","Moves":0})"},
    };
    // The games are kept behind pointers so that their addresses hold while the vector grows, and
    // the last one is still there to be observed again below.
    std::vector<std::unique_ptr<OnlineGame>> games;
    for (const Case& c : cases) {
        games.push_back(NewGame());
        recorder.Observe(*games.back());
        games.back()->Receive("start", StartMessage(c.you, {}));
        games.back()->Receive("over", QVariantMap{{"result", c.result}, {"reason", c.reason}});
        ASSERT_FALSE(Events().empty());
        // Events come newest first, so the front one belongs to the game that has just ended.
        EXPECT_EQ(Events().front().second, c.parameters) << c.reason;
    }
    const OnlineStats& stats = test.services.onlineStats();
    EXPECT_EQ(stats.finished(), 3);
    // White loses with "0-1", the second game is drawn and Black wins with "0-1", which makes one
    // of each.
    EXPECT_EQ(stats.won(), 1);
    EXPECT_EQ(stats.lost(), 1);
    EXPECT_EQ(stats.drawn(), 1);
    // A game observed after its end is counted at once, and only once.
    recorder.Observe(*games.back());
    EXPECT_EQ(stats.finished(), 3);
}

TEST(RecorderMethodTest, EveryReasonHasTheProtocolsName) {
    using R = OnlineGame::Reason;
    const std::vector<std::pair<R, const char*>> names = {
        {R::ELIMINATION, "elimination"},
        {R::LAST_RANK, "last_rank"},
        {R::NO_MOVES, "no_moves"},
        {R::NEITHER_CAN_MOVE, "neither_can_move"},
        {R::RESIGNATION, "resignation"},
        {R::AGREEMENT, "agreement"},
        {R::TIME, "time"},
        {R::ABANDONMENT, "abandonment"},
        {R::NONE, ""},
    };
    for (const auto& [reason, name] : names) {
        EXPECT_EQ(OnlineResultRecorder::MethodName(reason), name);
    }
}

}  // namespace
}  // namespace quorvane
