#pragma once
// One pawn move: a plain value type of 12 bytes, cheap to copy and to build.
//
// The label ("W: e2-e4", "B: d5xe4") is not stored: it is looked up, by the move's current
// fields, in a table of every label built at compile time. So building a move costs nothing
// beyond its four fields, and Label() points into storage that lives for the whole run (a
// view of it never dangles). Squares off the board print as "??".

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

enum class MoveType : std::uint8_t { QUIET = 0, CAPTURE = 1, ENPASSANT = 2 };

class Move {
  public:
    int From;
    int To;
    MoveType Type;
    bool IsBlack;

    constexpr Move(int from, int to, bool isBlack, MoveType type = MoveType::QUIET)
        : From(from), To(to), Type(type), IsBlack(isBlack) {}

    // Overwrites every field with the other's (the label follows the fields).
    constexpr void copy(const Move& move) { *this = move; }

    // The label of the current fields, as a new string.
    [[nodiscard]] std::string MakeLabel() const { return std::string(Label()); }

    // Two moves are equal when From and To are; Type and IsBlack are not compared.
    [[nodiscard]] constexpr bool Equals(const Move& other) const {
        return From == other.From && To == other.To;
    }
    [[nodiscard]] constexpr bool operator==(const Move& other) const { return Equals(other); }

    [[nodiscard]] constexpr bool CapturedColorIsBlack() const { return !IsBlack; }

    // The square of the pawn the move removes: To for a capture, the square beside the
    // capturer's start for en passant. Throws std::logic_error for a QUIET move.
    [[nodiscard]] constexpr int GetCaptureSquare() const {
        if (Type == MoveType::CAPTURE) {
            return To;
        }
        if (Type == MoveType::ENPASSANT) {
            // The captured pawn stands one square beyond the target, seen from the capturer.
            return IsBlack ? To - 8 : To + 8;
        }
        ThrowNotACapture();
    }

    [[nodiscard]] constexpr bool IsQuietMove() const { return Type == MoveType::QUIET; }

    [[nodiscard]] std::string ToString() const { return std::string(Label()); }
    // Eight characters in static storage.
    [[nodiscard]] std::string_view Label() const;

  private:
    friend class MoveList;
    // Leaves the fields unset: only for the room of a MoveList, which never reads it unwritten.
    Move() = default;

    [[noreturn]] static void ThrowNotACapture();
};

}  // namespace quorvane
