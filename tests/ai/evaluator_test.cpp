#include "ai/evaluator.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string_view>

#include "ai/ai_player.h"
#include "ai/evaluator_med.h"
#include "ai/profile_custom.h"
#include "ai/stock_pawn_terms.h"
#include "ai_test_support.h"
#include "rules/engine.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

using testing::SetPosition;

struct ScoreCase {
    const char* name;
    std::string_view position;
    float depthBonus;
    int expected;
};

class EvaluatorScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(EvaluatorScoreTest, ScoresThePositionOfTheEngine) {
    Engine engine;
    SetPosition(engine, GetParam().position);
    EvaluatorMed evaluator(engine);
    EXPECT_EQ(evaluator.Score(engine.GetBoardState(), GetParam().depthBonus), GetParam().expected);
}

// Each figure is worked out by hand from the weights: material 20 a pawn, 50 a passer, rank
// weight (twice for a passer), stacked pawns 2 a pawn (4 on an edge file), a win 500.
INSTANTIATE_TEST_SUITE_P(
    Examples, EvaluatorScoreTest,
    ::testing::Values(ScoreCase{"Start", kStartPosition, 0.0F, 0},
                      // +50 -50 passers, +3 +3 for e5.
                      ScoreCase{"PassersOnBothSides", "8/p7/8/4P3/8/8/8/8 w -", 0.0F, 6},
                      // +20, +100 -50, ranks 0+1, passer ranks 0+1, a-file pair -8.
                      ScoreCase{"StackedEdgePassers", "8/7p/8/8/8/P7/P7/8 w -", 0.0F, 64},
                      // The depth bonus only scales a win.
                      ScoreCase{"StackedEdgePassersWithBonus", "8/7p/8/8/8/P7/P7/8 w -", 0.5F, 64},
                      // +40, +150 -50, ranks 3, passers 3, three on c -6.
                      ScoreCase{"ThreeOnFileC", "8/7p/8/8/2P5/2P5/2P5/8 w -", 0.0F, 140},
                      // Same, three on h cost -12 and the a7 pawn is the black passer.
                      ScoreCase{"ThreeOnFileH", "8/p7/8/8/7P/7P/7P/8 w -", 0.0F, 134},
                      // Black has won by elimination: -20 material, -50 passer, win -500 or -1000.
                      ScoreCase{"BlackWinAtLeaf", "8/p7/8/8/8/8/8/8 w -", 0.0F, -570},
                      ScoreCase{"BlackWinAtRoot", "8/p7/8/8/8/8/8/8 w -", 1.0F, -1070},
                      // Black pawns on rank 6: rank weight 1 each, mirrored.
                      ScoreCase{"BlackAdvance", "8/8/1p4p1/8/8/8/1P4P1/8 w -", 0.0F, -2}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

TEST(EvaluatorTest, LastRankWinIsScoredThroughTheEngine) {
    Engine engine;
    // A white pawn on e8: White has won by reaching the last rank.
    engine.SetBoard(BoardState(0x0800000000000000ULL, 0x0080000000000000ULL, true));
    EvaluatorMed evaluator(engine);
    const int score = evaluator.Score(engine.GetBoardState(), 0.0F);
    EXPECT_EQ(engine.winMethod, Engine::WinMethod::LAST_RANK_REACHED);
    // win +500; e8 is not on ranks 2..7; a7 earns 0; both pawns passed.
    EXPECT_EQ(score, 500);
}

// The win term at every remaining depth d of each difficulty's maximum depth D.
TEST(EvaluatorTest, WinTermFollowsTheDepthBonusInFloatArithmetic) {
    struct Row {
        int maxDepth;
        std::vector<int> byDepth;  // index d = remaining depth
    };
    const std::vector<Row> rows = {
        {2, {500, 750, 1000}},
        {3, {500, 666, 833, 1000}},
        {5, {500, 600, 700, 800, 900, 1000}},
    };
    Engine engine;
    for (const Row& row : rows) {
        AIPlayer player(Player::PlayerNum::TWO, Player::PlayerType::AI, true, engine,
                        std::make_unique<ProfileCustom>(engine, row.maxDepth, 10));
        for (int d = 0; d <= row.maxDepth; ++d) {
            const float bonus = player.DepthBonus(d);
            const int expected = row.byDepth[static_cast<std::size_t>(d)];
            EXPECT_EQ(Evaluator::WinTerm(500, bonus), expected) << row.maxDepth << "/" << d;
            EXPECT_EQ(Evaluator::WinTerm(-500, bonus), -expected) << row.maxDepth << "/" << d;
        }
    }
}

TEST(EvaluatorTest, PassedPawnsHaveNoEnemyAheadOnTheirOrNeighbouringFiles) {
    // Every pawn faces an enemy on its own or a neighbouring file: b3/a7, e2/d5, h2/g7.
    const BoardState blocked = ParsePosition("8/p5p1/8/3p4/8/1P6/4P2P/8 w -");
    EXPECT_EQ(Evaluator::GetPassedPawns(blocked, false), 0ULL);
    EXPECT_EQ(Evaluator::GetPassedPawns(blocked, true), 0ULL);
    // A pawn behind an enemy does not stop it: a7 is passed, and so are e2 and h2.
    const BoardState open = ParsePosition("8/p7/8/8/8/8/4P2P/8 w -");
    EXPECT_EQ(Evaluator::GetPassedPawns(open, false), open.WhitePawns);
    EXPECT_EQ(Evaluator::GetPassedPawns(open, true), BitBoardUtils::GetMask(8));
    const BoardState behind = ParsePosition("8/8/8/3P4/8/8/4p3/8 w -");
    EXPECT_EQ(Evaluator::GetPassedPawns(behind, false), behind.WhitePawns);
    EXPECT_EQ(Evaluator::GetPassedPawns(behind, true), behind.BlackPawns);
}

TEST(EvaluatorTest, UnsafeSquaresAreAttackedMoreThanDefended) {
    const auto sq = [](std::string_view label) {
        return BitBoardUtils::GetMask(BitBoardUtils::GetSquareNumber(label));
    };
    struct Case {
        const char* what;
        std::string_view position;
        std::string_view square;
        bool unsafeForWhite;
    };
    const Case cases[] = {
        // Black on c5 and e5 attack d4 twice; White's c3 defends it once.
        {"attacked twice, defended once", "8/8/8/2p1p3/8/2P5/8/8 w -", "d4", true},
        {"attacked twice, defended twice", "8/8/8/2p1p3/8/2P1P3/8/8 w -", "d4", false},
        {"attacked once, defended once", "8/8/8/2p5/8/2P5/8/8 w -", "d4", false},
        {"attacked once, not defended", "8/8/8/2p5/8/8/8/8 w -", "d4", true},
        {"not attacked", "8/8/8/8/8/8/8/8 w -", "d4", false},
        {"not attacked but defended", "8/8/8/8/8/2P5/8/8 w -", "d4", false},
    };
    for (const Case& c : cases) {
        const BoardState pos = ParsePosition(c.position);
        const bool unsafe = (Evaluator::GetUnsafeSquares(pos, false) & sq(c.square)) != 0;
        EXPECT_EQ(unsafe, c.unsafeForWhite) << c.what;
    }
    // The same from Black's side: White's d4 and f4 attack e5, Black's d6 defends once.
    const BoardState pos = ParsePosition("8/8/3p4/8/3P1P2/8/8/8 w -");
    EXPECT_NE(Evaluator::GetUnsafeSquares(pos, true) & sq("e5"), 0ULL);
    EXPECT_EQ(Evaluator::GetUnsafeSquares(pos, true) & sq("c5"), 0ULL);
}

TEST(EvaluatorTest, UnsafeSquareWeightCountsOwnPawnsOnUnsafeSquares) {
    struct Weighted final : Evaluator {
        using Evaluator::Evaluator;
        [[nodiscard]] Difficulty Difficulty_() const override {
            return Difficulty::DIFFICULTY_HARD;
        }
        [[nodiscard]] int GetUnsafeSquareWeight() const override { return 7; }
    };
    Engine engine;
    // White's d4 is attacked by c5 and e5 and defended by nobody; d6 covers both black pawns.
    SetPosition(engine, "8/8/3p4/2p1p3/3P4/8/8/8 w -");
    EvaluatorMed plain(engine);
    Weighted weighted(engine);
    const BoardState& pos = engine.GetBoardState();
    EXPECT_EQ(weighted.Score(pos, 0.0F), plain.Score(pos, 0.0F) - 7);
}

// The score's steps written out square by square, file by file and rank by rank, as a check on
// the evaluator's whole-bitboard arithmetic. Only for positions where the game goes on.
int PlainScore(const BoardState& pos, int (*stackedPenalty)(int file)) {
    const auto has = [](Bitboard set, int file, int rank) {
        return (set & (Bitboard{1} << (8 * (rank - 1) + 7 - file))) != 0;
    };
    const Bitboard whitePassed = Evaluator::GetPassedPawns(pos, false);
    const Bitboard blackPassed = Evaluator::GetPassedPawns(pos, true);
    int s = 20 * (pos.WhiteCount - pos.BlackCount);
    for (int file = 0; file < 8; ++file) {
        int whites = 0;
        int blacks = 0;
        for (int rank = 1; rank <= 8; ++rank) {
            const bool w = has(pos.WhitePawns, file, rank);
            const bool b = has(pos.BlackPawns, file, rank);
            whites += w ? 1 : 0;
            blacks += b ? 1 : 0;
            s += has(whitePassed, file, rank) ? 50 : 0;
            s -= has(blackPassed, file, rank) ? 50 : 0;
            if (rank >= 2 && rank <= 7) {
                s += w ? (rank - 2) * (has(whitePassed, file, rank) ? 2 : 1) : 0;
                s -= b ? (7 - rank) * (has(blackPassed, file, rank) ? 2 : 1) : 0;
            }
        }
        s -= whites >= 2 ? stackedPenalty(file) * whites : 0;
        s += blacks >= 2 ? stackedPenalty(file) * blacks : 0;
    }
    return s;
}

int StockPenalty(int file) {
    return file == 0 || file == 7 ? 4 : 2;
}

int RisingPenalty(int file) {
    return file + 1;
}

// A stacked-pawn penalty of its own: the evaluator's general path, asked file by file.
struct Rising final : Evaluator {
    using Evaluator::Evaluator;
    [[nodiscard]] Difficulty Difficulty_() const override { return Difficulty::DIFFICULTY_HARD; }
    [[nodiscard]] int GetStackedPawnPenalty(int file) const override {
        return RisingPenalty(file);
    }
};

TEST(EvaluatorTest, WholeBitboardScoreEqualsThePlainStepsOnRandomPositions) {
    std::mt19937_64 random(31);
    Engine engine;
    EvaluatorMed stock(engine);
    Rising rising(engine);  // an override must still be asked file by file
    int checked = 0;
    while (checked < 2000) {
        // Dense, stacked placements on ranks 2..7; the game must go on for the plain steps.
        Bitboard white = random() & random() & 0x00FFFFFFFFFFFF00ULL;
        const Bitboard black = random() & random() & 0x00FFFFFFFFFFFF00ULL & ~white;
        white &= ~black;
        engine.SetBoard(BoardState(white, black, (random() & 1) != 0));
        if (engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
            continue;
        }
        const BoardState& pos = engine.GetBoardState();
        ASSERT_EQ(stock.Score(pos, 0.0F), PlainScore(pos, &StockPenalty)) << FormatPosition(pos);
        ASSERT_EQ(rising.Score(pos, 0.0F), PlainScore(pos, &RisingPenalty)) << FormatPosition(pos);
        ++checked;
    }
}

// The pawn-structure terms square by square, on any two pawn sets (every rank, any density): a
// pawn is passed unless an enemy pawn stands further up its own or a neighbouring file; the
// rank weights count ranks 2..7 only, a passer's twice.
int PlainPawnTerms(Bitboard white, Bitboard black, int passedWeight, bool favorMovingAhead) {
    const auto has = [](Bitboard set, int file, int rank) {
        return file >= 0 && file < 8 && rank >= 1 && rank <= 8 &&
               (set & (Bitboard{1} << (8 * (rank - 1) + 7 - file))) != 0;
    };
    // A pawn on its own first rank cannot be blocked: no enemy span reaches that rank.
    const auto passed = [&](Bitboard enemy, int file, int rank, bool forBlack) {
        if (rank == (forBlack ? 8 : 1)) {
            return true;
        }
        for (int ahead = forBlack ? rank - 1 : rank + 1; ahead >= 1 && ahead <= 8;
             ahead += forBlack ? -1 : 1) {
            for (int f = file - 1; f <= file + 1; ++f) {
                if (has(enemy, f, ahead)) {
                    return false;
                }
            }
        }
        return true;
    };
    int s = 0;
    for (int file = 0; file < 8; ++file) {
        int whites = 0;
        int blacks = 0;
        for (int rank = 1; rank <= 8; ++rank) {
            for (const bool forBlack : {false, true}) {
                if (!has(forBlack ? black : white, file, rank)) {
                    continue;
                }
                const int sign = forBlack ? -1 : 1;
                const bool isPassed = passed(forBlack ? white : black, file, rank, forBlack);
                (forBlack ? blacks : whites) += 1;
                s += isPassed ? sign * passedWeight : 0;
                if (favorMovingAhead && rank >= 2 && rank <= 7) {
                    s += sign * (forBlack ? 7 - rank : rank - 2) * (isPassed ? 2 : 1);
                }
            }
        }
        s -= whites >= 2 ? StockPenalty(file) * whites : 0;
        s += blacks >= 2 ? StockPenalty(file) * blacks : 0;
    }
    return s;
}

TEST(EvaluatorTest, StockPawnTermsEqualThePlainStepsOnAnyPawnSets) {
    std::mt19937_64 random(47);
    for (int i = 0; i < 4000; ++i) {
        // From nearly empty to nearly full, on every rank; the sets kept disjoint.
        Bitboard white = random();
        Bitboard black = random();
        for (int thin = static_cast<int>(random() % 4); thin > 0; --thin) {
            white &= random();
            black &= random();
        }
        black &= ~white;
        const int passedWeight = i % 3 == 0 ? 50 : static_cast<int>(random() % 200) - 100;
        const bool favorMovingAhead = i % 5 != 0;
        ASSERT_EQ(StockPawnTerms(white, black, passedWeight, favorMovingAhead),
                  PlainPawnTerms(white, black, passedWeight, favorMovingAhead))
            << std::hex << white << " " << black << std::dec << " " << passedWeight << " "
            << favorMovingAhead;
    }
}

// The search hands the evaluator the outcome it already has; the score must be the one Score
// finds by asking the engine, for won, drawn and open positions alike, and an evaluator that
// overrides Score must still be heard.
TEST(EvaluatorTest, ScoreWithResultEqualsScoreInEveryOutcome) {
    struct Constant final : Evaluator {
        using Evaluator::Evaluator;
        [[nodiscard]] Difficulty Difficulty_() const override {
            return Difficulty::DIFFICULTY_HARD;
        }
        [[nodiscard]] int Score(const BoardState& /*position*/, float /*depthBonus*/) override {
            return 12345;
        }
    };
    std::mt19937_64 random(53);
    Engine engine;
    EvaluatorMed stock(engine);
    Rising rising(engine);
    Constant constant(engine);
    std::set<int> outcomes;
    for (int i = 0; i < 3000; ++i) {
        // Sparse boards on every rank: eliminations, last ranks reached, blocked draws.
        Bitboard white = random() & random() & random();
        Bitboard black = random() & random() & random() & ~white;
        if (i % 3 == 0) {
            // Off the last ranks, so that many games go on; facing pairs make blocked draws.
            white &= 0x00FFFFFFFFFFFF00ULL;
            black = i % 2 == 0 ? (white << 8) & ~BitBoardUtils::EighthRank
                               : black & 0x00FFFFFFFFFFFF00ULL & ~white;
        } else if (i % 7 == 0) {
            (i % 2 == 0 ? white : black) = 0;
        }
        engine.SetBoard(BoardState(white, black, (random() & 1) != 0));
        const int result = engine.GameOver();
        outcomes.insert(result);
        const BoardState& pos = engine.GetBoardState();
        const float bonus = static_cast<float>(random() % 5) / 4.0F;
        for (Evaluator* evaluator :
             {static_cast<Evaluator*>(&stock), static_cast<Evaluator*>(&rising)}) {
            ASSERT_EQ(evaluator->ScoreWithResult(pos, bonus, result), evaluator->Score(pos, bonus))
                << FormatPosition(pos);
        }
        ASSERT_EQ(constant.ScoreWithResult(pos, bonus, result), 12345);
    }
    EXPECT_EQ(outcomes.size(), 4U) << "every result code should have been met";
}

TEST(EvaluatorTest, InstanceGivesTheMediumEvaluatorForEveryDifficulty) {
    Engine engine;
    for (const Difficulty d : {Difficulty::DIFFICULTY_EASY, Difficulty::DIFFICULTY_MEDIUM,
                               Difficulty::DIFFICULTY_HARD, static_cast<Difficulty>(7)}) {
        EXPECT_EQ(Evaluator::Instance(d, engine)->Difficulty_(), Difficulty::DIFFICULTY_MEDIUM);
    }
}

}  // namespace
}  // namespace quorvane
