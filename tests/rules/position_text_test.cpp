/*
 * Checks the text form of a position in both directions: ParsePosition turning text into a
 * BoardState, FormatPosition writing it back, and the error raised for text that cannot be
 * accepted. The tests go from the start position through reading the fields to round trips. A
 * table of malformed texts then pins down the cause named in the messages.
 */
#include "rules/position_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace quorvane {
namespace {

using U = BitBoardUtils;

TEST(PositionTextTest, StartParsesToTheDefaultPosition) {
    const BoardState start = ParsePosition(kStartPosition);
    EXPECT_EQ(start.WhitePawns, U::SecondRank);
    EXPECT_EQ(start.BlackPawns, U::SeventhRank);
    EXPECT_FALSE(start.BlacksTurn);
    EXPECT_FALSE(start.EP.Available());
    EXPECT_EQ(start.Hash, BoardState().Hash);
    EXPECT_EQ(FormatPosition(BoardState()), kStartPosition);
}

TEST(PositionTextTest, ReadsPawnsSideAndEnPassant) {
    // Black has just played d7-d5, so the en-passant square is d6, the one passed over, not the
    // pawn's own d5.
    const BoardState s = ParsePosition("8/8/8/3pP3/8/8/8/8 w d6");
    EXPECT_EQ(s.WhitePawns, Squares({"e5"}));
    EXPECT_EQ(s.BlackPawns, Squares({"d5"}));
    EXPECT_EQ(s.WhiteCount, 1);
    EXPECT_TRUE(s.EP.Available(Sq("d6")));
    // Leading blanks, repeated spaces, a tab and a trailing newline are accepted around the
    // fields.
    const BoardState b = ParsePosition("  8/8/8/8/2pP4/8/8/8\tb   d3 \n");
    EXPECT_TRUE(b.BlacksTurn);
    EXPECT_TRUE(b.EP.Available(Sq("d3")));
}

// Works only for text in the form FormatPosition writes: an empty rank given as 44 parses but
// would come back as 8. Parsing does not ask whether the game can go on, so a board without pawns
// belongs here too.
TEST(PositionTextTest, FormatThenParseRoundTrips) {
    for (const char* text :
         {"8/pppppppp/8/8/8/8/PPPPPPPP/8 w -", "8/8/8/3pP3/8/8/8/8 w d6",
          "8/1p3p2/pP1p1P2/P2P4/2p1p2p/2P1P2P/6P1/8 b -", "8/8/8/8/8/8/8/8 w -",
          "8/pp3ppp/8/8/2pPp3/8/PP3PPP/8 b d3", "8/PPPPPPPP/8/8/8/8/pppppppp/8 w -"}) {
        EXPECT_EQ(FormatPosition(ParsePosition(text)), text);
    }
}

TEST(PositionTextTest, RefusesMalformedTextSayingWhy) {
    struct Case {
        const char* text;
        const char* reason;  // a part of the message
    };
    // The last rows ask whether a double push could have led to the en-passant square: for "w d6",
    // d5 must hold the black pawn, and both d6 and the starting square d7 must be empty.
    const Case cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"8/8/8/8/8/8/8 w -", "7 ranks"},
        {"8/8/8/8/8/8/8/8/8 w -", "9 ranks"},
        {"8/pppppppp/8/8/8/8/PPPPPPP/8 w -", "rank 2 has 7 squares"},
        {"8/ppppppppp/8/8/8/8/PPPPPPPP/8 w -", "rank 7 has more than 8"},
        {"8/pppppppp/8/44/8/8/PPPPPPPP/8 w -", ""},  // 4+4 = 8 is fine: checked below
        {"8/pppppppp/8/54/8/8/PPPPPPPP/8 w -", "rank 5 has more than 8"},
        {"8/pppppppp/8/8/8/8/PPPPPPPK/8 w -", "unknown character 'K' in rank 2"},
        {"8/pppppppp/8/8/0/8/PPPPPPPP/8 w -", "unknown character '0'"},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/7P w -", "h1"},
        {"p7/pppppppp/8/8/8/8/PPPPPPPP/8 w -", "a8"},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8", "side to move"},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8 x -", "'x'"},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8 W -", "'W'"},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8 w", "en-passant field"},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8 w e9", "'e9'"},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8 w - junk", "'junk'"},
        {"8/pppppppp/8/8/8/8/PPPPPPPP/8 w - 0 1", "'0'"},
        {"8/8/8/3pP3/8/8/8/8 w d5", "not on rank 3 or 6"},
        {"8/8/8/3pP3/8/8/8/8 b d6", "needs White to move"},
        {"8/8/8/8/3Pp3/8/8/8 w d3", "needs Black to move"},
        {"8/8/8/4P3/8/8/8/8 w d6", "black pawn on d5"},
        {"8/8/8/8/3p4/8/8/8 b d3", "white pawn on d4"},
        {"8/3p4/8/3pP3/8/8/8/8 w d6", "must be empty"},
        {"8/8/3p4/3pP3/8/8/8/8 w d6", "must be empty"},
        {"8/8/8/8/3P4/8/3P4/8 b d3", "must be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A row with no reason is one that must parse.
        if (std::string(c.reason).empty()) {
            EXPECT_NO_THROW((void)ParsePosition(c.text));
            continue;
        }
        try {
            (void)ParsePosition(c.text);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test by itself.
            ADD_FAILURE() << "accepted";
        } catch (const PositionTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(PositionTextTest, ErrorIsAnInvalidArgument) {
    // EXPECT_THROW also accepts derived types, so this keeps the error catchable by its standard
    // base.
    EXPECT_THROW((void)ParsePosition("nonsense"), std::invalid_argument);
}

}  // namespace
}  // namespace quorvane
