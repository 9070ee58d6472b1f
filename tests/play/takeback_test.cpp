// Takeback: the user's last move and the computer's reply are undone, also while the computer
// is still thinking; the board, the tints and the history follow; a game is counted once.

#include <gtest/gtest.h>

#include <random>

#include "play_fixture.h"

namespace quorvane {
namespace {

// Adds checks that compare the whole state after an undo: tints over all squares, and the game's
// history against the engine's stack.
class TakebackTest : public PlayTest {
  protected:
    void PlayUserMove(const char* from, const char* to) {
        TapSquare(from);
        TapSquare(to);
    }

    // The marked squares must carry the last-move tint and every other one plain white, so a
    // leftover selection, target or pulse tint fails too. An empty list means a board without
    // marks.
    void ExpectNoTintExcept(std::initializer_list<int> marked) {
        for (const auto& [number, square] : board->allSquares()) {
            const bool isMarked = std::find(marked.begin(), marked.end(), number) != marked.end();
            EXPECT_EQ(square->tint(), isMarked ? kLastMoveTint : kWhite) << "square " << number;
        }
    }

    // Like the board comparison in the fixture, this is meaningful only while no search runs,
    // since a search makes its own moves on the same engine.
    void ExpectHistoryIsTheEnginesStack() {
        const auto& stack = game.engine().MoveStack();
        ASSERT_EQ(game.history().size(), stack.size());
        for (std::size_t i = 0; i < stack.size(); ++i) {
            EXPECT_EQ(game.history()[i], stack[i]) << "move " << i;
        }
    }
};

TEST_F(TakebackTest, UndoesTheUsersMoveAndTheReply) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_MEDIUM);
    EXPECT_FALSE(game.CanTakeback());
    EXPECT_FALSE(game.Takeback());
    PlayUserMove("e2", "e4");
    PlayFramesUntilUsersTurn();
    PlayUserMove("d2", "d4");
    PlayFramesUntilUsersTurn();
    ASSERT_EQ(game.history().size(), 4u);
    const Move firstReply = game.history()[1];
    TapSquare("a2");  // a selection in progress is dropped too

    // Removes a pair, the user's move and its reply, so four moves become two and it is the user's
    // turn again.
    ASSERT_TRUE(game.Takeback());
    ASSERT_EQ(game.history().size(), 2u);
    ExpectHistoryIsTheEnginesStack();
    ExpectBoardMatchesEngine();
    EXPECT_EQ(game.lastMove(), firstReply);
    // The marks must move back as well: the first reply is the last move again and its squares get
    // their tint back.
    ExpectNoTintExcept({firstReply.From, firstReply.To});
    EXPECT_FALSE(game.moveSelected());
    EXPECT_FALSE(board->selectedSquare().has_value());
    EXPECT_FALSE(game.IsAIsTurn());
    // Takeback announces the turn itself, so a listener showing the status needs no other signal.
    EXPECT_EQ(turns.back().statusText, "White's turn");
    EXPECT_FALSE(turns.back().isAIsTurn);

    ASSERT_TRUE(game.Takeback());
    EXPECT_TRUE(game.history().empty());
    ExpectBoardMatchesEngine();
    ExpectNoTintExcept({});
    EXPECT_FALSE(game.CanTakeback());
    EXPECT_TRUE(finishes.empty());

    PlayUserMove("c2", "c4");  // and the game goes on
    PlayFramesUntilUsersTurn();
    EXPECT_EQ(game.history().size(), 2u);
    ExpectBoardMatchesEngine();
}

TEST_F(TakebackTest, WhileTheComputerThinksItsSearchIsStoppedAndItsMoveNeverArrives) {
    // The hard level is chosen so that the computer is still searching when the takeback comes.
    game.NewGameInit(false, Difficulty::DIFFICULTY_HARD);
    PlayUserMove("e2", "e4");
    ASSERT_TRUE(game.IsAIsTurn());
    ASSERT_TRUE(game.Takeback());  // the hard search is still running here
    EXPECT_FALSE(game.IsAIsTurn());
    EXPECT_TRUE(game.history().empty());
    // The search works on this same stack, so it has to be stopped and its trial moves unwound
    // before the user's move can be undone. Only one move is on record, so here only one is taken
    // back.
    EXPECT_TRUE(game.engine().MoveStack().empty());
    ExpectBoardMatchesEngine();
    ExpectNoTintExcept({});
    EXPECT_FALSE(board->IsSliding());
    // Runs frames for half a second of game time, giving a late reply every chance to show up.
    frames.Advance(0.5);
    EXPECT_TRUE(game.history().empty());
    EXPECT_EQ(turns.back().statusText, "White's turn");

    // A stopped search must not block the next one.
    PlayUserMove("d2", "d4");
    PlayFramesUntilUsersTurn();
    ASSERT_EQ(game.history().size(), 2u);
    ExpectHistoryIsTheEnginesStack();
}

TEST_F(TakebackTest, AReplyAlreadyQueuedOrHeldBackIsDropped) {
    // The reply can wait in two places: in the dispatcher's queue, or, once drained, in the game
    // until the slide ends. Takeback has to clear whichever one holds it.
    for (const bool drainedFirst : {false, true}) {
        SCOPED_TRACE(drainedFirst ? "held back behind the slide" : "queued");
        game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
        PlayUserMove("e2", "e4");
        WaitForComputerMove();
        if (drainedFirst) {
            frames.Frame();  // drained while the user's pawn still slides: held back
            // An empty queue proves that the reply has left the dispatcher, so this round really
            // tests the held-back case.
            ASSERT_EQ(dispatcher.PendingCount(), 0u);
        }
        ASSERT_TRUE(game.Takeback());
        frames.Advance(0.5);
        EXPECT_TRUE(game.history().empty());
        EXPECT_TRUE(game.engine().MoveStack().empty());
        EXPECT_FALSE(game.IsAIsTurn());
        ExpectBoardMatchesEngine();
    }
}

TEST_F(TakebackTest, PlayingBlackTheComputersOpeningMoveStays) {
    game.NewGameInit(true, Difficulty::DIFFICULTY_EASY);
    PlayFramesUntilUsersTurn();
    ASSERT_EQ(game.history().size(), 1u);
    // There is one move on record, but it is the computer's; without a move by the user there is
    // nothing to take back.
    EXPECT_FALSE(game.CanTakeback());
    const Move opening = game.history()[0];
    const std::vector<Move> moves = game.engine().GetAllMoves(true);
    TapSquare(moves[0].From);
    TapSquare(moves[0].To);
    frames.Advance(0.2);  // reply pulses while we take back
    PlayFramesUntilUsersTurn();
    ASSERT_TRUE(game.Takeback());
    // Three moves shrink to one: the user's move and the reply go, the opening stays.
    ASSERT_EQ(game.history().size(), 1u);
    EXPECT_EQ(game.lastMove(), opening);
    frames.Advance(0.7);  // a stopped pulse must not paint the undone reply
    ExpectNoTintExcept({opening.From, opening.To});
    ExpectBoardMatchesEngine();
    EXPECT_EQ(turns.back().statusText, "Black's turn");
}

// Random games with a takeback every few turns: captures and en passant are undone on the
// board exactly as in the engine, and a finished game is reported once and cannot be undone.
TEST_F(TakebackTest, RandomGamesWithTakebacksStayInStepAndCountOnce) {
    // A fixed seed, so the same positions lead to the same picks.
    std::mt19937 pick(11);
    int takebacks = 0;
    int undoneCaptures = 0;
    for (int g = 0; g < 6; ++g) {
        // Emptied for each game, so the count of finishes below refers to this game alone.
        finishes.clear();
        game.NewGameInit(g % 2 == 1, Difficulty::DIFFICULTY_EASY);
        const bool userBlack = g % 2 == 1;
        // The limit keeps a long game from running on; one that reaches it simply skips the
        // end-of-game checks.
        for (int turn = 0; turn < 120 && !game.gameFinished(); ++turn) {
            PlayFramesUntilUsersTurn();
            // The reply awaited just above may have ended the game, leaving the user no move to
            // choose.
            if (game.gameFinished()) {
                break;
            }
            // Takes back on turns 2, 5, 8 and so on, leaving moves in between for the game to
            // advance.
            if (turn % 3 == 2 && game.CanTakeback()) {
                const std::size_t before = game.history().size();
                // Looks at the last two moves before Takeback removes them: with 5 on record,
                // entries 3 and 4. The test for 2 keeps the unsigned subtraction from wrapping
                // round.
                for (std::size_t i = before >= 2 ? before - 2 : 0; i < before; ++i) {
                    undoneCaptures += !game.history()[i].IsQuietMove();
                }
                ASSERT_TRUE(game.Takeback());
                ++takebacks;
                ExpectHistoryIsTheEnginesStack();
                ExpectBoardMatchesEngine();
            }
            // Asked for only after a possible takeback, which changes the position and with it the
            // legal moves.
            std::vector<Move> moves = game.engine().GetAllMoves(userBlack);
            ASSERT_FALSE(moves.empty());
            std::vector<Move> captures;
            std::copy_if(moves.begin(), moves.end(), std::back_inserter(captures),
                         [](const Move& m) { return !m.IsQuietMove(); });
            // Captures are preferred whenever there are any, en passant included, so that the undo
            // has captured pawns to put back.
            const std::vector<Move>& from = captures.empty() ? moves : captures;
            const Move chosen = from[pick() % from.size()];
            TapSquare(chosen.From);
            TapSquare(chosen.To);
        }
        // The loop may stop right after a user's move, so the reply and the slides still have to
        // finish.
        PlayFramesUntilUsersTurn();
        if (game.gameFinished()) {
            EXPECT_EQ(finishes.size(), 1u);
            EXPECT_FALSE(game.CanTakeback());
            EXPECT_FALSE(game.Takeback());
            // The refused takeback must not report the end a second time.
            EXPECT_EQ(finishes.size(), 1u);
        }
    }
    // Guards the test itself: without enough takebacks and at least one undone capture, the checks
    // above would pass without having proved much.
    EXPECT_GT(takebacks, 10);
    EXPECT_GT(undoneCaptures, 0);
}

}  // namespace
}  // namespace quorvane
