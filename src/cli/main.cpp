#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"

namespace {

// One line per command: name, usage, summary, function.
constexpr quorvane::Command kCommands[] = {
    {"perft", "perft DEPTH [POSITION] [--outcomes] [--divide] [--threads N]",
     "count the move sequences of DEPTH (1-20) moves from POSITION (default: the start); "
     "--outcomes sorts the final positions by result, --divide counts per root move, "
     "--threads shares the work among N threads (default: one per core)",
     &quorvane::RunPerft},
    {"play", "play [--color white|black] [--difficulty easy|medium|hard] [--seed N]",
     "play a game against the computer in the terminal (default White, medium); type moves "
     "such as e2e4, quit to stop",
     &quorvane::RunPlay},
    {"selfplay", "selfplay --games N [--white LEVEL] [--black LEVEL] [--seed N]",
     "the computer plays N games against itself (levels easy, medium, hard; default medium): "
     "wins by method, draws, moves and time per move",
     &quorvane::RunSelfPlay},
    {"bestmove", "bestmove DEPTH [POSITION] [--seed N]",
     "the move the search chooses at DEPTH (1-10) plies for the side to move of POSITION "
     "(default: the start), using the hard level's 10000-entry table; prints move, score, "
     "nodes and time",
     &quorvane::RunBestMove},
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quorvane::RunCommandLine(kCommands, args, std::cin, std::cout, std::cerr);
}
