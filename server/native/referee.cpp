/*
 * Turns a move text into two squares, looks for them among the moves the engine generates, and
 * plays the match. The outcome is kept beside the engine and answers whether the game is over, so
 * whatever changes the position must refresh it, as playing and undoing both do. The verdict, the
 * side to move and the legal moves all consult that stored outcome first, and the list of played
 * moves comes straight from the engine's stack.
 */
#include "referee.h"

#include <stdexcept>

#include "rules/bit_board_utils.h"

namespace quorvane {
namespace {

// The square of a two-character label, or -1.
int SquareOf(std::string_view label) {
    try {
        return BitBoardUtils::GetSquareNumber(label);
    } catch (const std::invalid_argument&) {
        // Square numbers are never negative, so one sign test in Play covers a bad label and a
        // wrong length.
        return -1;
    }
}

// Expects a finished game. A draw is answered before winMethod is looked at, since that names only
// how a side won.
std::string_view ReasonOf(const GameOutcome& outcome) {
    if (outcome.IsDraw()) {
        return "neither_can_move";
    }
    switch (outcome.winMethod) {
        case Engine::WinMethod::ELIMINATION:
            return "elimination";
        case Engine::WinMethod::LAST_RANK_REACHED:
            return "last_rank";
        default:
            return "no_moves";
    }
}

}  // namespace

Referee::Referee() = default;

Referee::Refusal Referee::Play(std::string_view moveText) {
    // The length is tested before cutting, because substr(2, 2) throws on a text shorter than two
    // characters. "e2e4" gives "e2" and "e4".
    const int from = moveText.size() == 4 ? SquareOf(moveText.substr(0, 2)) : -1;
    const int to = moveText.size() == 4 ? SquareOf(moveText.substr(2, 2)) : -1;
    if (from < 0 || to < 0) {
        return Refusal::MALFORMED;
    }
    // Tested after the text, so a malformed text is reported as malformed even when the game has
    // ended.
    if (IsOver()) {
        return Refusal::GAME_OVER;
    }
    const bool isBlack = engine_.GetBoardState().BlacksTurn;
    for (const Move& move : engine_.GetAllMoves(isBlack)) {
        // The engine's own move is played, not one built from the text, so anything it carries
        // besides the two squares is kept.
        if (move.From == from && move.To == to) {
            const int result = engine_.MakeMove(move);  // writes winMethod: read it after
            outcome_ = GameOutcome::Of(result, engine_.winMethod);
            return Refusal::NONE;
        }
    }
    return Refusal::ILLEGAL;
}

bool Referee::Undo() {
    if (engine_.MoveStack().empty()) {
        return false;
    }
    engine_.UndoMove();
    // Recomputed from the position now on the board; taking back a final move thus reopens the
    // game for Play.
    outcome_ = GameOutcome::Of(engine_);
    return true;
}

Referee::Verdict Referee::GetVerdict() const {
    if (!IsOver()) {
        return {};
    }
    const std::string_view result = outcome_.WhiteWon()   ? "1-0"
                                    : outcome_.BlackWon() ? "0-1"
                                                          : "1/2-1/2";
    // Both views point at string literals, so they stay valid after further moves.
    return {result, ReasonOf(outcome_)};
}

std::string_view Referee::Turn() const {
    if (IsOver()) {
        return {};
    }
    return engine_.GetBoardState().BlacksTurn ? "black" : "white";
}

std::vector<std::string> Referee::PlayedMoves() const {
    std::vector<std::string> texts;
    texts.reserve(engine_.MoveStack().size());
    for (const Move& move : engine_.MoveStack()) {
        texts.push_back(TextOf(move));
    }
    return texts;
}

std::vector<std::string> Referee::LegalMoves() const {
    std::vector<std::string> texts;
    // Asked before generating: a pawn on the last rank ends the game although other pawns may
    // still have moves.
    if (IsOver()) {
        return texts;
    }
    for (const Move& move : engine_.GetAllMoves(engine_.GetBoardState().BlacksTurn)) {
        texts.push_back(TextOf(move));
    }
    return texts;
}

std::string Referee::TextOf(const Move& move) {
    return BitBoardUtils::GetLabel(move.From) + BitBoardUtils::GetLabel(move.To);
}

}  // namespace quorvane
