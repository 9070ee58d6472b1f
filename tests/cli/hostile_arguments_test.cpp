// Hostile arguments for every command: each gets exactly one short line on stderr, with any
// repeated argument escaped and cut, nothing on stdout, and status 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "command_result.h"

namespace quorvane {
namespace {

using cli_testing::CommandResult;
using cli_testing::Lines;

// Goes through the dispatcher with the full command table, unlike RunOnStrings, so unknown command
// names and the dispatcher's own messages are covered too.
CommandResult RunCli(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommandLine(AllCommands(), args, in, out, err);
    return {status, out.str(), err.str()};
}

// Black has eight pawns on the seventh rank and a ninth on a6.
const std::string kNinePawns = "8/pppppppp/p7/8/8/8/PPPPPPPP/8 w -";
// Repeated as it stands, this would break the message into several lines and send a colour
// sequence to the terminal.
const std::string kControl = "e2\n\x1b[31mred\r";
// Far longer than any message may be, so it must be cut wherever it is repeated.
const std::string kLong(5000, 'x');

TEST(HostileArgumentsTest, EachGetsOneShortLineAndStatusTwo) {
    // Besides malformed text, these hold well-formed requests that are refused: a depth limit
    // together with a node limit, and positions where the game is already over because Black has
    // no pawns. Perft is left out of the last kind, since it answers a finished game with status
    // 0.
    const std::vector<std::vector<std::string>> cases = {
        {"perft", "1", ""},
        {"bestmove", "1", ""},
        {"analyse", ""},
        {"perft", "1", "   "},
        {"perft", "2", kNinePawns},
        {"bestmove", "2", kNinePawns},
        {"analyse", kNinePawns},
        {"perft", "1", kControl},
        {"perft", "1", kLong},
        {"perft", kControl},
        {"perft", "1", "--" + kLong},
        {"bestmove", "1", "--seed", kControl},
        {"play", "--color", kControl},
        {"play", "--difficulty", kLong},
        {"selfplay", "--games", kLong},
        {"analyse", "--nodes", kControl},
        {"analyse", "--depth", "3", "--nodes", "5"},
        {"analyse", "--movetime", "0"},
        {"uci", kControl},
        {kControl},
        {kLong},
        {"perft", "12"},
        {"bestmove", "9"},
        {"bestmove", "2", "8/8/8/8/8/8/PPPPPPPP/8 b -"},
        {"analyse", "8/8/8/8/8/8/PPPPPPPP/8 b -"},
    };
    for (const std::vector<std::string>& args : cases) {
        const CommandResult run = RunCli(args);
        SCOPED_TRACE(run.err);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        ASSERT_EQ(Lines(run.err).size(), 1U);
        // The limit counts the closing newline.
        EXPECT_LE(run.err.size(), 240U);
        // The last character is left out because it is the line's own newline; the assertion above
        // makes sure there is one character at least. The cast matters where char is signed: bytes
        // from 0x80 up would be negative and count as control characters.
        EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end() - 1,
                                 [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    }
}

TEST(HostileArgumentsTest, RepeatedArgumentsAreEscapedAndCut) {
    const CommandResult control = RunCli({"play", "--color", kControl});
    // In the raw string the backslashes are real characters: the message must spell the escapes
    // out.
    EXPECT_NE(control.err.find(R"('e2\n\x1b[31mred\r')"), std::string::npos) << control.err;
    const CommandResult longOne = RunCli({"play", "--color", kLong});
    // 77 characters and three dots make 80 between the quotes.
    EXPECT_NE(longOne.err.find("'" + std::string(77, 'x') + "...'"), std::string::npos)
        << longOne.err;
}

TEST(HostileArgumentsTest, HelpFitsEightyColumns) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"analyse", "--help"},
          std::vector<std::string>{"bestmove", "--help"}}) {
        const CommandResult run = RunCli(args);
        EXPECT_EQ(run.status, 0);
        for (const std::string& line : Lines(run.out)) {
            // 79 leaves the last column of an eighty-column terminal free.
            EXPECT_LE(line.size(), 79U) << line;
        }
    }
}

TEST(HostileArgumentsTest, PlayIgnoresOverlongInputLines) {
    // The quit after the long line shows that the game reads on from the next line.
    const CommandResult run = RunCli({"play", "--seed", "1"}, kLong + "\nquit\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Ignored a line of more than 1000 characters"), std::string::npos);
    // No run of 1001 x's may appear, so the ignored line is not echoed in full.
    EXPECT_EQ(run.out.find(kLong.substr(0, 1001)), std::string::npos);
}

}  // namespace
}  // namespace quorvane
