/*
 * Checks the perft command's counts, options and refusals, and the dispatcher that finds a command
 * by name. Most tests call the command directly on strings and compare whole reports after taking
 * off the closing time line; the dispatcher tests go through a small table of their own. Deep
 * counts are held against the rules engine's count made in one call, and threaded ones against a
 * single thread. The interrupt request outlives a run, so the test that raises it has to clear it
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "command_result.h"
#include "rules/engine.h"
#include "rules/perft.h"
#include "rules/position_text.h"

namespace quorvane {
namespace {

using cli_testing::CommandResult;
using cli_testing::Lines;

// Inside this unnamed namespace the plain name Perft means this helper; the counter from the rules
// code has to be written quorvane::Perft.
CommandResult Perft(const std::vector<std::string>& args) {
    return cli_testing::RunOnStrings(&RunPerft, args);
}

// The output without its last line, the timing, which differs from run to run.
std::vector<std::string> WithoutTime(const std::string& text) {
    std::vector<std::string> lines = Lines(text);
    // The ASSERT macros cannot be used in a function that returns a value, so an empty output is
    // reported here and then kept away from back() and pop_back().
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
        EXPECT_TRUE(lines.back().starts_with("time: ")) << lines.back();
        lines.pop_back();
    }
    return lines;
}

TEST(PerftCommandTest, CountsTheStart) {
    const CommandResult run = Perft({"3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty());
    EXPECT_EQ(WithoutTime(run.out), (std::vector<std::string>{"nodes: 3846"}));
}

TEST(PerftCommandTest, DividesTheStartByRootMove) {
    const CommandResult run = Perft({"2", "--divide"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty());
    const std::vector<std::string> lines = Lines(run.out);
    // Sixteen root moves, the total and the time. Each of the 16 moves has 16 replies, which gives
    // the 256 nodes.
    ASSERT_EQ(lines.size(), 18U);
    EXPECT_EQ(lines[0], "W: h2-h3: 16");
    EXPECT_EQ(lines[15], "W: a2-a4: 16");
    EXPECT_EQ(lines[16], "nodes: 256");
    EXPECT_TRUE(lines[17].starts_with("time: ")) << lines[17];
    EXPECT_NE(lines[17].find(" s, "), std::string::npos);
    EXPECT_TRUE(lines[17].ends_with(" nodes/s")) << lines[17];
}

TEST(PerftCommandTest, OutcomesFollowTheNodeCountInOrder) {
    // White's d2-d4 leaves Black without a move (the en-passant rule keeps White "able").
    const CommandResult run = Perft({"1", "8/8/8/3p4/8/2p5/2PP4/8 w -", "--outcomes", "--divide"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each final position falls under one outcome, so the outcomes add up to the nodes: 1 + 2 = 3.
    // After d2-d4 Black's d5 is blocked by d4 and c3 by c2.
    EXPECT_EQ(
        WithoutTime(run.out),
        (std::vector<std::string>{"W: d2-d3: 1", "W: d2-d4: 1", "W: d2xc3: 1", "nodes: 3",
                                  "outcome white-elimination: 0", "outcome white-last-rank: 0",
                                  "outcome white-no-moves: 1", "outcome black-elimination: 0",
                                  "outcome black-last-rank: 0", "outcome black-no-moves: 0",
                                  "outcome drawn: 0", "outcome not-over: 2"}));
}

TEST(PerftCommandTest, PositionMayComeAsSeparateFields) {
    const CommandResult quoted = Perft({"3", "8/8/8/3pP3/8/8/8/8 w d6", "--divide"});
    // The option stands between the depth and the position here, and the three loose fields must
    // still be joined into one position.
    const CommandResult split = Perft({"3", "--divide", "8/8/8/3pP3/8/8/8/8", "w", "d6"});
    ASSERT_EQ(quoted.status, 0);
    ASSERT_EQ(split.status, 0);
    EXPECT_EQ(WithoutTime(quoted.out), WithoutTime(split.out));
    // The moves are e5-e6 and the en-passant capture on d6. If the third field were lost, only the
    // first would remain.
    EXPECT_EQ(WithoutTime(quoted.out).size(), 3U) << "two root moves and the total";
}

// The threads share the tree below the root: the whole report but the time is one thread's.
TEST(PerftCommandTest, ThreadsChangeNothingButTheTime) {
    const std::vector<std::string> position = {"5", "8/2p2p2/1p4p1/1P1pP1P1/2P5/5P2/8/8 b -",
                                               "--divide", "--outcomes"};
    std::vector<std::string> one = position;
    // The report of a single thread is the reference for all the others.
    one.insert(one.end(), {"--threads", "1"});
    const CommandResult single = Perft(one);
    ASSERT_EQ(single.status, 0) << single.err;
    for (const char* threads : {"2", "5", "16"}) {
        std::vector<std::string> many = position;
        // Put right after the depth, ahead of the position, whereas the reference has the option
        // at the end.
        many.insert(many.begin() + 1, {"--threads", threads});
        const CommandResult run = Perft(many);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(WithoutTime(run.out), WithoutTime(single.out)) << threads << " threads";
    }
    // Without the option the command picks the thread count itself, and the report must still be
    // the same.
    EXPECT_EQ(WithoutTime(Perft(position).out), WithoutTime(single.out)) << "default threads";
}

TEST(PerftCommandTest, FinishedGameSaysHowItEndedAndCountsNothing) {
    // Black has no pawns left. For perft this is an answer with status 0, while bestmove refuses
    // such a position with status 2.
    const CommandResult run = Perft({"3", "8/8/8/8/8/8/PPPPPPPP/8 b -"});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[0], "game over: White wins by capturing every enemy pawn");
    EXPECT_EQ(lines[1], "nodes: 0");
}

TEST(PerftCommandTest, DeepCountsSplitIntoTheSameTotals) {
    // Depth 8 is split into chunks below the root; the sum must match the count in one go.
    const char* text = "8/pp4p1/8/8/8/8/PP4P1/8 w -";
    const CommandResult run = Perft({"8", text, "--outcomes", "--divide"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The expected figures come from the rules engine directly, so no count has to be written down
    // here.
    Engine engine;
    engine.SetBoard(ParsePosition(text));
    const PerftReport whole = quorvane::Perft(engine).Divide(8, true);
    const std::vector<std::string> lines = Lines(run.out);
    // The total is looked for by its text because one line per root move comes before it. The
    // assertion must stay ahead of the next check, which reads the line after the one found.
    const auto total =
        std::find(lines.begin(), lines.end(), "nodes: " + std::to_string(whole.nodes));
    ASSERT_NE(total, lines.end()) << run.out;
    EXPECT_EQ(*(total + 1), "outcome white-elimination: " + std::to_string(whole.outcomes[0]));
    // Progress per root move on stderr from depth 8 on.
    EXPECT_EQ(Lines(run.err).size(), whole.divisions.size());
}

TEST(PerftCommandTest, InterruptEndsWithAPartialCountAndStatus130) {
    // Deep counts go root move by root move and stop at the first chunk after the interrupt.
    Interrupt::Request();
    // The request is already there when the run starts, so it stops before any root move is
    // finished.
    const CommandResult run = Perft({"8", "8/pp4p1/8/8/8/8/PP4P1/8 w -"});
    Interrupt::Reset();
    EXPECT_EQ(run.status, kExitInterrupted);
    // White's pawns on a2, b2 and g2 can each go one or two squares, which makes the six root
    // moves.
    EXPECT_NE(run.out.find("nodes: 0 (partial: interrupted after 0 of 6 root moves)"),
              std::string::npos)
        << run.out;
}

TEST(PerftCommandTest, DepthsBeyondReasonNeedForce) {
    // Depth 8 runs without the option in the tests above, so 9 is the first depth that needs it.
    // This is apart from the range of 1 to 20, which is checked below.
    const CommandResult run = Perft({"9"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--force"), std::string::npos);
}

TEST(PerftCommandTest, BadInputIsOneLineOnStderrAndStatusTwo) {
    // The mention is a part of the message that names the trouble, so a case cannot pass by being
    // refused for another reason.
    struct Case {
        std::vector<std::string> args;
        const char* mention;
    };
    // Signs and fractions are refused rather than read in part. The twenty-digit depth does not
    // fit in 64 bits and must be reported as out of range. In "--threads 4" the 4 belongs to the
    // option, so the depth is still missing. The position cases lack ranks, lack the en-passant
    // field or have one field too many.
    const Case cases[] = {
        {{}, "missing DEPTH"},
        {{"0"}, "'0'"},
        {{"21"}, "'21'"},
        {{"-3"}, "'-3'"},
        {{"+3"}, "'+3'"},
        {{"3.5"}, "'3.5'"},
        {{"99999999999999999999"}, "from 1 to 20"},
        {{"abc"}, "'abc'"},
        {{"2", "--fast"}, "unknown option '--fast'"},
        {{"2", "--threads"}, "--threads needs a whole number from 1 to 1024"},
        {{"2", "--threads", "0"}, "not '0'"},
        {{"2", "--threads", "1025"}, "not '1025'"},
        {{"2", "--threads", "two"}, "not 'two'"},
        {{"--threads", "4"}, "missing DEPTH"},
        {{"2", "8/8/8 w -"}, "ranks"},
        {{"2", "8/pppppppp/8/8/8/8/PPPPPPPP/8", "w"}, "en-passant"},
        {{"2", "8/pppppppp/8/8/8/8/PPPPPPPP/8 w - extra"}, "'extra'"},
    };
    for (const Case& c : cases) {
        const CommandResult run = Perft(c.args);
        SCOPED_TRACE(run.err);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty());
        // Asserted, so that a message of several lines ends the test at the case at fault, which
        // the trace shows.
        ASSERT_EQ(Lines(run.err).size(), 1U);
        EXPECT_NE(run.err.find(c.mention), std::string::npos);
    }
}

// A table of one command keeps these tests apart from the full list. The help test below repeats
// the usage and summary word for word, so they must change together.
const Command kTable[] = {
    {"perft", "perft DEPTH [POSITION] [--outcomes] [--divide] [--threads N]",
     "count move sequences", &RunPerft},
};

// Like RunOnStrings, but the first argument names the command and the dispatcher chooses the
// function.
CommandResult CommandLine(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommandLine(kTable, args, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLineTest, DispatchesByName) {
    const CommandResult run = CommandLine({"perft", "1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("nodes: 16"), std::string::npos);
}

TEST(CommandLineTest, HelpListsEachCommandOnItsLine) {
    const CommandResult run = CommandLine({"--help"});
    EXPECT_EQ(run.status, 0);
    // The usage is indented by two spaces and the summary by six, on a line of its own.
    EXPECT_NE(run.out.find("  perft DEPTH [POSITION] [--outcomes] [--divide] [--threads N]\n"
                           "      count move sequences\n"),
              std::string::npos)
        << run.out;
    const CommandResult perftHelp = CommandLine({"perft", "--help"});
    EXPECT_EQ(perftHelp.status, 0);
    EXPECT_NE(perftHelp.out.find("perft DEPTH"), std::string::npos);
}

TEST(CommandLineTest, MissingOrUnknownCommandIsAUsageError) {
    // No command at all, a name that is only the beginning of a real one, and an option where the
    // command should stand: beginnings are not completed to the full name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"perf"},
          std::vector<std::string>{"--outcomes"}}) {
        const CommandResult run = CommandLine(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(Lines(run.err).size(), 1U);
        EXPECT_TRUE(run.out.empty());
    }
}

// Has the signature of a command so that it can stand in a table, but throws instead of returning
// a status.
int Throwing(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream&) {
    throw std::runtime_error("boom");
}

TEST(CommandLineTest, AnEscapingErrorIsReportedNotACrash) {
    const Command table[] = {{"boom", "boom", "fails", &Throwing}};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // An error thrown inside a command gives status 1, apart from the 2 of a usage error. The
    // message is made of the program's name, the command's name and the text of the exception.
    EXPECT_EQ(RunCommandLine(table, {"boom"}, in, out, err), 1);
    EXPECT_EQ(err.str(), "quorvane-cli boom: boom\n");
}

}  // namespace
}  // namespace quorvane
