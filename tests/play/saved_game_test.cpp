/*
 * Checks the text form of a saved game in both directions. Writing gives colour, difficulty and
 * the moves as bare square pairs; parsing replays those pairs through the rules, which restores
 * the move types and rejects a text that does not fit. The parser returns either a game or a
 * reason as a string, and the reasons are compared word for word.
 */
#include "play/saved_game.h"

#include <gtest/gtest.h>

#include "rules/bit_board_utils.h"

namespace quorvane {
namespace {

Move At(const char* from, const char* to, bool black, MoveType type = MoveType::QUIET) {
    return Move(BitBoardUtils::GetSquareNumber(from), BitBoardUtils::GetSquareNumber(to), black,
                type);
}

TEST(SavedGameTest, ATextReplaysIntoTheSameGameWithTheMovesOfTheEngine) {
    // A short line that needs both special types: e4 takes d5, then c7c5 passes over c6 and lets
    // the pawn on d5 capture there en passant.
    SavedGame game{
        true,
        Difficulty::DIFFICULTY_HARD,
        {At("e2", "e4", false), At("d7", "d5", true), At("e4", "d5", false, MoveType::CAPTURE),
         At("c7", "c5", true), At("d5", "c6", false, MoveType::ENPASSANT)}};
    const QString text = SavedGameText(game);
    EXPECT_EQ(text, "black=1;difficulty=2;moves=e2e4 d7d5 e4d5 c7c5 d5c6");

    auto parsed = ParseSavedGame(text);
    // The message is evaluated only when the assertion fails, when the variant does hold the
    // string; on success that get would throw.
    ASSERT_TRUE(std::holds_alternative<SavedGame>(parsed))
        << std::get<QString>(parsed).toStdString();
    const SavedGame& back = std::get<SavedGame>(parsed);
    EXPECT_TRUE(back.playBlack);
    EXPECT_EQ(back.difficulty, Difficulty::DIFFICULTY_HARD);
    ASSERT_EQ(back.moves.size(), 5u);
    EXPECT_EQ(back.moves[2].Type, MoveType::CAPTURE);
    EXPECT_EQ(back.moves[4].Type, MoveType::ENPASSANT);  // the type comes from the engine
    EXPECT_TRUE(back.moves[1].IsBlack);

    // An empty move list is a valid game not yet begun, whereas a text lacking the moves field is
    // refused below.
    auto empty = ParseSavedGame("black=0;difficulty=0;moves=");
    ASSERT_TRUE(std::holds_alternative<SavedGame>(empty));
    EXPECT_TRUE(std::get<SavedGame>(empty).moves.empty());
}

struct BadText {
    const char* text;
    const char* reason;
};

TEST(SavedGameTest, ATextThatDoesNotReplaySaysWhy) {
    // Moves are counted from 1 over both colours, so in e2e4 e7e5 e4e5 the blocked pawn is move 3.
    // The last text has exactly ten moves and nothing after them: a finished game is refused even
    // when every move in it was legal.
    const BadText cases[] = {
        {"", "it is not a saved game"},
        {"garbage", "it is not a saved game"},
        {"black=0;difficulty=1", "it is not a saved game"},
        {"black=2;difficulty=1;moves=", "the colour \"2\" is neither 0 nor 1"},
        {"black=0;difficulty=3;moves=", "the difficulty \"3\" is not 0, 1 or 2"},
        {"black=0;difficulty=x;moves=", "the difficulty \"x\" is not 0, 1 or 2"},
        {"black=0;difficulty=1;moves=e7e5", "move 1 \"e7e5\" is not legal there"},
        {"black=0;difficulty=1;moves=e2e4 e7e5 e4e5", "move 3 \"e4e5\" is not legal there"},
        {"black=0;difficulty=1;moves=e2e9", "move 1 \"e2e9\" is not legal there"},
        {"black=0;difficulty=1;moves=e2e4x", "move 1 \"e2e4x\" is not legal there"},
        // Black's a-pawn walks in while White shuffles: the game ends with move 10.
        {"black=0;difficulty=1;moves=h2h3 a7a5 h3h4 a5a4 g2g3 a4a3 g3g4 a3b2 f2f3 b2b1",
         "the game was already over after move 10"},
    };
    for (const BadText& c : cases) {
        auto parsed = ParseSavedGame(c.text);
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << c.text;
        EXPECT_EQ(std::get<QString>(parsed).toStdString(), c.reason) << c.text;
    }
}

}  // namespace
}  // namespace quorvane
