#include "rules/perft.h"

namespace quorvane {
namespace {

void TallyOutcome(PerftReport& report, int result, Engine::WinMethod method) {
    ++report.outcomes[static_cast<std::size_t>(ClassifyOutcome(GameOutcome::Of(result, method)))];
}

}  // namespace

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

std::uint64_t Perft::Count(int depth) {
    if (depth <= 0) {
        return 1;
    }
    if (engine_.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        return 0;
    }
    return CountBelow(depth);
}

// Precondition: the game is not over here and depth >= 1. The last ply is counted by the
// length of the move list, which is exact because the game is not over at this node.
std::uint64_t Perft::CountBelow(int depth) {
    const std::vector<Move> moves = engine_.GetAllMoves(engine_.GetBoardState().BlacksTurn);
    if (depth == 1) {
        return moves.size();
    }
    std::uint64_t nodes = 0;
    for (const Move& move : moves) {
        if (engine_.MakeMove(move) == Engine::RESULT_GAME_NOT_OVER) {
            nodes += CountBelow(depth - 1);
        }
        engine_.UndoMove();
    }
    return nodes;
}

// Makes every move down to the last ply, so each position reached can be classified.
std::uint64_t Perft::CountWithOutcomes(int depth, PerftReport& report) {
    const std::vector<Move> moves = engine_.GetAllMoves(engine_.GetBoardState().BlacksTurn);
    std::uint64_t nodes = 0;
    for (const Move& move : moves) {
        const int result = engine_.MakeMove(move);
        if (depth == 1) {
            ++nodes;
            TallyOutcome(report, result, engine_.winMethod);
        } else if (result == Engine::RESULT_GAME_NOT_OVER) {
            nodes += CountWithOutcomes(depth - 1, report);
        }
        engine_.UndoMove();
    }
    return nodes;
}

PerftReport Perft::Divide(int depth, bool withOutcomes) {
    PerftReport report;
    const int rootResult = engine_.GameOver();
    if (depth <= 0) {
        report.nodes = 1;
        if (withOutcomes) {
            TallyOutcome(report, rootResult, engine_.winMethod);
        }
        return report;
    }
    if (rootResult != Engine::RESULT_GAME_NOT_OVER) {
        return report;
    }
    const std::vector<Move> moves = engine_.GetAllMoves(engine_.GetBoardState().BlacksTurn);
    report.divisions.reserve(moves.size());
    for (const Move& move : moves) {
        const int result = engine_.MakeMove(move);
        std::uint64_t nodes = 0;
        if (depth == 1) {
            nodes = 1;
            if (withOutcomes) {
                TallyOutcome(report, result, engine_.winMethod);
            }
        } else if (result == Engine::RESULT_GAME_NOT_OVER) {
            nodes = withOutcomes ? CountWithOutcomes(depth - 1, report) : CountBelow(depth - 1);
        }
        engine_.UndoMove();
        report.divisions.push_back({move, nodes});
        report.nodes += nodes;
    }
    return report;
}

}  // namespace quorvane
