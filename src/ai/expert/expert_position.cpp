/*
 * Generates moves, applies them and judges the outcome on two pawn bitboards, with templates on
 * the side's move class serving both colours. A position is never changed in place: After copies
 * it and updates the copy's key by XOR, which must give the same value that ComputeKey builds from
 * scratch. The generators turn whole sets of target squares into moves, finding each origin by
 * stepping back from the target.
 */
#include "ai/expert/expert_position.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "ai/split_mix.h"
#include "rules/black_pawn_move.h"
#include "rules/white_pawn_move.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;

// A position's key is the XOR of the entries that apply to it, so XORing an entry a second time
// takes it out again.
struct KeyTable {
    std::array<std::array<std::uint64_t, 64>, 2> pawn{};  // [isBlack][square]
    std::array<std::uint64_t, 64> enPassant{};
    std::uint64_t blackToMove = 0;
};

// Built at compile time. The seed and the order of the draws fix every key, so changing either
// changes them all.
constexpr KeyTable kKeys = [] {
    KeyTable table;
    std::uint64_t state = 0x51A7E5EEDULL;
    for (auto& colour : table.pawn) {
        for (std::uint64_t& key : colour) {
            key = SplitMix64(state);
        }
    }
    for (std::uint64_t& key : table.enPassant) {
        key = SplitMix64(state);
    }
    table.blackToMove = SplitMix64(state);
    return table;
}();

// Accepts a whole set and returns the square of its lowest bit: bit 0 is square 63, bit 63 is
// square 0. The set must not be empty, as that would give -1.
constexpr int SquareOf(Bitboard lowestBit) {
    return 63 - std::countr_zero(lowestBit);
}

// Adding the en-passant square lets the ordinary capture masks reach it although it is empty. The
// test keeps kNoSquare (-1) away from GetMask.
Bitboard Victims(Bitboard other, int epSquare) {
    return epSquare == ExpertPosition::kNoSquare ? other : other | U::GetMask(epSquare);
}

template <typename Side>
bool AnyMove(Bitboard own, Bitboard other, int epSquare) {
    // Double pushes need no test of their own, since one is possible only where the single push
    // is.
    if ((Side::Single(own) & ~(own | other)) != 0) {
        return true;
    }
    const Bitboard victims = Victims(other, epSquare);
    return (Side::ADiagonal(own) & victims & U::NotHFile) != 0 ||
           (Side::HDiagonal(own) & victims & U::NotAFile) != 0;
}

// Origin maps a target back to the pawn's starting square. Appending does not check the list's
// capacity; it relies on the limit of eight pawns with four moves each.
template <int (*Origin)(int)>
void AppendQuiet(Bitboard targets, ExpertMoveKind kind, ExpertMoveList& list) {
    for (; targets != 0; targets &= targets - 1) {
        const int to = SquareOf(targets);
        list.moves[static_cast<std::size_t>(list.size++)] = ExpertMove(Origin(to), to, kind);
    }
}

template <int (*Origin)(int)>
void AppendCaptures(Bitboard targets, int epSquare, ExpertMoveList& list) {
    for (; targets != 0; targets &= targets - 1) {
        const int to = SquareOf(targets);
        // With no en-passant square epSquare is -1, which no target equals, so everything is a
        // plain capture.
        const ExpertMoveKind kind =
            to == epSquare ? ExpertMoveKind::ENPASSANT : ExpertMoveKind::CAPTURE;
        list.moves[static_cast<std::size_t>(list.size++)] = ExpertMove(Origin(to), to, kind);
    }
}

template <typename Side>
void AppendCaptureGroups(Bitboard own, Bitboard other, int epSquare, ExpertMoveList& list) {
    const Bitboard victims = Victims(other, epSquare);
    // The two directions stay apart because two pawns may capture on the same square, and a merged
    // set would lose one of the origins.
    AppendCaptures<Side::ADiagonalBehind>(Side::ADiagonal(own) & victims & U::NotHFile, epSquare,
                                          list);
    AppendCaptures<Side::HDiagonalBehind>(Side::HDiagonal(own) & victims & U::NotAFile, epSquare,
                                          list);
}

// Single pushes, double pushes, a-side captures, h-side captures; each group from square 63 down.
template <typename Side>
void Generate(Bitboard own, Bitboard other, int epSquare, ExpertMoveList& list) {
    const Bitboard empty = ~(own | other);
    const Bitboard single = Side::Single(own) & empty;
    AppendQuiet<Side::Behind>(single, ExpertMoveKind::QUIET, list);
    // The second step starts from the single pushes that were possible, so a pawn on e3 stops
    // e2-e4 as well as e2-e3.
    AppendQuiet<Side::TwoBehind>(Side::Single(single) & Side::DoublePushRank & empty,
                                 ExpertMoveKind::DOUBLE_PUSH, list);
    AppendCaptureGroups<Side>(own, other, epSquare, list);
}

}  // namespace

// key_ has to remain the last member: members are initialised in declaration order, and ComputeKey
// reads the other four.
ExpertPosition::ExpertPosition(const BoardState& position)
    : white_(position.WhitePawns),
      black_(position.BlackPawns),
      epSquare_(position.EP.Available() ? position.EP.GetSquare() : kNoSquare),
      blackToMove_(position.BlacksTurn),
      key_(ComputeKey()) {
    if ((white_ & black_) != 0) {
        throw std::invalid_argument("A square holds pawns of both colours");
    }
    // This limit is what keeps generated moves within kMaxExpertMoves.
    if (U::CountOnes(white_) > kMaxPawns || U::CountOnes(black_) > kMaxPawns) {
        throw std::invalid_argument("A side has more than " + std::to_string(kMaxPawns) + " pawns");
    }
}

// Used when a position is built; After must toggle the same entries for every field it changes.
std::uint64_t ExpertPosition::ComputeKey() const {
    std::uint64_t key = blackToMove_ ? kKeys.blackToMove : 0;
    for (Bitboard w = white_; w != 0; w &= w - 1) {
        key ^= kKeys.pawn[0][static_cast<std::size_t>(SquareOf(w))];
    }
    for (Bitboard b = black_; b != 0; b &= b - 1) {
        key ^= kKeys.pawn[1][static_cast<std::size_t>(SquareOf(b))];
    }
    if (epSquare_ != kNoSquare) {
        key ^= kKeys.enPassant[static_cast<std::size_t>(epSquare_)];
    }
    return key;
}

ExpertPosition ExpertPosition::After(ExpertMove move) const {
    ExpertPosition next = *this;
    const int from = move.From();
    const int to = move.To();
    const auto colour = static_cast<std::size_t>(blackToMove_ ? 1 : 0);
    // These references point into the copy, while the turn and en-passant square are still read
    // from the unchanged original.
    Bitboard& own = blackToMove_ ? next.black_ : next.white_;
    Bitboard& other = blackToMove_ ? next.white_ : next.black_;
    std::uint64_t key = key_ ^ kKeys.blackToMove;
    // The old en-passant right lapses with any move, so its entry leaves the key here.
    if (epSquare_ != kNoSquare) {
        key ^= kKeys.enPassant[static_cast<std::size_t>(epSquare_)];
    }
    // White capturing en passant on d6 (19) removes the pawn on d5 (27).
    if (move.IsCapture()) {
        // En passant takes the pawn beside the capturer's start, behind the target square.
        const int victim =
            move.Kind() == ExpertMoveKind::ENPASSANT ? (blackToMove_ ? to - 8 : to + 8) : to;
        other &= ~U::GetMask(victim);
        key ^= kKeys.pawn[1 - colour][static_cast<std::size_t>(victim)];
    }
    own = (own & ~U::GetMask(from)) | U::GetMask(to);
    key ^= kKeys.pawn[colour][static_cast<std::size_t>(from)] ^
           kKeys.pawn[colour][static_cast<std::size_t>(to)];
    next.epSquare_ = kNoSquare;
    // The skipped square is recorded even if no enemy pawn can capture there: e2-e4 (52 to 36)
    // sets e3 (44). The key therefore differs from that of the same pawns without the right.
    if (U::IsDoubleMove(from, to)) {
        next.epSquare_ = blackToMove_ ? from + 8 : from - 8;
        key ^= kKeys.enPassant[static_cast<std::size_t>(next.epSquare_)];
    }
    next.blackToMove_ = !blackToMove_;
    next.key_ = key;
    return next;
}

// The order of the tests matters: missing pawns come first, then a pawn on its last rank, and only
// then blocked sides.
ExpertOutcome ExpertPosition::Outcome() const {
    if (black_ == 0) {
        return ExpertOutcome::WHITE_WINS;
    }
    if (white_ == 0) {
        return ExpertOutcome::BLACK_WINS;
    }
    if ((black_ & U::FirstRank) != 0) {
        return ExpertOutcome::BLACK_WINS;
    }
    if ((white_ & U::EighthRank) != 0) {
        return ExpertOutcome::WHITE_WINS;
    }
    const bool whiteCanMove = AnyMove<WhitePawnMove>(white_, black_, epSquare_);
    const bool blackCanMove = AnyMove<BlackPawnMove>(black_, white_, epSquare_);
    // Must precede the two tests below, which would otherwise score a mutual block as a loss for
    // the side to move.
    if (!whiteCanMove && !blackCanMove) {
        return ExpertOutcome::DRAWN;
    }
    if (blackToMove_ && !blackCanMove) {
        return ExpertOutcome::WHITE_WINS;
    }
    if (!blackToMove_ && !whiteCanMove) {
        return ExpertOutcome::BLACK_WINS;
    }
    return ExpertOutcome::NOT_OVER;
}

void ExpertPosition::GenerateMoves(ExpertMoveList& list) const {
    // Only the count is reset; entries past size may be left from earlier use.
    list.size = 0;
    if (blackToMove_) {
        Generate<BlackPawnMove>(black_, white_, epSquare_, list);
    } else {
        Generate<WhitePawnMove>(white_, black_, epSquare_, list);
    }
}

// Yields the same captures in the same order as the tail of GenerateMoves.
void ExpertPosition::GenerateCaptures(ExpertMoveList& list) const {
    list.size = 0;
    if (blackToMove_) {
        AppendCaptureGroups<BlackPawnMove>(black_, white_, epSquare_, list);
    } else {
        AppendCaptureGroups<WhitePawnMove>(white_, black_, epSquare_, list);
    }
}

BoardState ExpertPosition::ToBoardState() const {
    const EnPassant ep = epSquare_ == kNoSquare ? EnPassant() : EnPassant(epSquare_);
    return BoardState(white_, black_, ep, blackToMove_);
}

}  // namespace quorvane
