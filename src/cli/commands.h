#pragma once
// The commands of the terminal program. Each receives the arguments after its name, reads
// `in`, writes results to `out` and problems to `err`, and returns the exit status:
// 0 on success, 2 for bad input (after one line on `err` naming the problem).
// A new command adds its declaration here and one line to the table in main.cpp.

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvane {

using CommandFunction = int (*)(const std::vector<std::string>& args, std::istream& in,
                                std::ostream& out, std::ostream& err);

// perft DEPTH [POSITION] [--outcomes] [--divide] [--threads N]
int RunPerft(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);

// play [--color white|black] [--difficulty easy|medium|hard] [--seed N]
int RunPlay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);

// selfplay --games N [--white LEVEL] [--black LEVEL] [--seed N]
int RunSelfPlay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

// bestmove DEPTH [POSITION] [--seed N]
int RunBestMove(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

// analyse [POSITION] [--movetime MS | --nodes N | --depth D] [--seed S]
int RunAnalyse(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

// uci: the Universal Chess Interface on `in` and `out`
int RunUci(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace quorvane
