/*
 * Turns a move's four fields into its printed label by table lookup. The table is filled and read
 * through the same index function, so both sides agree on the layout. Off-board squares share one
 * extra slot, which keeps every lookup in range.
 */
#include "rules/move.h"

#include <array>
#include <stdexcept>

namespace quorvane {
namespace {

static_assert(sizeof(Move) == 12, "Move is meant to stay small and cheap to copy");

constexpr std::size_t kLabelLength = 8;  // "W: e2-e4"
using LabelText = std::array<char, kLabelLength>;

// Square index 64 stands for every square off the board.
constexpr int kSquareSlots = 65;
constexpr int kKinds = 4;  // colour x (quiet or capturing)

[[nodiscard]] constexpr int SquareSlot(int square) {
    // A negative square turns into a huge unsigned value, so one comparison catches both ends: -1
    // and 70 both give 64.
    return static_cast<unsigned>(square) < 64U ? square : 64;
}

[[nodiscard]] constexpr std::size_t LabelIndex(int from, int to, bool isBlack, bool capturing) {
    const int kind = (isBlack ? 2 : 0) + (capturing ? 1 : 0);
    // White's quiet e2-e4 has from 52, to 36 and kind 0: (52 * 65 + 36) * 4 = 13664.
    return static_cast<std::size_t>((SquareSlot(from) * kSquareSlots + SquareSlot(to)) * kKinds +
                                    kind);
}

[[nodiscard]] constexpr std::array<char, 2> SquareText(int slot) {
    if (slot == 64) {
        return {'?', '?'};
    }
    // Row 0 is rank 8: for 52, column 4 gives 'e' and row 6 gives '2'.
    return {static_cast<char>('a' + slot % 8), static_cast<char>('8' - slot / 8)};
}

constexpr std::size_t kLabelCount = kSquareSlots * kSquareSlots * kKinds;

// Every label there is (about 135 KB): a move finds its text by index instead of carrying it.
constexpr std::array<LabelText, kLabelCount> kLabels = [] {
    std::array<LabelText, kLabelCount> labels{};
    for (int from = 0; from < kSquareSlots; ++from) {
        for (int to = 0; to < kSquareSlots; ++to) {
            for (int kind = 0; kind < kKinds; ++kind) {
                const bool isBlack = kind >= 2;
                const bool capturing = (kind & 1) != 0;
                const std::array<char, 2> f = SquareText(from);
                const std::array<char, 2> t = SquareText(to);
                labels[LabelIndex(from, to, isBlack, capturing)] = {
                    isBlack ? 'B' : 'W', ':', ' ', f[0], f[1], capturing ? 'x' : '-', t[0], t[1]};
            }
        }
    }
    return labels;
}();

}  // namespace

std::string_view Move::Label() const {
    // En passant prints 'x' as well. The text has no terminating null, so the view needs the
    // explicit length.
    const LabelText& text = kLabels[LabelIndex(From, To, IsBlack, Type != MoveType::QUIET)];
    return std::string_view(text.data(), text.size());
}

// Not constexpr, so GetCaptureSquare on a quiet move cannot be a constant expression.
void Move::ThrowNotACapture() {
    throw std::logic_error("Type is not CAPTURE or ENPASSANT");
}

}  // namespace quorvane
