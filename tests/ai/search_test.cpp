/*
 * Compares the AI's pruned search with a plain minimax that serves as the reference, first on
 * scores and then on the set of equally good moves. Helpers build a player for whichever side the
 * engine has to move, so a position must be set up before its player is made. The later tests pin
 * down the rules around the search: the same seed repeats a choice, the engine comes back
 * unchanged, table entries belong to one side to move, and finished or blocked games yield a
 * result instead of a move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/ai_player.h"
#include "ai/profile_custom.h"
#include "ai/profile_hard.h"
#include "ai_test_support.h"
#include "rules/engine.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

using testing::EngineSnapshot;
using testing::Minimax;
using testing::PlayRandomly;
using testing::SetPosition;
using Num = Player::PlayerNum;
using Kind = Player::PlayerType;

// The colour is read from the engine once, here, so a player made before the position is set could
// sit on the wrong side. In these tests a capacity of 0 means searching without the table.
std::unique_ptr<AIPlayer> MakePlayer(Engine& engine, int depth, int capacity, std::uint64_t seed) {
    const bool black = engine.GetBoardState().BlacksTurn;
    return std::make_unique<AIPlayer>(Num::TWO, Kind::AI, black, engine,
                                      std::make_unique<ProfileCustom>(engine, depth, capacity),
                                      seed);
}

// Minimax score of each root move, from the side to move.
std::vector<int> RootMinimax(Engine& engine, Evaluator& evaluator, int depth) {
    // Read before the loop, since making a move passes the turn; the recursion needs the opponent
    // of the original mover.
    const bool black = engine.GetBoardState().BlacksTurn;
    std::vector<int> scores;
    for (const Move& move : engine.GetAllMoves(black)) {
        engine.MakeMove(move);
        // The reply is scored from the opponent's side, hence the minus. One ply is used up by the
        // root move: at depth 1 the remaining depth is 0 and the position after the move is
        // evaluated directly.
        scores.push_back(-Minimax(engine, evaluator, depth - 1, depth, !black));
        // Each root move must be tried from the same position, so it is taken back before the next
        // one.
        engine.UndoMove();
    }
    return scores;
}

// Scores are matched to moves by index, which relies on the engine generating the same order twice
// for one position. The list must not be empty, because the maximum is read straight away.
std::set<std::string> BestMoves(Engine& engine, Evaluator& evaluator, int depth) {
    const std::vector<Move> moves = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
    const std::vector<int> scores = RootMinimax(engine, evaluator, depth);
    const int best = *std::max_element(scores.begin(), scores.end());
    std::set<std::string> labels;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (scores[i] == best) {
            labels.insert(moves[i].ToString());
        }
    }
    return labels;
}

// Random positions of every stage of a game, the game not yet over.
std::vector<int> SamplePlies() {
    return {0, 1, 3, 6, 9, 12, 15, 18, 22, 26, 30};
}

TEST(SearchTest, WithoutTableMatchesPlainMinimaxOnRandomPositions) {
    std::mt19937_64 random(2024);
    Engine engine;
    int checked = 0;
    for (int round = 0; round < 4; ++round) {
        for (const int plies : SamplePlies()) {
            PlayRandomly(engine, plies, random);
            // Depths run 1, 2, 3, 4 and start again. With 11 game lengths per round, each length
            // meets each depth once in four rounds: length 0 comes up at checks 0, 11, 22 and 33,
            // giving depths 1, 4, 3 and 2.
            const int depth = 1 + (checked % 4);
            auto player = MakePlayer(engine, depth, 0, static_cast<std::uint64_t>(checked));
            const auto moves = engine.GetAllMoves(player->IsBlack);
            // Must hold before the maximum of the scores is taken below.
            ASSERT_FALSE(moves.empty());
            const std::vector<int> scores =
                RootMinimax(engine, player->profile().GetEvaluator(), depth);
            const int best = *std::max_element(scores.begin(), scores.end());

            const ScoredMove result = player->FindBestScored(moves);
            ASSERT_TRUE(result.move.has_value());
            EXPECT_EQ(result.score, best)
                << FormatPosition(engine.GetBoardState()) << " d" << depth;
            const auto chosen = std::find(moves.begin(), moves.end(), *result.move);
            ASSERT_NE(chosen, moves.end());
            // Several moves may share the best score and the seed decides among them, so the move
            // is judged by its score and not by its name.
            EXPECT_EQ(scores[static_cast<std::size_t>(chosen - moves.begin())], best);

            // The inner search, over the full window, gives the same score.
            const ScoredMove inner =
                player->Negamax(engine.GetBoardState(), depth, AIPlayer::kLowestScore,
                                AIPlayer::kHighestScore, player->IsBlack);
            EXPECT_EQ(inner.score, best);
            ++checked;
        }
    }
    // Four rounds of 11 lengths make 44 checks when nothing fails.
    EXPECT_GT(checked, 40);
}

// Mirror-symmetric positions, so every move has a tie in its mirror image. Up to depth 3 no
// position can be reached twice within one search, so the table must not change the ties.
TEST(SearchTest, ChoosesEveryTrueTieAndNothingElse) {
    struct Case {
        const char* position;
        int depth;
        std::vector<int> capacities;
    };
    const Case cases[] = {
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8 w -", 1, {0, 10000}},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8 w -", 2, {0, 10000}},
        {"8/pp4pp/8/2p2p2/2P2P2/8/PP4PP/8 w -", 3, {0, 10000}},
        {"8/1p4p1/p6p/8/8/P6P/1P4P1/8 b -", 4, {0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        SetPosition(engine, c.position);
        // Never searches; it only lends its evaluator to the minimax reference.
        auto reference = MakePlayer(engine, c.depth, 0, 0);
        const std::set<std::string> best =
            BestMoves(engine, reference->profile().GetEvaluator(), c.depth);
        // With a single best move the test could not show that the seed chooses among ties.
        ASSERT_GE(best.size(), 2U) << c.position;
        for (const int capacity : c.capacities) {
            std::set<std::string> picked;
            for (std::uint64_t seed = 0; seed < 60; ++seed) {
                // A new player for each seed, so no table contents carry over from one pick to the
                // next.
                auto player = MakePlayer(engine, c.depth, capacity, seed);
                picked.insert(player->FindBest(engine.GetAllMoves(player->IsBlack)).ToString());
            }
            // Equality works both ways: a worse move that was picked would be extra in the set,
            // and a tie that no seed picked would be missing.
            EXPECT_EQ(picked, best)
                << c.position << " depth " << c.depth << " capacity " << capacity;
        }
    }
}

TEST(SearchTest, SameSeedPositionAndDepthGiveTheSameMove) {
    std::mt19937_64 random(77);
    Engine engine;
    for (const int plies : SamplePlies()) {
        PlayRandomly(engine, plies, random);
        const auto moves = engine.GetAllMoves(engine.GetBoardState().BlacksTurn);
        const std::string first =
            MakePlayer(engine, 4, 10000, 123456789)->FindBest(moves).ToString();
        // A search with another seed in between shares nothing with the next one.
        (void)MakePlayer(engine, 4, 10000, 5)->FindBest(moves);
        EXPECT_EQ(MakePlayer(engine, 4, 10000, 123456789)->FindBest(moves).ToString(), first);
    }
}

TEST(SearchTest, LeavesTheEngineAsItFoundIt) {
    std::mt19937_64 random(5);
    Engine engine;
    for (const int plies : SamplePlies()) {
        PlayRandomly(engine, plies, random);
        AIPlayer player(Num::TWO, Kind::AI, engine.GetBoardState().BlacksTurn, engine,
                        std::make_unique<ProfileHard>(engine), 9);
        // Taken after the player is built, so the comparison covers the search alone.
        const EngineSnapshot before(engine);
        (void)player.FindBest(engine.GetAllMoves(player.IsBlack));
        EXPECT_TRUE(EngineSnapshot(engine) == before) << plies;
        // Stored entries show that a real search ran; an engine left alone by an idle player would
        // prove nothing.
        EXPECT_GT(player.lookup().Count(), 0);
    }
}

TEST(SearchTest, TableEntriesStayWithTheirSideToMove) {
    Engine engine;
    SetPosition(engine, "8/pp3ppp/8/2pp4/4PP2/8/PPP3PP/8 w -");
    auto player = MakePlayer(engine, 3, 10000, 1);
    (void)player->FindBest(engine.GetAllMoves(false));
    const BoardState asSearched = engine.GetBoardState();
    BoardState otherSide = asSearched;
    // Only the flag is flipped, and the hash stays as it was. The assertion below confirms this,
    // so the table key has to add the side to move itself, or a score for one side would be read
    // as the other's.
    otherSide.BlacksTurn = true;
    ASSERT_EQ(asSearched.Hash, otherSide.Hash);
    EXPECT_TRUE(player->lookup().Peek(TTable::KeyOf(asSearched)).has_value());
    EXPECT_FALSE(player->lookup().Peek(TTable::KeyOf(otherSide)).has_value());
}

TEST(SearchTest, OnlyMoveIsPlayed) {
    Engine engine;
    // h3 is blocked by h4 and a4 stops the double push: a2-a3 is White's one move.
    SetPosition(engine, "8/8/8/8/p6p/7P/P7/8 w -");
    const auto only = engine.GetAllMoves(false);
    ASSERT_EQ(only.size(), 1U);
    auto player = MakePlayer(engine, 5, 10000, 3);
    EXPECT_EQ(player->FindBest(only).ToString(), "W: a2-a3");
}

TEST(SearchTest, NoLegalMoveAnnouncesTheEnginesResult) {
    Engine engine;
    // White to move, every white pawn blocked, Black's c7 can still move: Black wins.
    SetPosition(engine, "8/2p5/8/p7/P6p/7P/8/8 w -");
    // The player takes White's side, the one without a move.
    auto player = MakePlayer(engine, 3, 100, 0);
    ASSERT_TRUE(engine.GetAllMoves(false).empty());
    std::vector<MoveEventArgs> seen;
    (void)player->OnMoveAvailable.Subscribe(
        [&](Player&, const MoveEventArgs& e) { seen.push_back(e); });
    player->Play();
    // Checked right after Play returns, so the announcement must come before that, on the calling
    // thread or otherwise completed by then.
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_FALSE(seen[0].move.has_value());
    EXPECT_EQ(seen[0].result, Engine::RESULT_BLACK_WINS);
    // The engine also records why the game ended, not just who won it.
    EXPECT_EQ(engine.winMethod, Engine::WinMethod::NO_MOVES);
}

TEST(SearchTest, FindBestRefusesAnEmptyList) {
    Engine engine;
    auto player = MakePlayer(engine, 2, 10, 0);
    try {
        (void)player->FindBest({});
        FAIL() << "an empty list must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "No moves in the list");
    }
}

TEST(SearchTest, LeavesAreScoredFromTheSideToMove) {
    Engine engine;
    SetPosition(engine, "8/p7/8/8/8/8/PP6/8 b -");  // a pawn up for White
    auto player = MakePlayer(engine, 3, 10, 0);
    const int white = player->profile().GetEvaluator().Score(engine.GetBoardState(), 0.0F);
    // A zero score would equal its own negation, and the two sign checks below would pass whatever
    // the sign.
    ASSERT_NE(white, 0);
    // With depth 0 the position is evaluated at once. The evaluator's score counts for White, so
    // Black as the mover gets it negated.
    EXPECT_EQ(player
                  ->Negamax(engine.GetBoardState(), 0, AIPlayer::kLowestScore,
                            AIPlayer::kHighestScore, true)
                  .score,
              -white);
    // The board still says Black is to move, yet the score comes back for White: the sign follows
    // the last argument, not the board's flag.
    EXPECT_EQ(player
                  ->Negamax(engine.GetBoardState(), 0, AIPlayer::kLowestScore,
                            AIPlayer::kHighestScore, false)
                  .score,
              white);
}

TEST(SearchTest, WonPositionIsALeafWhateverTheDepth) {
    Engine engine;
    // Black to move, but White has already taken every black pawn.
    SetPosition(engine, "8/8/8/8/8/8/PP6/8 b -");
    auto player = MakePlayer(engine, 3, 10, 0);
    // Depth is still left, but the finished game has to be noticed before any move is tried: Black
    // has no pawns to move.
    const ScoredMove result = player->Negamax(engine.GetBoardState(), 3, AIPlayer::kLowestScore,
                                              AIPlayer::kHighestScore, true);
    EXPECT_FALSE(result.move.has_value());
    // Black's view of a White win found at the root: -(40 + 1000 + 100 + stacked 0).
    EXPECT_EQ(result.score, -(40 + 1000 + 100));
    EXPECT_EQ(player->lookup().Count(), 0);  // leaves are not stored
}

TEST(SearchTest, WinsNearerTheRootAreTakenFirst) {
    Engine engine;
    // g7-g8 wins at once; pushing b2 first would still win later, for less.
    SetPosition(engine, "8/6P1/8/8/p7/8/1P6/8 w -");
    // Depth 5 lets the search see the slower win as well: b2-b3, a reply, then g7-g8 on the third
    // ply.
    auto player = MakePlayer(engine, 5, 1000, 0);
    EXPECT_EQ(player->FindBest(engine.GetAllMoves(false)).ToString(), "W: g7-g8");
}

}  // namespace
}  // namespace quorvane
