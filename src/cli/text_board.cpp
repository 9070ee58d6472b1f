/*
 * Draws a position as text, with file letters above and below, rank digits on both sides and
 * brackets around the two squares of the last move. Squares are numbered row by row from a8 at 0
 * to h1 at 63. Turning the board for Black changes only the order in which they are visited.
 */
#include "cli/text_board.h"

namespace quorvane {
namespace {

char PawnOn(const BoardState& position, int square) {
    const Bitboard mask = BitBoardUtils::GetMask(square);
    if ((position.WhitePawns & mask) != 0) {
        return 'P';
    }
    return (position.BlackPawns & mask) != 0 ? 'p' : '.';
}

bool IsMarked(const std::optional<Move>& lastMove, int square) {
    return lastMove && (lastMove->From == square || lastMove->To == square);
}

std::string FileLetters(bool whiteAtTheBottom) {
    // Three blanks match the width of the rank label, and each letter sits in the middle of a
    // three-character cell.
    std::string line = "   ";
    for (int i = 0; i < 8; ++i) {
        line += ' ';
        line += static_cast<char>(whiteAtTheBottom ? 'a' + i : 'h' - i);
        line += i < 7 ? " " : "\n";
    }
    return line;
}

}  // namespace

std::string TextBoard::Draw(const BoardState& position, bool whiteAtTheBottom,
                            const std::optional<Move>& lastMove) {
    std::string text = FileLetters(whiteAtTheBottom);
    for (int line = 0; line < 8; ++line) {
        const int row = whiteAtTheBottom ? line : 7 - line;  // row 0 is rank 8
        const char rank = static_cast<char>('8' - row);
        text += ' ';
        text += rank;
        text += ' ';
        for (int i = 0; i < 8; ++i) {
            const int square = 8 * row + (whiteAtTheBottom ? i : 7 - i);
            const bool marked = IsMarked(lastMove, square);
            text += marked ? '[' : ' ';
            text += PawnOn(position, square);
            text += marked ? ']' : ' ';
        }
        text += ' ';
        text += rank;
        text += '\n';
    }
    return text + FileLetters(whiteAtTheBottom);
}

}  // namespace quorvane
