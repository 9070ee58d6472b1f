#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/interrupt.h"
#include "command_result.h"

namespace quorvane {
namespace {

using cli_testing::CommandResult;
using cli_testing::Lines;

CommandResult Analyse(const std::vector<std::string>& args) {
    return cli_testing::RunOnStrings(&RunAnalyse, args);
}

TEST(AnalyseCommandTest, OneLinePerIterationThenTheBestMove) {
    const CommandResult run = Analyse({"--depth", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6U);
    const std::regex iteration(
        R"(depth (\d+) score -?\d+ nodes \d+ nps \d+ time \d+ pv [a-h][1-8][-x][a-h][1-8]( [a-h][1-8][-x][a-h][1-8])*)");
    for (int i = 0; i < 5; ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, iteration)) << lines[i];
        EXPECT_EQ(match[1], std::to_string(i + 1));
    }
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("bestmove [a-h][1-8]-[a-h][1-8]")))
        << lines[5];
}

TEST(AnalyseCommandTest, ProvenResultsReadAsWinOrLossInMoves) {
    const CommandResult win = Analyse({"8/2p5/8/8/8/8/4P3/8 w -", "--depth", "3"});
    EXPECT_NE(win.out.find("score win in 5 "), std::string::npos) << win.out;
    EXPECT_NE(win.out.find("bestmove e2-e4"), std::string::npos) << win.out;
    const CommandResult loss = Analyse({"8/8/8/8/8/8/4P2p/8", "w", "-", "--depth", "2"});
    EXPECT_NE(loss.out.find("score loss in 1 "), std::string::npos) << loss.out;
}

TEST(AnalyseCommandTest, SameNodeBudgetAndSeedGiveTheSameAnalysis) {
    const auto withoutTimes = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"( nps \d+ time \d+)"), "");
    };
    const CommandResult a = Analyse({"--nodes", "20000", "--seed", "3"});
    const CommandResult b = Analyse({"--nodes", "20000", "--seed", "3"});
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(withoutTimes(a.out), withoutTimes(b.out));
}

TEST(AnalyseCommandTest, InterruptStillGivesTheBestMoveAndStatus130) {
    Interrupt::Request();
    const CommandResult run = Analyse({"--movetime", "60000"});
    Interrupt::Reset();
    EXPECT_EQ(run.status, kExitInterrupted);
    EXPECT_NE(run.out.find("bestmove "), std::string::npos);
    EXPECT_NE(run.out.find("(interrupted)"), std::string::npos);
}

}  // namespace
}  // namespace quorvane
