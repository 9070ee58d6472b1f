#pragma once
// One game refereed by the rules engine, spoken in move texts ("e2e4": from and to square; en
// passant is the capturing pawn's own move). The engine decides every rule; this class only
// turns texts into the engine's generated moves and its verdicts into words.
//
// Play accepts a move only while the game goes on and only if the engine generates it for the
// side to move; a refused move changes nothing. Not synchronised: one thread at a time.

#include <string>
#include <string_view>
#include <vector>

#include "rules/engine.h"
#include "rules/game_outcome.h"

namespace quorvane {

class Referee {
  public:
    enum class Refusal { NONE, MALFORMED, ILLEGAL, GAME_OVER };

    // "1-0", "0-1" or "1/2-1/2", and "elimination", "last_rank", "no_moves" or
    // "neither_can_move"; both empty while the game goes on.
    struct Verdict {
        std::string_view result;
        std::string_view reason;
    };

    // The start position, White to move.
    Referee();

    [[nodiscard]] Refusal Play(std::string_view moveText);
    // Takes back the last move; false when there is none.
    bool Undo();

    [[nodiscard]] bool IsOver() const { return outcome_.IsOver(); }
    [[nodiscard]] Verdict GetVerdict() const;
    // "white" or "black"; empty once the game is over.
    [[nodiscard]] std::string_view Turn() const;
    [[nodiscard]] std::vector<std::string> PlayedMoves() const;
    // The side to move's legal moves in the engine's order; none once the game is over.
    [[nodiscard]] std::vector<std::string> LegalMoves() const;

    // "e2e4" for the move from e2 to e4.
    [[nodiscard]] static std::string TextOf(const Move& move);

  private:
    Engine engine_;
    GameOutcome outcome_;
};

}  // namespace quorvane
