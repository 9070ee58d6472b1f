/*
 * Drives the interactive play command through in-memory strings and checks its exit status, its
 * output and its error text. The tests of the command go through one helper that takes the
 * arguments and the whole typed input up front, so a run goes on until the game is over, the user
 * quits or the input runs out. Whole games are fed a generated list of candidate moves instead of
 * a recorded game, so the tests do not depend on what the computer answers. The last test compares
 * the drawn board with exact text from both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/text_board.h"
#include "command_result.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

using cli_testing::CommandResult;

CommandResult Play(const std::vector<std::string>& args, const std::string& input) {
    return cli_testing::RunOnStrings(&RunPlay, args, input);
}

// The search resumes one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Every forward move of a colour, written as the user would type it, in a fixed order. Fed
// round after round, the first legal one is played each turn, so a game always reaches its end.
std::string EveryMoveText(bool black, int rounds) {
    std::string text;
    const int step = black ? -1 : 1;
    // One round holds 6 ranks times 22 file steps, as the a and h files have one neighbour each:
    // 132 lines. A turn uses up at most one full cycle before it meets a legal move, so 60 rounds
    // last for at least 60 turns of the user.
    for (int round = 0; round < rounds; ++round) {
        for (char file = 'a'; file <= 'h'; ++file) {
            for (char rank = '2'; rank <= '7'; ++rank) {
                for (const int side : {-1, 0, 1}) {
                    const char to = static_cast<char>(file + side);
                    if (to >= 'a' && to <= 'h') {
                        // White's first line is "a2a3". Double steps are left out: where one is
                        // legal, the single step is legal too, so a side that can move still finds
                        // a move here.
                        text += {file, rank, to, static_cast<char>(rank + step), '\n'};
                    }
                }
            }
        }
    }
    return text;
}

TEST(PlayCommandTest, PlaysAWholeGameToItsEnd) {
    for (const bool black : {false, true}) {
        const std::vector<std::string> color = {"--color", black ? "black" : "white"};
        std::vector<std::string> args = color;
        args.insert(args.end(), {"--difficulty", "easy", "--seed", "8"});
        const CommandResult run = Play(args, EveryMoveText(black, 60));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty());
        // Who wins is left open; the three endings are added up because exactly one of them must
        // be announced, once.
        const std::size_t ends = Occurrences(run.out, "You won! ") +
                                 Occurrences(run.out, "You lost! ") +
                                 Occurrences(run.out, "Game Drawn! ");
        EXPECT_EQ(ends, 1U) << run.out.substr(run.out.size() - 400);
        EXPECT_GT(Occurrences(run.out, "Computer plays "), 2U);
        EXPECT_GT(Occurrences(run.out, "White's turn"), 2U);
        EXPECT_GT(Occurrences(run.out, "Black's turn"), 2U);
        // An abandoned game would mean that the input ran out before the game ended.
        EXPECT_EQ(Occurrences(run.out, "Game abandoned."), 0U);
        // White moves first: as Black the user waits for the computer's first move.
        EXPECT_EQ(run.out.find("Computer plays ") < run.out.find("Your move: "), black);
    }
}

TEST(PlayCommandTest, ExplainsEachRejectedMoveAndAsksAgain) {
    const CommandResult run = Play({"--seed", "1"}, "zz\ne3e4\na2a5\nE2-E4\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Cannot read 'zz'"), std::string::npos);
    EXPECT_NE(run.out.find("There is no white pawn on e3."), std::string::npos);
    EXPECT_NE(run.out.find("a2-a5 is not a legal move for the white pawn on a2; it can play "
                           "a2-a3, a2-a4."),
              std::string::npos);
    // Upper case and a dash are fine: the move was played and the computer answered.
    EXPECT_EQ(Occurrences(run.out, "Computer plays "), 1U);
    // One prompt for each input line: three rejected moves, the accepted one and the quit.
    EXPECT_EQ(Occurrences(run.out, "Your move: "), 5U);
    EXPECT_NE(run.out.find("Game abandoned."), std::string::npos);
}

TEST(PlayCommandTest, EndOfInputStopsCleanly) {
    // With no input at all the board and the turn are still shown before the first read, and
    // running out of input counts as success, not as an error.
    const CommandResult run = Play({}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Game abandoned."), std::string::npos);
    EXPECT_NE(run.out.find("White's turn"), std::string::npos);
}

TEST(PlayCommandTest, SameSeedPlaysTheSameGame) {
    const std::string input = EveryMoveText(false, 60);
    const CommandResult first = Play({"--seed", "21", "--difficulty", "medium"}, input);
    // The options are given in another order on purpose: the order must not matter any more than
    // the repeated run.
    const CommandResult second = Play({"--difficulty", "medium", "--seed", "21"}, input);
    EXPECT_EQ(first.out, second.out);
}

TEST(PlayCommandTest, RefusesBadArgumentsWithOneLine) {
    // Covers bad values, an option without its value, an unknown option and a bare word.
    const std::vector<std::vector<std::string>> cases = {
        {"--color", "red"}, {"--difficulty", "insane"}, {"--seed", "x"},
        {"--color"},        {"--bogus", "1"},           {"white"},
    };
    for (const auto& args : cases) {
        const CommandResult run = Play(args, "");
        // Status 2 marks refused arguments; finished and abandoned games both end with 0.
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_TRUE(run.out.empty()) << args[0];
        EXPECT_TRUE(run.err.starts_with("play: ")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(TextBoardTest, DrawsEitherSideAtTheBottomAndMarksTheLastMove) {
    const BoardState position = ParsePosition("8/pppppppp/8/8/4P3/8/PPPP1PPP/8 b e3");
    // Squares count from a8 = 0, row by row towards h1: e2 is 6 * 8 + 4 = 52 and e4 is 4 * 8 + 4 =
    // 36.
    const Move last(52, 36, false);  // e2-e4
    const std::string white = TextBoard::Draw(position, true, last);
    EXPECT_EQ(white,
              "    a  b  c  d  e  f  g  h\n"
              " 8  .  .  .  .  .  .  .  .  8\n"
              " 7  p  p  p  p  p  p  p  p  7\n"
              " 6  .  .  .  .  .  .  .  .  6\n"
              " 5  .  .  .  .  .  .  .  .  5\n"
              " 4  .  .  .  . [P] .  .  .  4\n"
              " 3  .  .  .  .  .  .  .  .  3\n"
              " 2  P  P  P  P [.] P  P  P  2\n"
              " 1  .  .  .  .  .  .  .  .  1\n"
              "    a  b  c  d  e  f  g  h\n");
    // Seen from Black's side both ranks and files are reversed, so the gap on e2 moves to the
    // fourth column. No last move is passed, so no square may be bracketed.
    const std::string black = TextBoard::Draw(position, false);
    EXPECT_TRUE(
        black.starts_with("    h  g  f  e  d  c  b  a\n"
                          " 1  .  .  .  .  .  .  .  .  1\n"
                          " 2  P  P  P  .  P  P  P  P  2\n"))
        << black;
    EXPECT_EQ(black.find('['), std::string::npos);
}

}  // namespace
}  // namespace quorvane
