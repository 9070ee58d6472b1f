/*
 * Counts move sequences to a fixed depth by recursion, with the side to move as a template
 * parameter, so successive plies alternate between the two pawn-move classes without a runtime
 * test. Two recursions share that shape: one only counts and stops short of making the final
 * moves, the other makes them so that Tally can sort the resulting positions. Both rely on being
 * entered only where the game goes on, so the public methods settle depth 0 and a finished root
 * before handing over. The hash toggle table is fetched on entry to a recursion and passed down by
 * reference.
 */
#include "rules/perft.h"

#include <type_traits>

#include "rules/black_pawn_move.h"
#include "rules/move_list.h"
#include "rules/white_pawn_move.h"
#include "rules/zobrist_hash.h"

namespace quorvane {

std::string_view ToString(PerftOutcome outcome) {
    switch (outcome) {
        case PerftOutcome::WHITE_ELIMINATION:
            return "white-elimination";
        case PerftOutcome::WHITE_LAST_RANK:
            return "white-last-rank";
        case PerftOutcome::WHITE_NO_MOVES:
            return "white-no-moves";
        case PerftOutcome::BLACK_ELIMINATION:
            return "black-elimination";
        case PerftOutcome::BLACK_LAST_RANK:
            return "black-last-rank";
        case PerftOutcome::BLACK_NO_MOVES:
            return "black-no-moves";
        case PerftOutcome::DRAWN:
            return "drawn";
        case PerftOutcome::NOT_OVER:
            return "not-over";
    }
    // Reached only by a value outside the enumerators, since each of them returns above. With no
    // default label, a compiler can still warn when a new enumerator is left out.
    return "unknown";
}

PerftOutcome ClassifyOutcome(const GameOutcome& outcome) {
    if (!outcome.IsOver()) {
        return PerftOutcome::NOT_OVER;
    }
    if (!outcome.SomeoneWon()) {
        return PerftOutcome::DRAWN;
    }
    // From here on somebody has won, so false means that Black did.
    const bool white = outcome.WhiteWon();
    switch (outcome.winMethod) {
        case Engine::WinMethod::ELIMINATION:
            return white ? PerftOutcome::WHITE_ELIMINATION : PerftOutcome::BLACK_ELIMINATION;
        case Engine::WinMethod::LAST_RANK_REACHED:
            return white ? PerftOutcome::WHITE_LAST_RANK : PerftOutcome::BLACK_LAST_RANK;
        case Engine::WinMethod::NO_MOVES:
        case Engine::WinMethod::NONE:
            break;
    }
    return white ? PerftOutcome::WHITE_NO_MOVES : PerftOutcome::BLACK_NO_MOVES;
}

namespace {

// Chooses the move generator at compile time; instantiating with !Black gives the opponent's.
template <bool Black>
using SideOf = std::conditional_t<Black, BlackPawnMove, WhitePawnMove>;

using Toggles = ZobristHash::ToggleTable;

// Adds one to exactly one row, so a caller that tallies each position it counts keeps the growth
// of the rows equal to its node count.
void Tally(const BoardState& position, PerftOutcomes& outcomes) {
    // The common case, answered as Outcome would answer it first.
    if (Engine::GameGoesOn(position)) {
        ++outcomes[static_cast<std::size_t>(PerftOutcome::NOT_OVER)];
        return;
    }
    Engine::WinMethod method = Engine::WinMethod::NONE;
    const int result = Engine::Outcome(position, method);
    ++outcomes[static_cast<std::size_t>(ClassifyOutcome(GameOutcome::Of(result, method)))];
}

// The last two plies: each child is made, its replies only counted. Of the go-on test only the
// pawn-set part is needed: a replier that cannot move has no replies to count.
template <bool Black>
std::uint64_t CountLastTwo(const BoardState& s, const Toggles& toggles) {
    std::uint64_t nodes = 0;
    SideOf<Black>::ForEachMove(s.WhitePawns, s.BlackPawns, s.EP, [&](const Move& move) {
        const BoardState child = s.After(move, toggles);
        // A child that is already won adds 0, even if the other side still has pawns that could
        // move.
        if (!Engine::IsWonOnPawnSets(child)) {
            nodes += static_cast<std::uint64_t>(
                SideOf<!Black>::CountAll(child.WhitePawns, child.BlackPawns, child.EP));
        }
    });
    return nodes;
}

// Precondition: the game goes on in `s`, Black is to move there exactly when `Black`, and
// depth >= 1.
template <bool Black>
std::uint64_t CountBelow(const BoardState& s, int depth, const Toggles& toggles) {
    // Every move is one sequence here, so the size of the move set is the answer and no child is
    // built: 5 legal moves give 5.
    if (depth == 1) {
        return static_cast<std::uint64_t>(
            SideOf<Black>::CountAll(s.WhitePawns, s.BlackPawns, s.EP));
    }
    // Depth falls by one per call and stops here or at 1, so it never reaches 0. From depth 3,
    // this level makes the first move, CountLastTwo makes the second, and the third is only
    // counted.
    if (depth == 2) {
        return CountLastTwo<Black>(s, toggles);
    }
    std::uint64_t nodes = 0;
    SideOf<Black>::ForEachMove(s.WhitePawns, s.BlackPawns, s.EP, [&](const Move& move) {
        const BoardState child = s.After(move, toggles);
        if (Engine::GameGoesOn(child)) {
            nodes += CountBelow<!Black>(child, depth - 1, toggles);
        }
    });
    return nodes;
}

// Makes every move down to the last ply, so each position reached can be classified.
// Precondition as for CountBelow.
template <bool Black>
std::uint64_t CountWithOutcomes(const BoardState& s, int depth, const Toggles& toggles,
                                PerftOutcomes& outcomes) {
    std::uint64_t nodes = 0;
    SideOf<Black>::ForEachMove(s.WhitePawns, s.BlackPawns, s.EP, [&](const Move& move) {
        const BoardState child = s.After(move, toggles);
        // On the last ply a child counts whether or not the game is over in it; a finished game is
        // a result to tally. Above the last ply the same child is skipped, because no sequence of
        // the full length passes through it.
        if (depth == 1) {
            ++nodes;
            Tally(child, outcomes);
        } else if (Engine::GameGoesOn(child)) {
            nodes += CountWithOutcomes<!Black>(child, depth - 1, toggles, outcomes);
        }
    });
    return nodes;
}

// Count from a position whose verdict is already known to be "goes on".
std::uint64_t CountGoingOn(const BoardState& s, int depth) {
    if (depth <= 0) {
        return 1;
    }
    const Toggles& toggles = ZobristHash::Toggles();
    return s.BlacksTurn ? CountBelow<true>(s, depth, toggles)
                        : CountBelow<false>(s, depth, toggles);
}

std::uint64_t CountGoingOnWithOutcomes(const BoardState& s, int depth, PerftOutcomes& outcomes) {
    if (depth <= 0) {
        Tally(s, outcomes);
        return 1;
    }
    const Toggles& toggles = ZobristHash::Toggles();
    return s.BlacksTurn ? CountWithOutcomes<true>(s, depth, toggles, outcomes)
                        : CountWithOutcomes<false>(s, depth, toggles, outcomes);
}

}  // namespace

std::uint64_t Perft::CountFrom(const BoardState& position, int depth) {
    // Depth is tested before the verdict: at depth 0 the position itself is the one node, even
    // when its game is over.
    if (depth <= 0) {
        return 1;
    }
    return Engine::GameGoesOn(position) ? CountGoingOn(position, depth) : 0;
}

std::uint64_t Perft::Count(int depth) {
    if (depth <= 0) {
        return 1;
    }
    if (engine_.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return 0;
    }
    return CountGoingOn(engine_.GetBoardState(), depth);
}

std::uint64_t Perft::CountOutcomes(int depth, PerftOutcomes& outcomes) {
    // GameOver has to run before winMethod is read below, and it is needed at every depth, so it
    // comes ahead of the depth test.
    const int result = engine_.GameOver();
    if (depth <= 0) {
        ++outcomes[static_cast<std::size_t>(
            ClassifyOutcome(GameOutcome::Of(result, engine_.winMethod)))];
        return 1;
    }
    // No position lies beyond a finished root, so the count is 0 and `outcomes` stays untouched.
    if (result != Engine::RESULT_GAME_NOT_OVER) {
        return 0;
    }
    return CountGoingOnWithOutcomes(engine_.GetBoardState(), depth, outcomes);
}

PerftReport Perft::Divide(int depth, bool withOutcomes) {
    PerftReport report;
    if (depth <= 0) {
        // Depth 0 makes no root move, so the divisions stay empty while the total is 1.
        report.nodes = withOutcomes ? CountOutcomes(0, report.outcomes) : 1;
        return report;
    }
    if (engine_.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return report;
    }
    const BoardState& root = engine_.GetBoardState();
    MoveList moves;
    engine_.AppendAllMoves(root.BlacksTurn, moves);
    report.divisions.reserve(moves.size());
    for (const Move& move : moves) {
        const BoardState child = root.After(move);
        std::uint64_t nodes = 0;
        // The child is itself the last position here, so it counts as 1 without the go-on test
        // that deeper levels need.
        if (depth == 1) {
            nodes = 1;
            if (withOutcomes) {
                Tally(child, report.outcomes);
            }
        } else if (Engine::GameGoesOn(child)) {
            nodes = withOutcomes ? CountGoingOnWithOutcomes(child, depth - 1, report.outcomes)
                                 : CountGoingOn(child, depth - 1);
        }
        // A child whose game ended early is still listed, with 0 nodes, so the divisions match the
        // root moves one for one and their nodes add up to the total.
        report.divisions.push_back({move, nodes});
        report.nodes += nodes;
    }
    return report;
}

}  // namespace quorvane
