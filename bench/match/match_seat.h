#pragma once
// One side of a match: the expert engine at a budget, one of the three difficulties, or a UCI
// engine in a child process (Fairy-Stockfish with our variant file, or any engine that knows
// the variant "pawnsonly").
//
// A seat is written "KIND[:KEY=VALUE...]":
//   expert:movetime=MS | expert:nodes=N | expert:depth=D       (plus :hash=MB, :seed=S)
//   easy | medium | hard
//   fairy:movetime=MS | fairy:nodes=N | fairy:depth=D          (fairy-stockfish)
//   uci:cmd=PROGRAM,ARG,...:movetime=MS (or nodes= / depth=)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/board_state.h"
#include "rules/move.h"

namespace quorvane::match {

class MatchSeat {
  public:
    virtual ~MatchSeat() = default;
    virtual void NewGame(std::uint64_t gameSeed) = 0;
    // The move for the side to move of `position`, reached by `moves` (long algebraic, from the
    // start), in long algebraic notation.
    [[nodiscard]] virtual std::string ChooseMove(const std::vector<std::string>& moves,
                                                 const BoardState& position) = 0;
};

// A move in long algebraic notation ("e2e4"), as UCI engines write it.
[[nodiscard]] std::string UciText(const Move& move);

// Throws std::invalid_argument for a seat it cannot read.
[[nodiscard]] std::unique_ptr<MatchSeat> MakeSeat(const std::string& seat,
                                                  const std::string& variantFile);

}  // namespace quorvane::match
