/*
 * Checks the report that the analyse command prints, running it on strings and reading its lines
 * back word by word. Figures that hang on the search are checked for their shape only, through the
 * small parsers below, while proven wins and losses are compared as exact text. Repeatability is
 * checked after the clock figures are taken out. The interrupt request is state outside the
 * command, so the test that sets it must also reset it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/interrupt.h"
#include "command_result.h"

namespace quorvane {
namespace {

using cli_testing::CommandResult;
using cli_testing::Lines;

// A single minus is allowed and at least one digit must follow: "-12" passes, while "-", "+3" and
// an empty word do not.
bool IsNumber(const std::string& text) {
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// "e2-e4" or "e5xd6".
bool IsMoveText(const std::string& text) {
    const auto square = [&](std::size_t at) {
        return text[at] >= 'a' && text[at] <= 'h' && text[at + 1] >= '1' && text[at + 1] <= '8';
    };
    // The length is tested first because square(3) reads the characters at 3 and 4.
    return text.size() == 5 && square(0) && (text[2] == '-' || text[2] == 'x') && square(3);
}

// "depth D score S nodes N nps N time T pv MOVE..." with the depth it names, or -1.
int IterationDepth(const std::string& line) {
    // A line that is too short leaves the remaining words empty, and the shape test then turns it
    // down.
    std::istringstream words(line);
    std::string word[10];
    for (std::string& w : word) {
        words >> w;
    }
    // A proven score such as "win in 5" has no number in this place, so such a line gives -1.
    const bool shape = word[0] == "depth" && IsNumber(word[1]) && word[2] == "score" &&
                       IsNumber(word[3]) && word[4] == "nodes" && IsNumber(word[5]) &&
                       word[6] == "nps" && IsNumber(word[7]) && word[8] == "time" &&
                       IsNumber(word[9]);
    std::string pv;
    words >> pv;
    if (!shape || pv != "pv") {
        return -1;
    }
    int moves = 0;
    for (std::string move; words >> move; ++moves) {
        if (!IsMoveText(move)) {
            return -1;
        }
    }
    return moves > 0 ? std::stoi(word[1]) : -1;
}

// The line without the figures that depend on the clock.
std::string WithoutTimes(const std::string& text) {
    // Drops "nps" and "time" together with the word after each: "nodes 90 nps 5000 time 18 pv
    // e2-e4" keeps "nodes 90 pv e2-e4".
    std::string kept;
    for (const std::string& line : Lines(text)) {
        std::istringstream words(line);
        bool skipNext = false;
        for (std::string word; words >> word;) {
            if (skipNext) {
                skipNext = false;
            } else if (word == "nps" || word == "time") {
                skipNext = true;
            } else {
                kept += word + ' ';
            }
        }
        kept += '\n';
    }
    return kept;
}

CommandResult Analyse(const std::vector<std::string>& args) {
    return cli_testing::RunOnStrings(&RunAnalyse, args);
}

TEST(AnalyseCommandTest, OneLinePerIterationThenTheBestMove) {
    const CommandResult run = Analyse({"--depth", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Five iterations and the bestmove line.
    ASSERT_EQ(lines.size(), 6U);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(IterationDepth(lines[static_cast<std::size_t>(i)]), i + 1) << lines[i];
    }
    // "bestmove " is nine characters long; testing for it first keeps substr within the line.
    EXPECT_TRUE(lines[5].starts_with("bestmove ") && IsMoveText(lines[5].substr(9))) << lines[5];
}

TEST(AnalyseCommandTest, ProvenResultsReadAsWinOrLossInMoves) {
    // White needs five moves, e4, e5, e6, e7 and e8. Black's c7 pawn needs five as well but moves
    // second, and the two files never touch. The win lies nine plies away, so a search of depth 3
    // must report it before reaching it.
    const CommandResult win = Analyse({"8/2p5/8/8/8/8/4P3/8 w -", "--depth", "3"});
    EXPECT_NE(win.out.find("score win in 5 "), std::string::npos) << win.out;
    EXPECT_NE(win.out.find("bestmove e2-e4"), std::string::npos) << win.out;
    // Whatever White plays, h2-h1 follows at once.
    const CommandResult loss = Analyse({"8/8/8/8/8/8/4P2p/8", "w", "-", "--depth", "2"});
    EXPECT_NE(loss.out.find("score loss in 1 "), std::string::npos) << loss.out;
}

TEST(AnalyseCommandTest, SameNodeBudgetAndSeedGiveTheSameAnalysis) {
    // A node budget stops the search at the same point on any machine, which a time limit would
    // not.
    const CommandResult a = Analyse({"--nodes", "20000", "--seed", "3"});
    const CommandResult b = Analyse({"--nodes", "20000", "--seed", "3"});
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(WithoutTimes(a.out), WithoutTimes(b.out));
    EXPECT_GT(Lines(a.out).size(), 3U);
}

TEST(AnalyseCommandTest, InterruptStillGivesTheBestMoveAndStatus130) {
    // Requested before the run, so the search starts out interrupted; the minute of move time only
    // bounds the wait if the request is missed. Without the reset, later runs in this process
    // would be interrupted too.
    Interrupt::Request();
    const CommandResult run = Analyse({"--movetime", "60000"});
    Interrupt::Reset();
    EXPECT_EQ(run.status, kExitInterrupted);
    EXPECT_NE(run.out.find("bestmove "), std::string::npos);
    EXPECT_NE(run.out.find("(interrupted)"), std::string::npos);
}

}  // namespace
}  // namespace quorvane
