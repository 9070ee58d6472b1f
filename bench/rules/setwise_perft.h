#pragma once
// The yardstick for the engine's perft: the simplest fast perft of these rules, written apart
// from the engine. Copy-make of the two pawn words and the en-passant mask, the outcome test at
// every node, the last ply counted from the target sets. No hash, no counts, no move objects,
// no stack: what the engine's perft would cost if it did nothing but the rules.

#include <bit>
#include <cstdint>

namespace quorvane::setwise {

using Word = std::uint64_t;

struct Position {
    Word white;
    Word black;
    Word ep;  // the passed-over square of the last double push, or 0
    bool blackToMove;
};

inline constexpr Word kNotA = 0x7F7F7F7F7F7F7F7FULL;  // every file but a (a is the high bit)
inline constexpr Word kNotH = 0xFEFEFEFEFEFEFEFEULL;
inline constexpr Word kRank1 = 0x00000000000000FFULL;
inline constexpr Word kRank4 = 0x00000000FF000000ULL;
inline constexpr Word kRank5 = 0x000000FF00000000ULL;
inline constexpr Word kRank8 = 0xFF00000000000000ULL;

struct Targets {
    Word single, doubled, aSide, hSide;
};

// White moves up (<< 8); its a-side capture is << 9, its h-side << 7. Black mirrors it.
template <bool Black>
constexpr Targets TargetsOf(const Position& p) {
    const Word my = Black ? p.black : p.white;
    const Word victims = (Black ? p.white : p.black) | p.ep;
    const Word empty = ~(p.white | p.black);
    if constexpr (Black) {
        const Word single = (my >> 8) & empty;
        return {single, (single >> 8) & kRank5 & empty, (my >> 7) & victims & kNotH,
                (my >> 9) & victims & kNotA};
    } else {
        const Word single = (my << 8) & empty;
        return {single, (single << 8) & kRank4 & empty, (my << 9) & victims & kNotH,
                (my << 7) & victims & kNotA};
    }
}

template <bool Black>
constexpr bool CanMove(const Position& p) {
    const Targets t = TargetsOf<Black>(p);
    return (t.single | t.aSide | t.hSide) != 0;
}

// True when the game is over in p (elimination, last rank, the side to move stuck, or both).
constexpr bool Over(const Position& p) {
    if (p.white == 0 || p.black == 0 || (p.black & kRank1) != 0 || (p.white & kRank8) != 0) {
        return true;
    }
    return !(p.blackToMove ? CanMove<true>(p) : CanMove<false>(p));
}

inline int Count(const Targets& t) {
    return std::popcount(t.single | t.doubled) + std::popcount(t.aSide) + std::popcount(t.hSide);
}

template <bool Black>
std::uint64_t Perft(const Position& p, int depth);

// One move of the mover: `from` and `to` are single-bit words, `captured` the removed pawn.
template <bool Black>
std::uint64_t Child(const Position& p, Word from, Word to, Word captured, Word ep, int depth) {
    Position next = p;
    Word& my = Black ? next.black : next.white;
    Word& other = Black ? next.white : next.black;
    other &= ~captured;
    my = (my & ~from) | to;
    next.ep = ep;
    next.blackToMove = !Black;
    return Over(next) ? 0 : Perft<!Black>(next, depth - 1);
}

template <bool Black>
std::uint64_t Perft(const Position& p, int depth) {
    const Targets t = TargetsOf<Black>(p);
    if (depth == 1) {
        return static_cast<std::uint64_t>(Count(t));
    }
    const auto back = [](Word w, int n) { return Black ? w << n : w >> n; };
    std::uint64_t nodes = 0;
    for (Word s = t.single; s != 0; s &= s - 1) {
        const Word to = s & (~s + 1);
        nodes += Child<Black>(p, back(to, 8), to, 0, 0, depth);
    }
    for (Word s = t.doubled; s != 0; s &= s - 1) {
        const Word to = s & (~s + 1);
        nodes += Child<Black>(p, back(to, 16), to, 0, back(to, 8), depth);
    }
    const auto captures = [&](Word targets, int shift) {
        for (Word s = targets; s != 0; s &= s - 1) {
            const Word to = s & (~s + 1);
            // En passant takes the pawn one rank behind the target, seen from the capturer.
            const Word captured = to == p.ep ? back(to, 8) : to;
            nodes += Child<Black>(p, back(to, shift), to, captured, 0, depth);
        }
    };
    captures(t.aSide, Black ? 7 : 9);
    captures(t.hSide, Black ? 9 : 7);
    return nodes;
}

// The number of positions after exactly `depth` moves, as the engine's perft counts them.
inline std::uint64_t Count(const Position& p, int depth) {
    if (depth == 0) {
        return 1;
    }
    if (Over(p)) {
        return 0;
    }
    return p.blackToMove ? Perft<true>(p, depth) : Perft<false>(p, depth);
}

}  // namespace quorvane::setwise
