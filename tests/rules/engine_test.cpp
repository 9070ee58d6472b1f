/*
 * Drives an Engine from set positions and checks what its calls leave in the board, the move
 * stack, winMethod and the pawn events. Moves come from the engine's own list, looked up by square
 * names, save for one built by hand. Tests that call GameOver first put a known value in
 * winMethod, so a method left alone can be told from one written.
 */
#include "rules/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rules/position_text.h"
#include "test_support.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;
using WM = Engine::WinMethod;

// The move with these squares in the engine's list for the side to move.
Move Find(const Engine& engine, std::string_view from, std::string_view to) {
    // The list is built for the side to move, so moves must be looked up in playing order: d7-d6
    // is found only once White has moved.
    for (const Move& move : engine.GetAllMoves(engine.GetBoardState().BlacksTurn)) {
        if (move.From == Sq(from) && move.To == Sq(to)) {
            return move;
        }
    }
    throw std::invalid_argument("no such move " + std::string(from) + std::string(to));
}

// winMethod is set to NO_MOVES first because GameOver must replace it with NONE while the game
// goes on. The 16 moves are 8 single and 8 double pushes. Black's e7 pawn is asked for with White
// to move: the colour passed in decides, not the turn.
TEST(EngineTest, NewEngineHoldsTheStartAndAnEmptyStack) {
    Engine engine;
    EXPECT_TRUE(engine.MoveStack().empty());
    ExpectSamePosition(engine.GetBoardState(), BoardState());
    engine.winMethod = WM::NO_MOVES;
    EXPECT_EQ(engine.GameOver(), Engine::RESULT_GAME_NOT_OVER);
    EXPECT_EQ(engine.winMethod, WM::NONE);
    EXPECT_EQ(engine.GetAllMoves(false).size(), 16U);
    EXPECT_EQ(engine.GetMovesFrom(Sq("e7"), true).size(), 2U);
}

// Two moves deep, so the first undo has to return to a position other than the start: one where e3
// is still the en-passant square that d7-d6 had cleared.
TEST(EngineTest, MakeAndUndoRestoreEverythingWithAMoveBelow) {
    Engine engine;
    engine.MakeMove(Find(engine, "e2", "e4"));
    const BoardState afterFirst = engine.GetBoardState();
    ASSERT_TRUE(afterFirst.EP.Available(Sq("e3")));
    ASSERT_TRUE(afterFirst.BlacksTurn);
    EXPECT_EQ(engine.MakeMove(Find(engine, "d7", "d6")), Engine::RESULT_GAME_NOT_OVER);
    EXPECT_FALSE(engine.GetBoardState().BlacksTurn);
    EXPECT_FALSE(engine.GetBoardState().EP.Available());
    ASSERT_EQ(engine.MoveStack().size(), 2U);
    EXPECT_EQ(engine.MoveStack().back().ToString(), "B: d7-d6");
    engine.UndoMove();
    ExpectSamePosition(engine.GetBoardState(), afterFirst);
    engine.UndoMove();
    ExpectSamePosition(engine.GetBoardState(), BoardState());
}

// d7-d5 passes over d6, so e5 captures there although the pawn taken stands on d5. The hash the
// board carries must equal one computed from scratch, and the undo must put the pawn back on d5,
// not d6.
TEST(EngineTest, EnPassantCaptureAndItsUndo) {
    Engine engine;
    engine.SetBoard(ParsePosition("8/3p4/8/4P3/8/8/8/8 b -"));
    engine.MakeMove(Find(engine, "d7", "d5"));
    const BoardState beforeCapture = engine.GetBoardState();
    const Move capture = Find(engine, "e5", "d6");
    ASSERT_EQ(capture.Type, MoveType::ENPASSANT);
    engine.MakeMove(capture);
    const BoardState& s = engine.GetBoardState();
    EXPECT_EQ(s.BlackPawns, 0U);
    EXPECT_EQ(s.BlackCount, 0);
    EXPECT_EQ(s.WhitePawns, Squares({"d6"}));
    EXPECT_EQ(s.Hash, ZobristHash::Hash(s));
    engine.UndoMove();
    ExpectSamePosition(engine.GetBoardState(), beforeCapture);
    EXPECT_TRUE(engine.GetBoardState().EP.Available(Sq("d6")));
    EXPECT_EQ(engine.GetBoardState().BlackPawns, Squares({"d5"}));
}

// The d6 right comes from SetBoard, so no move on the stack explains it. It must still return
// after an undo; without it the second lookup, e5 to d6, would throw.
TEST(EngineTest, UndoToAPositionSetWithEnPassantRestoresIt) {
    Engine engine;
    const BoardState root = ParsePosition("8/8/8/3pP3/8/8/8/8 w d6");
    engine.SetBoard(root);
    EXPECT_TRUE(engine.MoveStack().empty());
    engine.MakeMove(Find(engine, "e5", "e6"));
    engine.UndoMove();
    ExpectSamePosition(engine.GetBoardState(), root);
    engine.MakeMove(Find(engine, "e5", "d6"));
    engine.UndoMove();
    ExpectSamePosition(engine.GetBoardState(), root);
}

TEST(EngineTest, UndoOnAnEmptyStackChangesNothingAndRaisesNothing) {
    Engine engine;
    int raised = 0;
    (void)engine.WhitePawnsChanged.Subscribe([&](Engine&, const auto&) { ++raised; });
    (void)engine.BlackPawnsChanged.Subscribe([&](Engine&, const auto&) { ++raised; });
    engine.UndoMove();
    EXPECT_EQ(raised, 0);
    ExpectSamePosition(engine.GetBoardState(), BoardState());
}

struct OutcomeCase {
    const char* name;
    BoardState position;
    int result;
    WM method;
};

// Elimination is tested before the last rank. Of two eliminations Black's loss counts first; of
// two arrivals Black's does, so h8 against a1 is a Black win although White is to move.
TEST(EngineTest, GameOverTestsInOrder) {
    // In the first en-passant row Black is stuck: c2 and d4 block c3 and d5. White's pawns are
    // blocked as well, but c2 attacks the recorded square d3, and that counts as a White move. The
    // result is therefore a White win, not a draw. The last row mirrors this for Black.
    const OutcomeCase cases[] = {
        {"black eliminated", BoardState(Squares({"e2"}), 0), Engine::RESULT_WHITE_WINS,
         WM::ELIMINATION},
        {"white eliminated", BoardState(0, Squares({"e7"})), Engine::RESULT_BLACK_WINS,
         WM::ELIMINATION},
        {"both gone: Black's loss is tested first", BoardState(0, 0), Engine::RESULT_WHITE_WINS,
         WM::ELIMINATION},
        {"elimination beats the last rank", BoardState(Squares({"e8"}), 0),
         Engine::RESULT_WHITE_WINS, WM::ELIMINATION},
        {"black on rank 1 though White can move", BoardState(Squares({"e2"}), Squares({"a1"})),
         Engine::RESULT_BLACK_WINS, WM::LAST_RANK_REACHED},
        {"both on their last rank: Black first", BoardState(Squares({"h8"}), Squares({"a1"})),
         Engine::RESULT_BLACK_WINS, WM::LAST_RANK_REACHED},
        {"white on rank 8", BoardState(Squares({"h8"}), Squares({"a7"}), true),
         Engine::RESULT_WHITE_WINS, WM::LAST_RANK_REACHED},
        {"white to move and stuck", ParsePosition("8/8/7p/p7/P7/8/8/8 w -"),
         Engine::RESULT_BLACK_WINS, WM::NO_MOVES},
        {"black to move and stuck", ParsePosition("8/8/8/p7/P7/7P/8/8 b -"),
         Engine::RESULT_WHITE_WINS, WM::NO_MOVES},
        {"stuck side not to move", ParsePosition("8/8/7p/p7/P7/8/8/8 b -"),
         Engine::RESULT_GAME_NOT_OVER, WM::NONE},
        {"own en-passant attacker counts for White",
         BoardState(Squares({"c2", "d4"}), Squares({"c3", "d5"}), EnPassant(Sq("d3")), true),
         Engine::RESULT_WHITE_WINS, WM::NO_MOVES},
        {"own en-passant attacker counts for Black",
         BoardState(Squares({"c6", "d4"}), Squares({"c7", "d5"}), EnPassant(Sq("d6")), false),
         Engine::RESULT_BLACK_WINS, WM::NO_MOVES},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.SetBoard(c.position);
        engine.winMethod = WM::NONE;
        EXPECT_EQ(engine.GameOver(), c.result);
        EXPECT_EQ(engine.winMethod, c.method);
        EXPECT_EQ(engine.GameOver(), c.result) << "GameOver changes nothing but winMethod";
    }
}

// The short test perft runs above the leaves: it must say "goes on" exactly where GameOver
// does, and write no verdict.
TEST(EngineTest, GameGoesOnAgreesWithGameOver) {
    const BoardState positions[] = {
        BoardState(),
        BoardState(Squares({"e2"}), 0),
        BoardState(Squares({"h8"}), Squares({"a7"}), true),
        ParsePosition("8/8/7p/p7/P7/8/8/8 w -"),
        ParsePosition("8/8/7p/p7/P7/8/8/8 b -"),
        ParsePosition("8/8/8/p7/P7/8/8/8 w -"),
        BoardState(Squares({"c2", "d4"}), Squares({"c3", "d5"}), EnPassant(Sq("d3")), true),
        BoardState(Squares({"c2", "d4"}), Squares({"c3", "d5"}), EnPassant(Sq("d3")), false),
        ParsePosition("8/ppp2ppp/8/3pP3/8/8/PPP2PPP/8 w d6"),
    };
    for (const BoardState& position : positions) {
        SCOPED_TRACE(FormatPosition(position));
        Engine engine;
        engine.SetBoard(position);
        engine.winMethod = WM::LAST_RANK_REACHED;
        EXPECT_EQ(Engine::GameGoesOn(position), engine.GameOver() == Engine::RESULT_GAME_NOT_OVER);
        // Starts from the same value as the engine's winMethod: a draw writes no method, so for a4
        // against a5 both must still hold it.
        WM method = WM::LAST_RANK_REACHED;
        EXPECT_EQ(Engine::Outcome(position, method), engine.GameOver());
        EXPECT_EQ(method, engine.winMethod);
    }
}

// The second position is the block of c2, d4 against c3, d5 without a d3 record, so White has no
// move either. A draw leaves winMethod alone, while a game not over sets it to NONE; read it only
// together with the result.
TEST(EngineTest, DrawKeepsThePreviousWinMethod) {
    for (const BoardState& drawn :
         {ParsePosition("8/8/8/p7/P7/8/8/8 w -"),
          BoardState(Squares({"c2", "d4"}), Squares({"c3", "d5"}), true)}) {
        Engine engine;
        engine.SetBoard(drawn);
        engine.winMethod = WM::LAST_RANK_REACHED;
        EXPECT_EQ(engine.GameOver(), Engine::RESULT_DRAWN);
        EXPECT_EQ(engine.winMethod, WM::LAST_RANK_REACHED);
    }
}

// g7xh8 takes the last black pawn and reaches rank 8 at once; elimination is tested first, so it
// is the method recorded. Later a2-a1 wins although White still has h2.
TEST(EngineTest, MakeMoveReturnsTheOutcome) {
    Engine engine;
    engine.SetBoard(BoardState(Squares({"g7"}), Squares({"h8"})));
    EXPECT_EQ(engine.MakeMove(Move(Sq("g7"), Sq("h8"), false, MoveType::CAPTURE)),
              Engine::RESULT_WHITE_WINS);
    EXPECT_EQ(engine.winMethod, WM::ELIMINATION);

    engine.SetBoard(ParsePosition("8/8/8/8/8/8/p6P/8 b -"));
    EXPECT_EQ(engine.MakeMove(Find(engine, "a2", "a1")), Engine::RESULT_BLACK_WINS);
    EXPECT_EQ(engine.winMethod, WM::LAST_RANK_REACHED);
}

// e2-e4 changes only White's set, yet both events fire, and each carries the full set rather than
// the difference. An undo reports in the same way.
TEST(EngineTest, EventsReportBothSetsWhiteFirst) {
    Engine engine;
    std::vector<std::pair<char, Bitboard>> seen;
    const SubscriptionId white = engine.WhitePawnsChanged.Subscribe(
        [&](Engine& sender, const Engine::BoardChangeEventArgs& args) {
            EXPECT_EQ(&sender, &engine);
            seen.emplace_back('W', args.newBoard);
        });
    (void)engine.BlackPawnsChanged.Subscribe(
        [&](Engine&, const Engine::BoardChangeEventArgs& args) {
            seen.emplace_back('B', args.newBoard);
        });
    engine.MakeMove(Find(engine, "e2", "e4"));
    const Bitboard afterPush = (U::SecondRank & ~Squares({"e2"})) | Squares({"e4"});
    EXPECT_EQ(seen,
              (std::vector<std::pair<char, Bitboard>>{{'W', afterPush}, {'B', U::SeventhRank}}));
    seen.clear();
    engine.UndoMove();
    EXPECT_EQ(seen, (std::vector<std::pair<char, Bitboard>>{{'W', U::SecondRank},
                                                            {'B', U::SeventhRank}}));
    seen.clear();
    // SetBoard raises nothing even though both sets become empty, so a subscriber keeps the old
    // pawns until a later event reports new ones.
    engine.SetBoard(BoardState(0, 0));
    EXPECT_TRUE(seen.empty());
    engine.NewGame();
    EXPECT_EQ(seen.size(), 2U);
    seen.clear();
    EXPECT_TRUE(engine.WhitePawnsChanged.Unsubscribe(white));
    engine.NotifyWhitePawnsChanged();
    engine.NotifyBlackPawnsChanged();
    EXPECT_EQ(seen, (std::vector<std::pair<char, Bitboard>>{{'B', U::SeventhRank}}));
}

// winMethod outlives NewGame, so right after it the value can belong to the game before. A later
// GameOver that finds a draw would keep it too.
TEST(EngineTest, NewGameEmptiesTheStackAndKeepsTheWinMethod) {
    Engine engine;
    engine.MakeMove(Find(engine, "a2", "a4"));
    engine.winMethod = WM::NO_MOVES;
    engine.NewGame();
    EXPECT_TRUE(engine.MoveStack().empty());
    ExpectSamePosition(engine.GetBoardState(), BoardState());
    EXPECT_EQ(engine.winMethod, WM::NO_MOVES);
}

TEST(EngineTest, WinMethodNames) {
    EXPECT_EQ(ToString(WM::NONE), "NONE");
    EXPECT_EQ(ToString(WM::ELIMINATION), "ELIMINATION");
    EXPECT_EQ(ToString(WM::LAST_RANK_REACHED), "LAST_RANK_REACHED");
    EXPECT_EQ(ToString(WM::NO_MOVES), "NO_MOVES");
}

}  // namespace
}  // namespace quorvane
