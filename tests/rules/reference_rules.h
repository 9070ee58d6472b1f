#pragma once
// A deliberately plain second implementation of the pawn game, square by square with no
// bitboard tricks, to check the engine against. Slow and obvious on purpose.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/board_state.h"
#include "rules/perft.h"

namespace quorvane::reference {

enum class Piece : char { EMPTY = '.', WHITE = 'P', BLACK = 'p' };

struct RefMove {
    int from;
    int to;
    bool capture;
    bool enPassant;
    // 0 single push, 1 double push, 2 capture toward the a-file, 3 toward the h-file.
    int group;
};

struct RefPosition {
    std::array<Piece, 64> board{};  // index = square number (0 = a8)
    bool blackToMove = false;
    int enPassantSquare = -1;  // the square passed over by the last move's double push

    static RefPosition From(const BoardState& state);
    [[nodiscard]] bool Matches(const BoardState& state) const;
};

// Every legal move of the side to move, in the engine's documented order.
std::vector<RefMove> Moves(const RefPosition& position);

// Whether `black` has any move (the en-passant square counts for either colour).
bool CanMove(const RefPosition& position, bool black);

RefPosition Play(const RefPosition& position, const RefMove& move);

// The GameOver verdict: result code and the method it records (NONE for a draw).
struct Verdict {
    int result;
    Engine::WinMethod method;
};
Verdict Judge(const RefPosition& position);

struct RefPerft {
    std::uint64_t nodes = 0;
    std::array<std::uint64_t, kPerftOutcomeCount> outcomes{};
};
RefPerft Perft(const RefPosition& position, int depth);

std::string Label(const RefMove& move, bool black);

}  // namespace quorvane::reference
