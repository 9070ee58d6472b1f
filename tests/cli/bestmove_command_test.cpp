/*
 * Checks the single line that the bestmove command prints, and its refusals. The answer is split
 * into words and each is tested for its form, since the timing changes from run to run. Exact
 * values are compared only where the position or a fixed seed settles them. Refused arguments must
 * leave standard output empty and give one line on the error stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "command_result.h"

namespace quorvane {
namespace {

using cli_testing::CommandResult;

CommandResult BestMove(const std::vector<std::string>& args) {
    return cli_testing::RunOnStrings(&RunBestMove, args);
}

// The line without its timing, which differs from run to run.
std::string WithoutTime(const std::string& line) {
    // Without a " time " in the line, find gives npos and the whole line is kept.
    return line.substr(0, line.find(" time "));
}

bool IsSquare(std::string_view text) {
    return text.size() == 2 && text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8';
}

// Only the score may carry a minus; node counts and times may not. The test for empty text is
// needed because all_of is true of an empty range.
bool IsNumber(std::string_view text, bool maySign) {
    if (maySign && text.starts_with('-')) {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST(BestMoveCommandTest, PrintsMoveScoreNodesAndTimeOnOneLine) {
    const CommandResult run = BestMove({"3", "--seed", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty());
    ASSERT_TRUE(run.out.ends_with(" ms\n")) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    std::istringstream line(run.out);
    // Nine words: four names, each with its value, and the closing "ms".
    std::string word[9];
    for (std::string& w : word) {
        line >> w;
    }
    EXPECT_EQ(word[0], "move");
    // The length of five is tested first, so the substrings and word[1][2] stay inside the word.
    EXPECT_TRUE(word[1].size() == 5 && IsSquare(word[1].substr(0, 2)) &&
                (word[1][2] == '-' || word[1][2] == 'x') && IsSquare(word[1].substr(3)))
        << word[1];
    EXPECT_EQ(word[2], "score");
    EXPECT_TRUE(IsNumber(word[3], true)) << word[3];
    EXPECT_EQ(word[4], "nodes");
    EXPECT_TRUE(IsNumber(word[5], false)) << word[5];
    EXPECT_EQ(word[6], "time");
    const std::size_t point = word[7].find('.');
    ASSERT_NE(point, std::string::npos) << word[7];
    // The point and exactly three decimals: in "12.345" the point is at 2 and the size is 6, which
    // leaves 4.
    EXPECT_TRUE(IsNumber(word[7].substr(0, point), false) &&
                IsNumber(word[7].substr(point + 1), false) && word[7].size() - point == 4)
        << word[7];
    EXPECT_EQ(word[8], "ms");
}

TEST(BestMoveCommandTest, SearchesTheGivenPositionForItsSideToMove) {
    // One ply from the start: the root and its 16 children; a double push is worth 2.
    EXPECT_NE(BestMove({"1", "--seed", "1"}).out.find(" score 2 nodes 17 "), std::string::npos);
    // Black to move, given as separate fields; a5 blocks the double push, so a7-a6 is forced.
    const CommandResult black = BestMove({"4", "8/p7/8/P7/8/8/8/8", "b", "-"});
    ASSERT_EQ(black.status, 0) << black.err;
    // The eleven characters are "move ", the five of the move and a space. After a7-a6 White's a5
    // is blocked as well, so the game ends before the asked depth of 4 is reached.
    EXPECT_EQ(black.out.substr(0, 11), "move a7-a6 ");
}

TEST(BestMoveCommandTest, SameSeedGivesTheSameAnswer) {
    const std::string position = "8/pp3ppp/8/2pp4/4PP2/8/PPP3PP/8 w -";
    const CommandResult first = BestMove({"4", position, "--seed", "99"});
    // The arguments are also given in another order, so this holds the command to taking the seed
    // before or after the depth and position.
    const CommandResult second = BestMove({"--seed", "99", "4", position});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(WithoutTime(first.out), WithoutTime(second.out));
}

TEST(BestMoveCommandTest, RefusesBadArgumentsWithOneLine) {
    // Covers a missing or unusable depth, a broken position, an option without its value or with a
    // negative one, and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"0"},
        {"11"},
        {"deep"},
        {"3", "8/8/8 w -"},
        {"3", "--seed"},
        {"3", "--seed", "-1"},
        {"3", "--fast"},
        // Nobody can move: the game is over.
        {"3", "8/8/8/p7/P7/8/8/8 w -"},
    };
    for (const auto& args : cases) {
        const CommandResult run = BestMove(args);
        // Several cases begin with the same depth, so the checks on the error text print the
        // message itself to tell them apart.
        const std::string shown = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_TRUE(run.out.empty()) << shown;
        EXPECT_TRUE(run.err.starts_with("bestmove: ")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
}  // namespace quorvane
