/*
 * Works out moves, results and perft counts on an array of 64 squares. From turns a BoardState
 * into that form, and Matches goes through it to compare. Moves and CanMove share one routine that
 * lists a single pawn's moves, and Judge uses CanMove to find sides that are stuck. The perft walk
 * asks Judge first and then plays each move on a copy, so there is no undo and no shared state.
 */
#include "reference_rules.h"

#include <algorithm>

namespace quorvane::reference {
namespace {

// Square 0 is a8 and 63 is h1, so rows count down from rank 8. Square 52 is row 6, column 4, rank
// 8 - 6 = 2: e2.
int Row(int sq) {
    return sq / 8;
}
int Col(int sq) {
    return sq % 8;
}
int Rank(int sq) {
    return 8 - Row(sq);
}
// The column test stops captures from wrapping: without it, a step right from the h-file would
// land on the a-file of the next row.
bool OnBoard(int row, int col) {
    return row >= 0 && row < 8 && col >= 0 && col < 8;
}

Piece Own(bool black) {
    return black ? Piece::BLACK : Piece::WHITE;
}
Piece Enemy(bool black) {
    return black ? Piece::WHITE : Piece::BLACK;
}

// Appends the moves of the one pawn on sq. It goes by the colour passed in, not by blackToMove, so
// CanMove can ask about the side that is not to move.
void AddPawnMoves(const RefPosition& p, int sq, bool black, std::vector<RefMove>& out) {
    const int forward = black ? 1 : -1;  // rows grow toward rank 1
    const int row = Row(sq);
    const int col = Col(sq);
    const int ahead = (row + forward) * 8 + col;
    // The bounds test comes first, so a pawn on its last rank never indexes outside the board.
    if (OnBoard(row + forward, col) && p.board[ahead] == Piece::EMPTY) {
        out.push_back({sq, ahead, false, false, 0});
        const bool onStart = Rank(sq) == (black ? 7 : 2);
        // Needs no bounds test of its own: the index is read only from the start rank, where two
        // rows ahead is still on the board. Being inside this branch, a blocked first square rules
        // out the double push too.
        const int twoAhead = (row + 2 * forward) * 8 + col;
        if (onStart && p.board[twoAhead] == Piece::EMPTY) {
            out.push_back({sq, twoAhead, false, false, 1});
        }
    }
    for (const int side : {-1, 1}) {
        if (!OnBoard(row + forward, col + side)) {
            continue;
        }
        const int target = (row + forward) * 8 + col + side;
        const int group = side < 0 ? 2 : 3;
        // A pawn that can be taken directly is tried before en passant. With no en-passant square
        // the field is -1, which no target equals.
        if (p.board[target] == Enemy(black)) {
            out.push_back({sq, target, true, false, group});
        } else if (target == p.enPassantSquare) {
            out.push_back({sq, target, true, true, group});
        }
    }
}

std::vector<RefMove> MovesOf(const RefPosition& p, bool black) {
    std::vector<RefMove> moves;
    for (int sq = 0; sq < 64; ++sq) {
        if (p.board[sq] == Own(black)) {
            AddPawnMoves(p, sq, black, moves);
        }
    }
    // Groups in turn; inside a group, target squares from 63 down to 0.
    std::sort(moves.begin(), moves.end(), [](const RefMove& a, const RefMove& b) {
        // Two pawns of one colour cannot reach the same square within a group, so there are no
        // ties and the unstable sort still gives one fixed order.
        return a.group != b.group ? a.group < b.group : a.to > b.to;
    });
    return moves;
}

// Looks at the eight squares of one rank: 0 starts rank 8 and 56 starts rank 1.
bool Any(const RefPosition& p, Piece piece, int firstSquare) {
    for (int sq = firstSquare; sq < firstSquare + 8; ++sq) {
        if (p.board[sq] == piece) {
            return true;
        }
    }
    return false;
}

int CountOf(const RefPosition& p, Piece piece) {
    return static_cast<int>(std::count(p.board.begin(), p.board.end(), piece));
}

}  // namespace

RefPosition RefPosition::From(const BoardState& state) {
    RefPosition p;
    for (int sq = 0; sq < 64; ++sq) {
        // Square numbers run opposite to bit numbers: a8 is bit 63, h1 is bit 0, and e2, square
        // 52, is bit 11.
        const Bitboard bit = Bitboard{1} << (63 - sq);
        p.board[sq] = (state.WhitePawns & bit) != 0   ? Piece::WHITE
                      : (state.BlackPawns & bit) != 0 ? Piece::BLACK
                                                      : Piece::EMPTY;
    }
    p.blackToMove = state.BlacksTurn;
    p.enPassantSquare = state.EP.Available() ? state.EP.GetSquare() : -1;
    return p;
}

// Compares pawns, side to move and en-passant square only; the stored hash and counts play no
// part.
bool RefPosition::Matches(const BoardState& state) const {
    const RefPosition other = From(state);
    return other.board == board && other.blackToMove == blackToMove &&
           other.enPassantSquare == enPassantSquare;
}

std::vector<RefMove> Moves(const RefPosition& position) {
    return MovesOf(position, position.blackToMove);
}

bool CanMove(const RefPosition& position, bool black) {
    std::vector<RefMove> moves;
    for (int sq = 0; sq < 64 && moves.empty(); ++sq) {
        if (position.board[sq] == Own(black)) {
            AddPawnMoves(position, sq, black, moves);
        }
    }
    return !moves.empty();
}

RefPosition Play(const RefPosition& position, const RefMove& move) {
    RefPosition next = position;
    const bool black = position.board[move.from] == Piece::BLACK;
    if (move.enPassant) {
        // The captured pawn stands beside the mover, not on the target: for e5xd6 that is row 3,
        // column 3, which is d5.
        next.board[(Row(move.from)) * 8 + Col(move.to)] = Piece::EMPTY;
    }
    next.board[move.to] = next.board[move.from];
    next.board[move.from] = Piece::EMPTY;
    next.blackToMove = !black;
    const int distance = move.to - move.from;
    // Only a double push covers 16 squares; single pushes cover 8 and captures 7 or 9. For e2-e4,
    // (52 + 36) / 2 = 44, which is e3. It is set even if no enemy pawn can capture there.
    next.enPassantSquare = (distance == 16 || distance == -16) ? (move.from + move.to) / 2 : -1;
    return next;
}

Verdict Judge(const RefPosition& p) {
    using WM = Engine::WinMethod;
    // The order of the tests decides which result is reported. A board with no pawns at all stops
    // here, as a White win by elimination.
    if (CountOf(p, Piece::BLACK) == 0) {
        return {Engine::RESULT_WHITE_WINS, WM::ELIMINATION};
    }
    if (CountOf(p, Piece::WHITE) == 0) {
        return {Engine::RESULT_BLACK_WINS, WM::ELIMINATION};
    }
    if (Any(p, Piece::BLACK, 56)) {
        return {Engine::RESULT_BLACK_WINS, WM::LAST_RANK_REACHED};
    }
    if (Any(p, Piece::WHITE, 0)) {
        return {Engine::RESULT_WHITE_WINS, WM::LAST_RANK_REACHED};
    }
    // Both sides are asked, because a stuck side to move loses only if the other could still move;
    // if neither can, the game is drawn.
    const bool white = CanMove(p, false);
    const bool black = CanMove(p, true);
    if (!white && !black) {
        return {Engine::RESULT_DRAWN, WM::NONE};
    }
    if (p.blackToMove && !black) {
        return {Engine::RESULT_WHITE_WINS, WM::NO_MOVES};
    }
    if (!p.blackToMove && !white) {
        return {Engine::RESULT_BLACK_WINS, WM::NO_MOVES};
    }
    return {Engine::RESULT_GAME_NOT_OVER, WM::NONE};
}

namespace {

// The outcome kinds in report order, worked out here rather than borrowed from the engine.
std::size_t Kind(const Verdict& v) {
    using WM = Engine::WinMethod;
    if (v.result == Engine::RESULT_DRAWN) {
        return 6;
    }
    if (v.result == Engine::RESULT_GAME_NOT_OVER) {
        return 7;
    }
    // White's wins take 0 to 2 and Black's 3 to 5, each in the order elimination, last rank, no
    // moves. Black reaching the last rank is 3 + 1 = 4.
    const std::size_t base = v.result == Engine::RESULT_WHITE_WINS ? 0 : 3;
    return base + (v.method == WM::ELIMINATION ? 0 : v.method == WM::LAST_RANK_REACHED ? 1 : 2);
}

void PerftInto(const RefPosition& p, int depth, RefPerft& out) {
    const Verdict verdict = Judge(p);
    // Tested before the verdict, so a finished game at the last ply counts as a leaf, while one
    // that ends sooner adds nothing.
    if (depth == 0) {
        ++out.nodes;
        ++out.outcomes[Kind(verdict)];
        return;
    }
    if (verdict.result != Engine::RESULT_GAME_NOT_OVER) {
        return;
    }
    for (const RefMove& move : Moves(p)) {
        PerftInto(Play(p, move), depth - 1, out);
    }
}

}  // namespace

RefPerft Perft(const RefPosition& position, int depth) {
    RefPerft result;
    PerftInto(position, depth, result);
    return result;
}

// Gives "W: e2-e4" for a push and "B: d4xe3" for a capture. En passant looks like any other
// capture, which is why the playout test compares that flag separately.
std::string Label(const RefMove& move, bool black) {
    auto square = [](int sq) {
        return std::string{static_cast<char>('a' + Col(sq)), static_cast<char>('0' + Rank(sq))};
    };
    return std::string(black ? "B: " : "W: ") + square(move.from) + (move.capture ? "x" : "-") +
           square(move.to);
}

}  // namespace quorvane::reference
