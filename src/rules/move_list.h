#pragma once
// A move list with its room inside: for the search and perft, which need one list per ply and
// must not allocate. The capacity holds every list the generator can produce from any pawn
// placement (one move per target square and group: pushes, double pushes, two capture
// diagonals), so appending never runs out. Not synchronised.

#include <cstddef>
#include <span>

#include "rules/move.h"

namespace quorvane {

class MoveList {
  public:
    // Single pushes reach at most 64 squares, double pushes one rank, each capture diagonal at
    // most the 56 squares off one edge file.
    static constexpr std::size_t kCapacity = 64 + 8 + 56 + 56;

    // Not "= default": a user-provided constructor leaves the room unset even when the list is
    // value-initialised.
    MoveList() {}

    constexpr void clear() { size_ = 0; }
    // Precondition: size() < kCapacity, which every generated list keeps.
    constexpr void push_back(const Move& move) { moves_[size_++] = move; }
    template <typename... Args>
    constexpr void emplace_back(Args&&... args) {
        moves_[size_++] = Move(static_cast<Args&&>(args)...);
    }

    // Precondition: n <= kCapacity. Entries beyond the old size are unset until written; write
    // them before reading (for filling a list out of order).
    constexpr void resize(std::size_t n) { size_ = n; }

    [[nodiscard]] constexpr std::size_t size() const { return size_; }
    [[nodiscard]] constexpr bool empty() const { return size_ == 0; }
    [[nodiscard]] constexpr Move& operator[](std::size_t i) { return moves_[i]; }
    [[nodiscard]] constexpr const Move& operator[](std::size_t i) const { return moves_[i]; }
    [[nodiscard]] constexpr Move* begin() { return moves_; }
    [[nodiscard]] constexpr Move* end() { return moves_ + size_; }
    [[nodiscard]] constexpr const Move* begin() const { return moves_; }
    [[nodiscard]] constexpr const Move* end() const { return moves_ + size_; }
    [[nodiscard]] constexpr std::span<const Move> view() const { return {begin(), size_}; }
    [[nodiscard]] constexpr std::span<Move> view() { return {begin(), size_}; }

  private:
    // Left unset until written, so a list costs nothing to create; only the first size_
    // entries are ever read.
    // A plain array: std::array could not reach the private Move().
    Move moves_[kCapacity];
    std::size_t size_ = 0;
};

}  // namespace quorvane
