/*
 * Converts between a position and its one-line text. Parsing splits the text into fields and reads
 * them from left to right, because the en-passant check needs both the pawns and the side to move.
 * The first fault found goes through Refuse, which throws, so later steps can take earlier results
 * as valid. Both directions number squares as row * 8 + column, with row 0 as rank 8, so a8 is 0
 * and h1 is 63.
 */
#include "rules/position_text.h"

#include <cctype>
#include <string>
#include <vector>

#include "rules/bit_board_utils.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;

// Being [[noreturn]] lets callers such as ParseSide end on a refusal without a return value.
[[noreturn]] void Refuse(const std::string& what) {
    throw PositionTextError("Invalid position: " + what);
}

bool IsSpace(char c) {
    // std::isspace is undefined for negative values other than EOF, which a plain char may hold
    // for non-ASCII bytes; hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The fields are views into `text`, not copies, so they are valid only as long as its characters
// are.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) {
            ++i;
        }
        // Trailing whitespace leaves an empty last run, which is dropped; blank text therefore
        // yields no fields at all.
        if (i > start) {
            fields.push_back(text.substr(start, i - start));
        }
    }
    return fields;
}

std::string RankName(int row) {
    return "rank " + std::to_string(8 - row);
}

struct Pawns {
    Bitboard white = 0;
    Bitboard black = 0;
};

// Reads one rank (row 0 is rank 8) into `pawns`.
void ParseRank(std::string_view rank, int row, Pawns& pawns) {
    int col = 0;
    for (const char c : rank) {
        // Adjacent digits add up, so "44" is accepted as eight empty squares; FormatPosition would
        // write it as "8".
        if (c >= '1' && c <= '8') {
            col += c - '0';
        } else if (c == 'P' || c == 'p') {
            // A ninth pawn must not be stored: column 8 would be the first square of the next row,
            // or square 64 in the last one. The check below then refuses the rank.
            if (col < 8) {
                (c == 'P' ? pawns.white : pawns.black) |= U::GetMask(row * 8 + col);
            }
            ++col;
        } else {
            Refuse("unknown character '" + std::string(1, c) + "' in " + RankName(row) +
                   " (expected P, p or a digit 1-8)");
        }
        // Tested after each character, so "4p4" is refused when the count goes from 5 to 9.
        if (col > 8) {
            Refuse(RankName(row) + " has more than 8 squares");
        }
    }
    if (col < 8) {
        Refuse(RankName(row) + " has " + std::to_string(col) + " squares, expected 8");
    }
}

Pawns ParseBoard(std::string_view board) {
    std::vector<std::string_view> ranks;
    std::size_t start = 0;
    for (std::size_t slash = board.find('/'); slash != std::string_view::npos;
         slash = board.find('/', start)) {
        ranks.push_back(board.substr(start, slash - start));
        start = slash + 1;
    }
    // The piece after the last slash is added even when empty, so a board ending in '/' has one
    // rank too many and is refused.
    ranks.push_back(board.substr(start));
    if (ranks.size() != 8) {
        Refuse("the board has " + std::to_string(ranks.size()) +
               " ranks, expected 8 separated by '/'");
    }
    Pawns pawns;
    for (int row = 0; row < 8; ++row) {
        ParseRank(ranks[static_cast<std::size_t>(row)], row, pawns);
    }
    const Bitboard offending = (pawns.white | pawns.black) & (U::FirstRank | U::EighthRank);
    if (offending != 0) {
        // Bit 0 is square 63, hence the subtraction. The lowest set bit is named first: with pawns
        // on both a8 and h1, the message names h1.
        Refuse("a pawn on " + U::GetLabel(63 - std::countr_zero(offending)) +
               " (no pawn may stand on rank 1 or 8)");
    }
    return pawns;
}

bool ParseSide(std::string_view side) {
    if (side == "w" || side == "b") {
        return side == "b";
    }
    Refuse("side to move must be 'w' or 'b', not '" + std::string(side) + "'");
}

// Only a double push by the side that just moved can have left the square: the pusher stands
// just beyond it, and the square and the start square behind it are empty.
EnPassant ParseEnPassant(std::string_view field, const Pawns& pawns, bool blacksTurn) {
    if (field == "-") {
        return EnPassant();
    }
    int square = 0;
    try {
        square = U::GetSquareNumber(field);
    } catch (const std::invalid_argument&) {
        Refuse("en-passant field must be a square such as e3 or '-', not '" + std::string(field) +
               "'");
    }
    const std::string label(field);
    const int rank = 8 - U::GetRow(square);
    if (rank != 3 && rank != 6) {
        Refuse("en-passant square " + label + " is not on rank 3 or 6");
    }
    const bool whitePushed = rank == 3;
    // The side that pushed cannot be the side to move: rank 3 needs Black to move, rank 6 White.
    if (whitePushed != blacksTurn) {
        Refuse("en-passant square " + label + " needs " + (whitePushed ? "Black" : "White") +
               " to move");
    }
    // For e3 (44) the pusher is on e4 (36) and came from e2 (52); for e6 (20) they are e5 (28) and
    // e7 (12). Ranks 3 and 6 keep both numbers on the board.
    const int pusher = whitePushed ? square - 8 : square + 8;
    const int start = whitePushed ? square + 8 : square - 8;
    const Bitboard pushers = whitePushed ? pawns.white : pawns.black;
    if ((pushers & U::GetMask(pusher)) == 0) {
        Refuse("en-passant square " + label + " needs a " + (whitePushed ? "white" : "black") +
               " pawn on " + U::GetLabel(pusher));
    }
    const Bitboard occupied = pawns.white | pawns.black;
    if ((occupied & (U::GetMask(square) | U::GetMask(start))) != 0) {
        Refuse("en-passant square " + label + " and " + U::GetLabel(start) + " must be empty");
    }
    return EnPassant(square);
}

}  // namespace

BoardState ParsePosition(std::string_view text) {
    const std::vector<std::string_view> fields = SplitFields(text);
    if (fields.empty()) {
        Refuse("the text is empty");
    }
    const Pawns pawns = ParseBoard(fields[0]);
    // Missing fields are checked one at a time, so a faulty board is reported before a missing
    // side to move.
    if (fields.size() < 2) {
        Refuse("the side to move ('w' or 'b') is missing");
    }
    const bool blacksTurn = ParseSide(fields[1]);
    if (fields.size() < 3) {
        Refuse("the en-passant field (a square or '-') is missing");
    }
    const EnPassant ep = ParseEnPassant(fields[2], pawns, blacksTurn);
    if (fields.size() > 3) {
        Refuse("unexpected text after the en-passant field: '" + std::string(fields[3]) + "'");
    }
    return BoardState(pawns.white, pawns.black, ep, blacksTurn);
}

std::string FormatPosition(const BoardState& position) {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int col = 0; col < 8; ++col) {
            const Bitboard mask = U::GetMask(row * 8 + col);
            const bool white = (position.WhitePawns & mask) != 0;
            const bool black = (position.BlackPawns & mask) != 0;
            if (!white && !black) {
                ++empty;
                continue;
            }
            // A pawn ends the run of empty squares, so its length is written first: a lone white
            // pawn on the e-file gives "4P3".
            if (empty > 0) {
                text += static_cast<char>('0' + empty);
                empty = 0;
            }
            text += white ? 'P' : 'p';
        }
        // Writes the run that reaches the h-file. A run is at most 8 long, so one digit is enough.
        if (empty > 0) {
            text += static_cast<char>('0' + empty);
        }
        if (row < 7) {
            text += '/';
        }
    }
    text += position.BlacksTurn ? " b " : " w ";
    text += position.EP.Available() ? U::GetLabel(position.EP.GetSquare()) : "-";
    return text;
}

}  // namespace quorvane
