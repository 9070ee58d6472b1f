/*
 * Runs the computer player's search on a real second thread and checks what it announces, how it
 * stops and what state it leaves behind. The usual pattern is to snapshot the engine, start
 * PlayAsync, wait until SearchStarted has seen a pawn change, end the search, then compare
 * snapshots and count announcements. The search plays its moves on the test's own engine, so the
 * engine is read or given a new position only once the search has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "ai/ai_player.h"
#include "ai/profile_custom.h"
#include "ai/profile_hard.h"
#include "ai_test_support.h"
#include "rules/engine.h"

namespace quorvane {
namespace {

using testing::EngineSnapshot;
using testing::SetPosition;
using Num = Player::PlayerNum;
using Kind = Player::PlayerType;
using namespace std::chrono_literals;

// Far too deep to finish: only a stop ends it.
std::unique_ptr<AIPlayer> EndlessSearcher(Engine& engine) {
    return std::make_unique<AIPlayer>(Num::TWO, Kind::AI, false, engine,
                                      std::make_unique<ProfileCustom>(engine, 14, 10000), 1);
}

// Signals once the search has made its first move on the engine.
class SearchStarted {
  public:
    explicit SearchStarted(Engine& engine) : engine_(engine) {
        id_ = engine_.WhitePawnsChanged.Subscribe([this](Engine&, const auto&) {
            // The handler runs for each change of the white pawns, but a promise accepts one value
            // and throws on a second, so the exchange lets just the first call through.
            if (!started_.exchange(true)) {
                promise_.set_value();
            }
        });
    }
    // The handler captures this object, so it must be gone from the engine before the promise is
    // destroyed.
    ~SearchStarted() { engine_.WhitePawnsChanged.Unsubscribe(id_); }
    SearchStarted(const SearchStarted&) = delete;
    SearchStarted& operator=(const SearchStarted&) = delete;

    // A hang guard, not a timing check.
    [[nodiscard]] bool Wait() { return future_.wait_for(10s) == std::future_status::ready; }

  private:
    Engine& engine_;
    SubscriptionId id_ = 0;
    std::atomic<bool> started_{false};
    std::promise<void> promise_;
    // Must stay declared below promise_: members are initialised in declaration order, and this
    // initialiser calls into the promise.
    std::future<void> future_ = promise_.get_future();
};

TEST(AsyncSearchTest, AnnouncesOnItsOwnThreadWhatPlayWouldChoose) {
    Engine engine;
    SetPosition(engine, "8/pp3ppp/8/2pp4/4PP2/8/PPP3PP/8 w -");
    const EngineSnapshot before(engine);

    std::optional<Move> synchronous;
    {
        AIPlayer player(Num::TWO, Kind::AI, false, engine, std::make_unique<ProfileHard>(engine),
                        42);
        (void)player.OnMoveAvailable.Subscribe(
            [&](Player&, const MoveEventArgs& e) { synchronous = e.move; });
        player.Play();
    }
    ASSERT_TRUE(synchronous.has_value());

    // Same profile, position and last constructor argument as the synchronous player, so both
    // should settle on the same move.
    AIPlayer player(Num::TWO, Kind::AI, false, engine, std::make_unique<ProfileHard>(engine), 42);
    std::promise<std::pair<MoveEventArgs, std::thread::id>> announced;
    (void)player.OnMoveAvailable.Subscribe([&](Player&, const MoveEventArgs& e) {
        announced.set_value({e, std::this_thread::get_id()});
    });
    player.PlayAsync();
    auto future = announced.get_future();
    ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
    const auto [args, thread] = future.get();
    // The announcement comes from the search's own thread, which may still be finishing, so Stop
    // is called before the engine is compared.
    player.Stop();
    EXPECT_NE(thread, std::this_thread::get_id());
    ASSERT_TRUE(args.move.has_value());
    EXPECT_EQ(args.move->ToString(), synchronous->ToString());
    EXPECT_EQ(args.result, Engine::RESULT_GAME_NOT_OVER);
    EXPECT_TRUE(EngineSnapshot(engine) == before);
}

TEST(AsyncSearchTest, StopEndsTheSearchRestoresTheEngineAndAnnouncesNothing) {
    Engine engine;
    const EngineSnapshot before(engine);
    auto player = EndlessSearcher(engine);
    std::atomic<int> announcements{0};
    (void)player->OnMoveAvailable.Subscribe(
        [&](Player&, const MoveEventArgs&) { ++announcements; });
    {
        SearchStarted started(engine);
        player->PlayAsync();
        ASSERT_TRUE(started.Wait());
        player->Stop();
    }
    EXPECT_EQ(announcements.load(), 0);
    EXPECT_TRUE(EngineSnapshot(engine) == before);
    // Shows that the search had really examined positions, so the silence above is not that of a
    // search that never ran.
    EXPECT_GT(player->Nodes(), 0U);

    // The player can search again after a stop, and that search runs to its end.
    SetPosition(engine, "8/8/8/8/p6p/7P/P7/8 w -");
    // White's h3 is blocked by h4, leaving a2-a3 as the only move; after it both files are jammed
    // and Black cannot move. The tree is one move deep, so even a depth limit of 14 is reached at
    // once.
    std::promise<void> done;
    (void)player->OnMoveAvailable.Subscribe(
        [&](Player&, const MoveEventArgs&) { done.set_value(); });
    player->PlayAsync();
    EXPECT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
    player->Stop();
    EXPECT_EQ(announcements.load(), 1);
}

// The stop belongs to the search it ended: the same player's next direct search, synchronous
// play and plain player's Stop all behave as if no stop had happened.
TEST(AsyncSearchTest, AStopEndsOnlyTheSearchItWasMeantFor) {
    Engine engine;
    auto player = EndlessSearcher(engine);
    std::atomic<int> announcements{0};
    (void)player->OnMoveAvailable.Subscribe(
        [&](Player&, const MoveEventArgs&) { ++announcements; });
    {
        SearchStarted started(engine);
        player->PlayAsync();
        ASSERT_TRUE(started.Wait());
        Player& seat = *player;
        seat.Stop();  // through the base class, as the game controller calls it
    }
    ASSERT_EQ(announcements.load(), 0);

    SetPosition(engine, "8/8/8/8/p6p/7P/P7/8 w -");
    const std::vector<Move> moves = engine.GetAllMoves(false);
    // Runs on the calling thread; a stop request left over from the search above would cut it
    // short and leave no move.
    const AIPlayer::ScoredMove best = player->FindBestScored(moves);
    ASSERT_TRUE(best.move.has_value()) << "a direct search after a stop runs to its end";
    EXPECT_EQ(player->FindBest(moves).ToString(), best.move->ToString());
    // A player that was never stopped supplies the reference score, so a result cut short in the
    // stopped player would show up as a difference.
    AIPlayer fresh(Num::TWO, Kind::AI, false, engine,
                   std::make_unique<ProfileCustom>(engine, 14, 10000), 1);
    EXPECT_EQ(fresh.FindBestScored(moves).score, best.score);

    player->Play();
    EXPECT_EQ(announcements.load(), 1) << "synchronous play after a stop announces its move";

    Player human(Num::ONE, Kind::HUMAN, true);
    human.Stop();  // nothing to stop, nothing thrown
}

TEST(AsyncSearchTest, DestroyingThePlayerStopsAndJoinsItsSearch) {
    Engine engine;
    SetPosition(engine, "8/pp3ppp/8/2pp4/4PP2/8/PPP3PP/8 w -");
    const EngineSnapshot before(engine);
    // The handler holds its own share of the counter, which therefore lives as long as either the
    // handler or the test needs it.
    auto announcements = std::make_shared<std::atomic<int>>(0);
    {
        // Declared before the player so that it is destroyed after it: even if the wait fails and
        // the test returns early, the player's search ends before the subscription goes.
        SearchStarted started(engine);
        auto player = EndlessSearcher(engine);
        (void)player->OnMoveAvailable.Subscribe(
            [announcements](Player&, const MoveEventArgs&) { ++*announcements; });
        player->PlayAsync();
        ASSERT_TRUE(started.Wait());
        player.reset();
    }
    EXPECT_EQ(announcements->load(), 0);
    EXPECT_TRUE(EngineSnapshot(engine) == before);
}

TEST(AsyncSearchTest, SecondPlayAsyncWaitsForTheFirstSearch) {
    Engine engine;
    AIPlayer player(Num::TWO, Kind::AI, false, engine, std::make_unique<ProfileHard>(engine), 7);
    std::atomic<int> announcements{0};
    (void)player.OnMoveAvailable.Subscribe([&](Player&, const MoveEventArgs&) { ++announcements; });
    player.PlayAsync();
    player.PlayAsync();
    player.Stop();
    // The first search was joined, not stopped; the second may have been stopped by Stop.
    EXPECT_GE(announcements.load(), 1);
    // Searching announces a move without playing it, so after two searches the engine must still
    // match a newly built one.
    EXPECT_TRUE(EngineSnapshot(engine) == EngineSnapshot(Engine()));
}

}  // namespace
}  // namespace quorvane
