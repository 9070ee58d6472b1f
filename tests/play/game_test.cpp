/*
 * Plays the game through taps on a real board, with the computer searching on its own thread. The
 * computer's finished move waits in the dispatcher until FrameStep drains it on the test's thread,
 * so a test can look at the board both before and after the reply lands. The fixture records turn
 * and finish events in vectors, and the tests compare these, the squares' tints and pawns, and the
 * engine's move stack with what the taps should have caused. While a search is running, the checks
 * rely on the board's squares or on a second engine.
 */
#include "play/game.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "platform/frame_loop.h"
#include "platform/manual_clock.h"
#include "play/board.h"
#include "play/color.h"
#include "play/dispatcher.h"
#include "play/square.h"
#include "rules/bit_board_utils.h"
#include "support/tap.h"

namespace quorvane {
namespace {

int Sq(const char* label) {
    return BitBoardUtils::GetSquareNumber(label);
}

class GameTest : public ::testing::Test {
  protected:
    GameTest() : loop(clock), board(new Board(loop, &page)), game(*board, dispatcher) {
        page.resize(500, 500);
        board->resize(500, 500);
        page.show();
        game.SetAISeed(12345);
        (void)game.TurnChanged.Subscribe(
            [this](Game&, const TurnChangeEventArgs& e) { turns.push_back(e); });
        (void)game.GameFinished.Subscribe(
            [this](Game&, const GameFinishedEventArgs& e) { finishes.push_back(e); });
    }

    Square& At(int number) { return *board->allSquares().at(number); }
    void TapSquare(int number) { Tap(At(number)); }

    // The search runs on its own thread; its move shows only after a drain.
    void WaitForComputerMove() {
        // Only polls and never drains, so on return the reply is queued but not yet played, and
        // the caller can still inspect the position before it. A failed ASSERT leaves just this
        // helper; the calling test carries on.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (dispatcher.PendingCount() == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the computer never answered";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Drains frame by frame until the computer has moved (or ended the game).
    void DrainComputerMove() {
        // Returns at once when it is the user's turn or the game is over. Each FrameStep gives a
        // queued reply the chance to be played, which ends the computer's turn and with it the
        // loop.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (game.IsAIsTurn() && !game.gameFinished()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the computer never answered";
            game.FrameStep();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The square numbers are dropped, so the result is useful only for comparison with another
    // call on the same board.
    std::vector<Color> AllTints() {
        std::vector<Color> tints;
        for (const auto& [number, square] : board->allSquares()) {
            tints.push_back(square->tint());
        }
        return tints;
    }

    // The board must show exactly the engine's pawns. Only while the computer is not searching:
    // its search makes and undoes moves on that engine.
    void ExpectBoardMatchesEngine() { ExpectBoardShows(game.engine().GetBoardState()); }

    void ExpectBoardShows(const BoardState& position) {
        for (int n = 0; n < 64; ++n) {
            const Bitboard mask = BitBoardUtils::GetMask(n);
            const bool white = (position.WhitePawns & mask) != 0;
            const bool black = (position.BlackPawns & mask) != 0;
            ASSERT_EQ(At(n).hasPawn(), white || black) << "square " << n;
            // The colour is compared only on occupied squares; an empty square has no pawn whose
            // colour could matter.
            if (white || black) {
                ASSERT_EQ(At(n).pawnColorBlack(), black) << "square " << n;
            }
        }
    }

    // Declaration order matters: the loop is built from the clock, the board from the loop and the
    // page, and the game from the board and the dispatcher. Destruction runs in reverse, so the
    // game goes before the objects it was built from.
    ManualClock clock;
    FrameLoop loop;
    QWidget page;
    Board* board;
    Dispatcher dispatcher;
    Game game;
    std::vector<TurnChangeEventArgs> turns;
    std::vector<GameFinishedEventArgs> finishes;
};

TEST_F(GameTest, UserAsWhiteSelectsAPawnPlaysItAndSeesThePulsingReply) {
    // The first argument says whether the user plays Black. With false the user opens, so no
    // search starts and the dispatcher stays empty.
    game.NewGameInit(false, Difficulty::DIFFICULTY_MEDIUM);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_FALSE(turns[0].isAIsTurn);
    EXPECT_EQ(turns[0].statusText, "White's turn");
    EXPECT_EQ(dispatcher.PendingCount(), 0u);

    TapSquare(Sq("e2"));
    EXPECT_TRUE(game.moveSelected());
    EXPECT_EQ(At(Sq("e3")).tint(), kCyan);
    EXPECT_EQ(At(Sq("e4")).tint(), kCyan);
    EXPECT_EQ(At(Sq("e2")).tint(), kWhite);

    TapSquare(Sq("d2"));  // another own pawn: the selection moves to it
    EXPECT_EQ(At(Sq("e4")).tint(), kWhite);
    EXPECT_EQ(At(Sq("d4")).tint(), kCyan);

    TapSquare(Sq("d4"));
    EXPECT_FALSE(game.moveSelected());
    EXPECT_TRUE(At(Sq("d4")).hasPawn());
    EXPECT_FALSE(At(Sq("d2")).hasPawn());
    EXPECT_EQ(At(Sq("d2")).tint(), kGreen);  // the user's move is marked at once
    EXPECT_EQ(At(Sq("d4")).tint(), kGreen);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_TRUE(turns[1].isAIsTurn);
    EXPECT_EQ(turns[1].statusText, "Black's turn");

    WaitForComputerMove();
    // Taken after the reply was queued but before it is played, so the comparison after FrameStep
    // proves that the drain itself changed the engine.
    const BoardState before = game.engine().GetBoardState();
    ExpectBoardMatchesEngine();  // nothing of the reply is visible before the drain
    // One step drains the queue: the reply is made on the engine, shown on the board in red and
    // followed by the third turn event.
    game.FrameStep();
    ASSERT_EQ(game.engine().MoveStack().size(), 2u);
    const Move reply = game.engine().MoveStack().back();
    EXPECT_TRUE(reply.IsBlack);
    EXPECT_FALSE(before.Equals(game.engine().GetBoardState()));
    ExpectBoardMatchesEngine();
    EXPECT_EQ(At(reply.From).tint(), kRed);
    EXPECT_EQ(At(reply.To).tint(), kRed);
    EXPECT_EQ(At(Sq("d2")).tint(), kWhite);  // the previous move's mark is gone
    // Moves the manual clock on by 0.65, after which the red flash has given way to the green that
    // marks a last move.
    AdvanceFrames(clock, loop, 0.65);
    EXPECT_EQ(At(reply.From).tint(), kGreen);
    EXPECT_EQ(At(reply.To).tint(), kGreen);
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_FALSE(turns[2].isAIsTurn);
    EXPECT_EQ(turns[2].statusText, "White's turn");
}

TEST_F(GameTest, TapsDuringTheComputersTurnChangeNothing) {
    game.NewGameInit(true, Difficulty::DIFFICULTY_HARD);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_TRUE(turns[0].isAIsTurn);
    EXPECT_EQ(turns[0].statusText, "White's turn");
    // The computer is already thinking as White here, so the test compares tints and leaves the
    // engine alone until the move has been drained.
    const std::vector<Color> tints = AllTints();
    TapSquare(Sq("e7"));  // the user's own pawn, but it is not the user's turn
    TapSquare(Sq("e2"));
    EXPECT_FALSE(game.moveSelected());
    EXPECT_EQ(AllTints(), tints);
    DrainComputerMove();
    EXPECT_EQ(game.engine().MoveStack().size(), 1u);
    ExpectBoardMatchesEngine();
}

TEST_F(GameTest, TappingANonTargetKeepsTheSelectionButDropsTheTint) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    TapSquare(Sq("e2"));
    TapSquare(Sq("a5"));  // empty, not a target
    EXPECT_TRUE(game.moveSelected());
    EXPECT_EQ(At(Sq("e4")).tint(), kWhite);
    TapSquare(Sq("e4"));  // the untinted target still plays
    EXPECT_TRUE(At(Sq("e4")).hasPawn());
    // The computer may already have answered, but its reply waits for a drain, so the count covers
    // the user's move alone.
    EXPECT_EQ(game.movesPlayed(), 1);
}

// The user's policy in scripted games: en passant, then other captures, then a double push that
// lands beside an enemy pawn (inviting the computer to take en passant), else any move.
Move PickUserMove(const std::vector<Move>& moves, const BoardState& position, std::mt19937& pick) {
    // The list must not be empty, and its moves must all belong to one side, since the first one
    // decides which pawns count as the enemy.
    const Bitboard enemy = moves.front().IsBlack ? position.WhitePawns : position.BlackPawns;
    const auto besideEnemy = [&](const Move& m) {
        const Bitboard to = BitBoardUtils::GetMask(m.To);
        // Shifting by one bit gives the neighbouring squares on the same rank. From an edge file
        // the shift would wrap to the opposite edge of another rank; the file masks remove that
        // false neighbour.
        const Bitboard sides =
            ((to << 1) & BitBoardUtils::NotHFile) | ((to >> 1) & BitBoardUtils::NotAFile);
        return BitBoardUtils::IsDoubleMove(m.From, m.To) && (sides & enemy) != 0;
    };
    const std::vector<std::function<bool(const Move&)>> preferences = {
        [](const Move& m) { return m.Type == MoveType::ENPASSANT; },
        [](const Move& m) { return m.Type == MoveType::CAPTURE; },
        besideEnemy,
        [](const Move&) { return true; },
    };
    // The first preference with any candidate decides, and the generator picks among its
    // candidates. If there is no en passant but there are two captures, one of those two is played
    // even when a double push is available. The last preference accepts every move.
    for (const auto& wanted : preferences) {
        std::vector<Move> candidates;
        std::copy_if(moves.begin(), moves.end(), std::back_inserter(candidates), wanted);
        if (!candidates.empty()) {
            return candidates[pick() % candidates.size()];
        }
    }
    return moves.front();
}

// Whole games played by tapping against the computer: after every move of either side the board
// shows what a second engine, fed the same moves, holds; captures and en passant included.
TEST_F(GameTest, WholeGamesByTapsKeepTheBoardInStepWithTheEngine) {
    std::mt19937 pick(7);
    int captures = 0;
    int enPassants = 0;
    int gamesFinished = 0;
    // Plays until at least three games have finished and an en passant has occurred, with a limit
    // of 40 games. Three finished games without an en passant therefore lead to a fourth. The user
    // is White in even games and Black in odd ones.
    for (int g = 0; g < 40 && (gamesFinished < 3 || enPassants == 0); ++g) {
        const bool userBlack = g % 2 == 1;
        // Emptied for each game, so that the check for exactly one finish event counts this game
        // alone.
        finishes.clear();
        game.NewGameInit(userBlack, Difficulty::DIFFICULTY_EASY);
        // Starts afresh with each game and receives only the moves that were shown. It can be read
        // right after the user's move, when the computer is already searching on the game's own
        // engine.
        Engine mirror;
        // A game still open after 200 plies is abandoned and does not count as finished.
        for (int ply = 0; ply < 200 && !game.gameFinished(); ++ply) {
            if (game.IsAIsTurn()) {
                DrainComputerMove();
                ASSERT_TRUE(game.lastMove().has_value());
                ASSERT_NE(game.lastMove()->IsBlack, userBlack);
            } else {
                // Reading the engine is fine in this branch: it is the user's turn, so no search
                // is making and undoing moves on it.
                const std::vector<Move> moves = game.engine().GetAllMoves(userBlack);
                ASSERT_FALSE(moves.empty());
                const Move chosen = PickUserMove(moves, game.engine().GetBoardState(), pick);
                TapSquare(chosen.From);
                TapSquare(chosen.To);  // a capture is made by tapping the enemy pawn
                // Holds even if the computer has answered already, because its reply cannot become
                // the last move before the next drain.
                ASSERT_EQ(game.lastMove(), chosen);
            }
            const Move last = *game.lastMove();
            (void)mirror.MakeMove(last);
            // The comparison yields 0 or 1, so each total grows by one for a matching move.
            captures += last.Type == MoveType::CAPTURE;
            enPassants += last.Type == MoveType::ENPASSANT;
            ExpectBoardShows(mirror.GetBoardState());
        }
        if (game.gameFinished()) {
            ++gamesFinished;
            ASSERT_EQ(finishes.size(), 1u);
            EXPECT_FALSE(finishes[0].isPostGameInteraction);
            EXPECT_EQ(finishes[0].userWasBlack, userBlack);
            EXPECT_EQ(finishes[0].aiDifficulty, Difficulty::DIFFICULTY_EASY);
            EXPECT_NE(finishes[0].result, Engine::RESULT_GAME_NOT_OVER);
        }
    }
    EXPECT_GE(gamesFinished, 3);
    EXPECT_GT(captures, 0);
    EXPECT_GT(enPassants, 0);
}

TEST_F(GameTest, FirstTapAfterTheEndRaisesOnePostGameNoticeAndLaterTapsNothing) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    std::mt19937 pick(3);
    while (!game.gameFinished()) {
        if (game.IsAIsTurn()) {
            DrainComputerMove();
            continue;
        }
        const std::vector<Move> moves = game.engine().GetAllMoves(false);
        // The size is the divisor, so the list must hold at least one move; the loop gets here
        // only on the user's turn in an unfinished game.
        const Move chosen = moves[pick() % moves.size()];
        TapSquare(chosen.From);
        TapSquare(chosen.To);
    }
    ASSERT_EQ(finishes.size(), 1u);
    // Which side wins depends on the play, so any of the three texts is accepted, but nothing
    // else.
    const std::string text = finishes[0].statusText;
    EXPECT_TRUE(text == "You won!" || text == "You lost!" || text == "Game Drawn!") << text;
    const std::size_t turnsAtEnd = turns.size();
    // Three taps, but only one more finish event: the first raises the notice and the other two
    // are ignored. The notice has no result, win method or text of its own, yet it still names the
    // user's colour and the difficulty.
    TapSquare(Sq("a1"));
    TapSquare(Sq("e2"));
    TapSquare(Sq("h8"));
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_TRUE(finishes[1].isPostGameInteraction);
    EXPECT_EQ(finishes[1].result, 0);
    EXPECT_EQ(finishes[1].winMethod, Engine::WinMethod::NONE);
    EXPECT_EQ(finishes[1].statusText, "");
    EXPECT_FALSE(finishes[1].userWasBlack);
    EXPECT_EQ(finishes[1].aiDifficulty, Difficulty::DIFFICULTY_EASY);
    EXPECT_EQ(turns.size(), turnsAtEnd);
}

TEST_F(GameTest, NewGameWhileTheComputerThinksDropsTheOldSearchAndItsMove) {
    game.NewGameInit(true, Difficulty::DIFFICULTY_HARD);  // the computer starts thinking at once
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    // A fast search may have announced before the stop; whatever it queued must be dropped.
    game.FrameStep();
    EXPECT_TRUE(game.engine().MoveStack().empty());
    EXPECT_FALSE(game.IsAIsTurn());
    ExpectBoardMatchesEngine();
    // The abandoned game had the user as Black, so the board must have turned round for the new
    // one.
    EXPECT_TRUE(board->whiteAtTheBottom());

    // In the second game every tap is handled once and the game plays normally.
    TapSquare(Sq("e2"));
    TapSquare(Sq("e4"));
    ASSERT_EQ(game.movesPlayed(), 1);
    DrainComputerMove();
    EXPECT_EQ(game.engine().MoveStack().size(), 2u);
    ExpectBoardMatchesEngine();
}

TEST_F(GameTest, MoveQueuedByAnAbandonedGameNeverReachesTheNextOne) {
    game.NewGameInit(true, Difficulty::DIFFICULTY_EASY);
    // Makes sure a stale move really is in the queue before the restart; the test above leaves
    // that to the speed of the search.
    WaitForComputerMove();  // announced and queued, not yet drained
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    game.FrameStep();
    EXPECT_TRUE(game.engine().MoveStack().empty());
    ExpectBoardMatchesEngine();
    // The stale move was White's, so playing it would have passed the turn to Black.
    EXPECT_EQ(turns.back().statusText, "White's turn");
    EXPECT_FALSE(game.IsAIsTurn());
}

TEST_F(GameTest, SelectionOfAnAbandonedGameIsNotCarriedOver) {
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    TapSquare(Sq("e2"));
    ASSERT_TRUE(game.moveSelected());
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    EXPECT_FALSE(game.moveSelected());
    // Had the selection of e2 survived the restart, this tap would play e2-e4.
    TapSquare(Sq("e4"));  // a target of the old selection: must not play
    EXPECT_TRUE(game.engine().MoveStack().empty());
    EXPECT_FALSE(At(Sq("e4")).hasPawn());
}

TEST_F(GameTest, ManyNewGamesWhileTheComputerThinksStayConsistent) {
    for (int i = 0; i < 25; ++i) {
        // Even rounds make the user Black, so the computer starts thinking at once; odd rounds
        // leave the first move to the user.
        game.NewGameInit(i % 2 == 0,
                         i % 3 == 0 ? Difficulty::DIFFICULTY_HARD : Difficulty::DIFFICULTY_MEDIUM);
        // Every fourth round waits longer before draining, from 0 up to 200 * 24 = 4800
        // microseconds, so that restarts meet the search at different stages. These rounds are all
        // even, so the computer is always the side to move in them.
        if (i % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200 * i));
            game.FrameStep();
        }
    }
    game.NewGameInit(true, Difficulty::DIFFICULTY_EASY);
    DrainComputerMove();
    // Exactly one move, the opening of the last game: a leftover from any of the 25 earlier ones
    // would make the stack longer or the board differ.
    EXPECT_EQ(game.engine().MoveStack().size(), 1u);
    ExpectBoardMatchesEngine();
}

}  // namespace
}  // namespace quorvane
