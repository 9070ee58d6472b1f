#pragma once
// Shared fixtures of the computer-opponent tests: random positions reached by play, a snapshot
// of everything the search must leave untouched, and a plain minimax without pruning or table
// to check the search against.

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "ai/evaluator.h"
#include "rules/board_state.h"
#include "rules/engine.h"
#include "rules/position_text.h"

namespace quorvane::testing {

inline void SetPosition(Engine& engine, std::string_view text) {
    engine.SetBoard(ParsePosition(text));
}

// Plays `plies` random moves from the start; stops early when the game ends. The moves stay on
// the engine's stack.
inline void PlayRandomly(Engine& engine, int plies, std::mt19937_64& random) {
    engine.NewGame();
    for (int i = 0; i < plies; ++i) {
        const bool black = engine.GetBoardState().BlacksTurn;
        const std::vector<Move> moves = engine.GetAllMoves(black);
        if (moves.empty()) {
            return;
        }
        std::uniform_int_distribution<std::size_t> pick(0, moves.size() - 1);
        if (engine.MakeMove(moves[pick(random)]) != Engine::RESULT_GAME_NOT_OVER) {
            engine.UndoMove();
            return;
        }
    }
}

struct EngineSnapshot {
    Bitboard white;
    Bitboard black;
    int whiteCount;
    int blackCount;
    std::uint64_t hash;
    bool blacksTurn;
    bool epAvailable;
    Bitboard epMask;
    std::vector<Move> stack;

    explicit EngineSnapshot(const Engine& engine)
        : white(engine.GetBoardState().WhitePawns),
          black(engine.GetBoardState().BlackPawns),
          whiteCount(engine.GetBoardState().WhiteCount),
          blackCount(engine.GetBoardState().BlackCount),
          hash(engine.GetBoardState().Hash),
          blacksTurn(engine.GetBoardState().BlacksTurn),
          epAvailable(engine.GetBoardState().EP.Available()),
          epMask(engine.GetBoardState().EP.GetMask()),
          stack(engine.MoveStack()) {}

    bool operator==(const EngineSnapshot& other) const {
        if (stack.size() != other.stack.size()) {
            return false;
        }
        for (std::size_t i = 0; i < stack.size(); ++i) {
            if (!(stack[i] == other.stack[i]) || stack[i].IsBlack != other.stack[i].IsBlack) {
                return false;
            }
        }
        return white == other.white && black == other.black && whiteCount == other.whiteCount &&
               blackCount == other.blackCount && hash == other.hash &&
               blacksTurn == other.blacksTurn && epAvailable == other.epAvailable &&
               (!epAvailable || epMask == other.epMask);  // a cleared record's square is stale
    }
};

// Negamax without pruning and without a table, on the engine's own move lists.
inline int Minimax(Engine& engine, Evaluator& evaluator, int depth, int maxDepth, bool isBlack) {
    if (depth == 0 || engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
        const float bonus =
            1.0F - static_cast<float>(maxDepth - depth) / static_cast<float>(maxDepth);
        const int score = evaluator.Score(engine.GetBoardState(), bonus);
        return isBlack ? -score : score;
    }
    int best = -1'000'000;
    for (const Move& move : engine.GetAllMoves(isBlack)) {
        engine.MakeMove(move);
        best = std::max(best, -Minimax(engine, evaluator, depth - 1, maxDepth, !isBlack));
        engine.UndoMove();
    }
    return best;
}

}  // namespace quorvane::testing
