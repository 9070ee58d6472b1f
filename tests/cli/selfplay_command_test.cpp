/*
 * Runs the self-play command through in-memory strings and checks the table it prints, the
 * progress lines on its error stream and its refusals. Small helpers pick rows out of the text by
 * their beginning and reduce them to whole numbers, so the checks do not depend on column widths.
 * The tally test then ties the rows to one another instead of expecting fixed scores. Rows about
 * time are dropped before two runs are compared, since clock readings differ from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "command_result.h"

namespace quorvane {
namespace {

using cli_testing::CommandResult;
using cli_testing::Lines;

CommandResult SelfPlay(const std::vector<std::string>& args) {
    return cli_testing::RunOnStrings(&RunSelfPlay, args);
}

// The rows that do not depend on timing.
std::vector<std::string> CountRows(const std::string& text) {
    std::vector<std::string> rows;
    for (const std::string& line : Lines(text)) {
        if (line.find("time") == std::string::npos) {
            rows.push_back(line);
        }
    }
    return rows;
}

// Keeps only the words made of digits alone, in their order, so "1/6:" and "2.5" are skipped and
// "draws 4" gives {4}.
std::vector<int> Numbers(const std::string& line) {
    std::istringstream stream(line);
    std::string word;
    std::vector<int> numbers;
    while (stream >> word) {
        if (std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            numbers.push_back(std::stoi(word));
        }
    }
    return numbers;
}

// Returns the first matching row. A missing row is recorded as a failure and yields an empty
// string, which turns into an empty list of numbers.
std::string RowStarting(const std::string& text, const std::string& start) {
    for (const std::string& line : Lines(text)) {
        if (line.starts_with(start)) {
            return line;
        }
    }
    ADD_FAILURE() << "no row " << start;
    return "";
}

TEST(SelfPlayCommandTest, TalliesEveryGameAndEndsWithTheResultLine) {
    const CommandResult run =
        SelfPlay({"--games", "6", "--white", "easy", "--black", "medium", "--seed", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Must come before the calls to back(), which is undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    const std::vector<int> result = Numbers(lines.back());
    ASSERT_TRUE(lines.back().starts_with("result: ")) << lines.back();
    // The result line counts White's wins, the draws and Black's wins, in that order.
    ASSERT_EQ(result.size(), 3U);
    EXPECT_EQ(result[0] + result[1] + result[2], 6);

    // The two spaces after "wins" keep this from matching the "wins by ..." rows. The columns are
    // White, then Black: a result of 3, 1, 2 needs wins {3, 2}, losses {2, 3} and draws {1}.
    const std::vector<int> wins = Numbers(RowStarting(run.out, "wins  "));
    EXPECT_EQ(wins, (std::vector<int>{result[0], result[2]}));
    const std::vector<int> losses = Numbers(RowStarting(run.out, "losses"));
    EXPECT_EQ(losses, (std::vector<int>{result[2], result[0]}));
    EXPECT_EQ(Numbers(RowStarting(run.out, "draws")), (std::vector<int>{result[1]}));
    // The wins by method add up to the wins.
    std::vector<int> byMethod = {0, 0};
    for (const char* method : {"wins by elimination", "wins by last rank", "wins by no moves"}) {
        const std::vector<int> row = Numbers(RowStarting(run.out, method));
        // Stops here before the row is indexed if a column is absent.
        ASSERT_EQ(row.size(), 2U);
        byMethod[0] += row[0];
        byMethod[1] += row[1];
    }
    EXPECT_EQ(byMethod, wins);
    EXPECT_NE(run.out.find("worst time per move (ms)"), std::string::npos);
    EXPECT_NE(run.out.find("average moves per game: "), std::string::npos);
    // One progress line per game, on the error stream.
    EXPECT_EQ(Lines(run.err).size(), 6U);
    EXPECT_TRUE(run.err.starts_with("game 1/6: ")) << run.err;
}

TEST(SelfPlayCommandTest, SameSeedPlaysTheSameGames) {
    const std::vector<std::string> args = {"--games", "4", "--seed", "11", "--white", "easy"};
    const CommandResult first = SelfPlay(args);
    const CommandResult second = SelfPlay(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(CountRows(first.out), CountRows(second.out));
    // The progress lines are compared whole, so they must not contain any timing.
    EXPECT_EQ(first.err, second.err);
}

TEST(SelfPlayCommandTest, RefusesBadArgumentsWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--games", "0"},
        {"--games", "many"},
        {"--games", "2", "--white", "expert"},
        {"--games", "2", "--seed"},
        {"--games", "2", "--fast", "1"},
        {"2"},
    };
    for (const auto& args : cases) {
        const CommandResult run = SelfPlay(args);
        // back() may not be called on the empty argument list, so that case gets a name of its own
        // for the failure message.
        const std::string shown = args.empty() ? "(none)" : args.back();
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_TRUE(run.out.empty()) << shown;
        EXPECT_TRUE(run.err.starts_with("selfplay: ")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
}  // namespace quorvane
