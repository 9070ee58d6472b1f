#include "rules/perft.h"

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
    return "unknown";
}

PerftOutcome ClassifyOutcome(const GameOutcome& outcome) {
    if (!outcome.IsOver()) {
        return PerftOutcome::NOT_OVER;
    }
    if (!outcome.SomeoneWon()) {
        return PerftOutcome::DRAWN;
    }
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

void Perft::Tally(int result, PerftOutcomes& outcomes) const {
    ++outcomes[static_cast<std::size_t>(
        ClassifyOutcome(GameOutcome::Of(result, engine_.winMethod)))];
}

std::uint64_t Perft::Count(int depth) {
    if (depth <= 0) {
        return 1;
    }
    if (engine_.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return 0;
    }
    return CountBelow(depth);
}

std::uint64_t Perft::CountOutcomes(int depth, PerftOutcomes& outcomes) {
    const int result = engine_.GameOver();
    if (depth <= 0) {
        Tally(result, outcomes);
        return 1;
    }
    if (result != Engine::RESULT_GAME_NOT_OVER) {
        return 0;
    }
    return CountWithOutcomes(depth, outcomes);
}

// Precondition: the game is not over here and depth >= 1. The last ply is counted, not made:
// at a node where the game goes on every move leads to a position, over or not.
std::uint64_t Perft::CountBelow(int depth) {
    const bool blackToMove = engine_.GetBoardState().BlacksTurn;
    if (depth == 1) {
        return static_cast<std::uint64_t>(engine_.CountAllMoves(blackToMove));
    }
    MoveList moves;
    engine_.AppendAllMoves(blackToMove, moves);
    std::uint64_t nodes = 0;
    for (const Move& move : moves) {
        if (engine_.MakeMove(move) == Engine::RESULT_GAME_NOT_OVER) {
            // The side to move is now the other one; the count needs no call of its own.
            nodes += depth == 2 ? static_cast<std::uint64_t>(engine_.CountAllMoves(!blackToMove))
                                : CountBelow(depth - 1);
        }
        engine_.UndoMove();
    }
    return nodes;
}

// Makes every move down to the last ply, so each position reached can be classified.
std::uint64_t Perft::CountWithOutcomes(int depth, PerftOutcomes& outcomes) {
    MoveList moves;
    engine_.AppendAllMoves(engine_.GetBoardState().BlacksTurn, moves);
    std::uint64_t nodes = 0;
    for (const Move& move : moves) {
        const int result = engine_.MakeMove(move);
        if (depth == 1) {
            ++nodes;
            Tally(result, outcomes);
        } else if (result == Engine::RESULT_GAME_NOT_OVER) {
            nodes += CountWithOutcomes(depth - 1, outcomes);
        }
        engine_.UndoMove();
    }
    return nodes;
}

PerftReport Perft::Divide(int depth, bool withOutcomes) {
    PerftReport report;
    if (depth <= 0) {
        report.nodes = withOutcomes ? CountOutcomes(0, report.outcomes) : 1;
        return report;
    }
    if (engine_.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return report;
    }
    MoveList moves;
    engine_.AppendAllMoves(engine_.GetBoardState().BlacksTurn, moves);
    report.divisions.reserve(moves.size());
    for (const Move& move : moves) {
        engine_.MakeMove(move);
        const std::uint64_t nodes =
            withOutcomes ? CountOutcomes(depth - 1, report.outcomes) : Count(depth - 1);
        engine_.UndoMove();
        report.divisions.push_back({move, nodes});
        report.nodes += nodes;
    }
    return report;
}

}  // namespace quorvane
