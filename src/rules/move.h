#pragma once
// One pawn move: a plain value type of 20 bytes, cheap to copy.
//
// The label ("W: e2-e4", "B: d5xe4") is built into an inline buffer when the move is constructed
// or copied with copy(), so making moves never touches the heap. Writing the public fields
// directly does not rebuild it.

#include <array>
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
        : From(from), To(to), Type(type), IsBlack(isBlack), label_(BuildLabel()) {}

    // Overwrites every field with the other's and rebuilds the label.
    void copy(const Move& move) {
        From = move.From;
        To = move.To;
        Type = move.Type;
        IsBlack = move.IsBlack;
        label_ = BuildLabel();
    }

    // The label recomputed from the current fields.
    [[nodiscard]] std::string MakeLabel() const;

    // Two moves are equal when From and To are; Type and IsBlack are not compared.
    [[nodiscard]] constexpr bool Equals(const Move& other) const {
        return From == other.From && To == other.To;
    }
    [[nodiscard]] constexpr bool operator==(const Move& other) const { return Equals(other); }

    [[nodiscard]] constexpr bool CapturedColorIsBlack() const { return !IsBlack; }

    // The square of the pawn the move removes: To for a capture, the square beside the
    // capturer's start for en passant. Throws std::logic_error for a QUIET move.
    [[nodiscard]] int GetCaptureSquare() const;

    [[nodiscard]] constexpr bool IsQuietMove() const { return Type == MoveType::QUIET; }

    // The label built at construction (fits the small-string buffer: no allocation).
    [[nodiscard]] std::string ToString() const { return std::string(Label()); }
    [[nodiscard]] std::string_view Label() const {
        return std::string_view(label_.data(), label_.size());
    }

  private:
    static constexpr std::size_t kLabelLength = 8;  // "W: e2-e4"
    using LabelBuffer = std::array<char, kLabelLength>;

    using SquareText = std::array<char, 2>;

    // "a8" .. "h1" by square number, so a label is a few copies, not arithmetic per move.
    static constexpr std::array<SquareText, 64> kSquareTexts = [] {
        std::array<SquareText, 64> texts{};
        for (int sq = 0; sq < 64; ++sq) {
            texts[static_cast<std::size_t>(sq)] = {static_cast<char>('a' + sq % 8),
                                                   static_cast<char>('8' - sq / 8)};
        }
        return texts;
    }();

    // Out-of-board squares print as "??" rather than reading outside the table.
    [[nodiscard]] static constexpr SquareText TextOf(int square) {
        return static_cast<unsigned>(square) < 64U ? kSquareTexts[static_cast<unsigned>(square)]
                                                   : SquareText{'?', '?'};
    }

    [[nodiscard]] constexpr LabelBuffer BuildLabel() const {
        const SquareText from = TextOf(From);
        const SquareText to = TextOf(To);
        return LabelBuffer{IsBlack ? 'B' : 'W',
                           ':',
                           ' ',
                           from[0],
                           from[1],
                           Type == MoveType::QUIET ? '-' : 'x',
                           to[0],
                           to[1]};
    }

    LabelBuffer label_;
};

}  // namespace quorvane
