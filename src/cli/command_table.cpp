/*
 * Holds the fixed table that ties each command's name to its help texts and its function. The
 * dispatcher looks commands up by name and prints the help in the table's order, so a new entry is
 * enough to make a command both callable and listed. Help shows the usage text without adding the
 * name, so each usage has to begin with it. Limits and defaults in the summaries are plain text:
 * the depths 8 and 10 of bestmove, its 10000 entries and the 1000 of analyse repeat constants in
 * those commands and must be changed along with them.
 */
#include "cli/command_table.h"

#include "cli/commands.h"

namespace quorvane {
namespace {

// One line per command: name, usage, summary, function.
constexpr Command kCommands[] = {
    {"perft", "perft DEPTH [POSITION] [--outcomes] [--divide] [--threads N] [--force]",
     "count the move sequences of DEPTH (1-8, up to 20 with --force) moves from POSITION "
     "(default: the start); --outcomes sorts the final positions by result, --divide counts "
     "per root move, --threads shares the work among N threads (default: one per core); from "
     "depth 8 on, progress per root move goes to stderr",
     &RunPerft},
    {"play", "play [--color white|black] [--difficulty easy|medium|hard] [--seed N]",
     "play a game against the computer in the terminal (default White, medium); type moves "
     "such as e2e4, quit to stop",
     &RunPlay},
    {"selfplay", "selfplay --games N [--white LEVEL] [--black LEVEL] [--seed N]",
     "the computer plays N games against itself (levels easy, medium, hard; default medium): "
     "wins by method, draws, moves and time per move",
     &RunSelfPlay},
    {"bestmove", "bestmove DEPTH [POSITION] [--seed N] [--force]",
     "the move the search chooses at DEPTH (1-8, up to 10 with --force) plies for the side to move "
     "of POSITION "
     "(default: the start), using the hard level's 10000-entry table; prints move, score, "
     "nodes and time",
     &RunBestMove},
    {"analyse", "analyse [POSITION] [--movetime MS | --nodes N | --depth D] [--seed S]",
     "analyse POSITION (default: the start) with the expert engine: one line per finished "
     "iteration (depth, score, nodes, nps, time, pv), then the best move; default --movetime "
     "1000",
     &RunAnalyse},
    {"uci", "uci",
     "speak the Universal Chess Interface on standard input and output (variant pawnsonly), "
     "for chess interfaces and match tools",
     &RunUci},
};

}  // namespace

// The span refers to an array with static lifetime, so it may be kept for as long as the program
// runs.
std::span<const Command> AllCommands() {
    return kCommands;
}

}  // namespace quorvane
