// The widgets around the board: the move list, the result panel and the sound cues.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QSlider>

#include "platform/memory_settings_store.h"
#include "play/move_list_view.h"
#include "play/result_panel.h"
#include "play/sound_cues.h"
#include "play/volume_control.h"
#include "play_fixture.h"

namespace quorvane {
namespace {

std::vector<QString> Rows(const MoveListView& list) {
    std::vector<QString> rows;
    for (int i = 0; i < list.count(); ++i) {
        rows.push_back(list.item(i)->text());
    }
    return rows;
}

// One list is reused for all the cases, so the step from three moves back to one also checks that
// surplus rows disappear and that the bold mark returns to the first row.
TEST(MoveListViewTest, NumberedPairsWithTheLastMoveMarked) {
    const std::vector<Move> moves = {
        Move(Sq("e2"), Sq("e4"), false),
        Move(Sq("d7"), Sq("d5"), true),
        Move(Sq("e4"), Sq("d5"), false, MoveType::CAPTURE),
    };
    struct Case {
        std::size_t shown;
        std::vector<QString> rows;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"1. e2-e4"}},
        {2, {"1. e2-e4 d7-d5"}},
        {3, {"1. e2-e4 d7-d5", "2. e4xd5"}},
        {1, {"1. e2-e4"}},  // taken back
    };
    MoveListView list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Shows a prefix of the same moves. Two moves share a row, so three moves give two rows,
        // the second holding White's move alone.
        list.ShowMoves(std::span<const Move>(moves).first(c.shown));
        EXPECT_EQ(Rows(list), c.rows);
        // The cast comes before the subtraction, so an empty list gives 0 - 1 = -1, the row Qt
        // reports when no item is current.
        EXPECT_EQ(list.currentRow(), static_cast<int>(c.rows.size()) - 1);
        for (int i = 0; i < list.count(); ++i) {
            EXPECT_EQ(list.item(i)->font().bold(), i == list.count() - 1);
        }
    }
}

using GameWidgetsTest = PlayTest;

TEST_F(GameWidgetsTest, TheMoveListFollowsTheGameThroughTakeback) {
    MoveListView list;
    (void)game.HistoryChanged.Subscribe(
        [&](Game& g, const HistoryChangedEventArgs&) { list.ShowMoves(g.history()); });
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    TapSquare("e2");
    TapSquare("e4");
    EXPECT_EQ(Rows(list), std::vector<QString>{"1. e2-e4"});
    PlayFramesUntilUsersTurn();
    // The computer's reply completes the first pair and adds no row. The move itself is not fixed
    // here, so the text is checked against PairText and the known beginning.
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), MoveListView::PairText(game.history(), 0));
    EXPECT_TRUE(list.item(0)->text().startsWith("1. e2-e4 "));
    // One takeback after the reply removes both the computer's move and the user's, which leaves
    // no row at all.
    ASSERT_TRUE(game.Takeback());
    EXPECT_TRUE(Rows(list).empty());
    game.NewGameInit(true, Difficulty::DIFFICULTY_EASY);
    EXPECT_TRUE(Rows(list).empty());
}

TEST(ResultPanelTest, SaysHowTheGameWasDecided) {
    using W = Engine::WinMethod;
    struct Case {
        int result;
        W method;
        const char* text;
    };
    // The sentence names a different side depending on the method: the loser for captured pawns
    // and for having no move, the winner for reaching the last rank. A draw comes with no win
    // method.
    for (const Case& c : {
             Case{Engine::RESULT_WHITE_WINS, W::ELIMINATION, "All black pawns captured."},
             Case{Engine::RESULT_BLACK_WINS, W::ELIMINATION, "All white pawns captured."},
             Case{Engine::RESULT_WHITE_WINS, W::LAST_RANK_REACHED,
                  "A white pawn reached the last rank."},
             Case{Engine::RESULT_BLACK_WINS, W::LAST_RANK_REACHED,
                  "A black pawn reached the last rank."},
             Case{Engine::RESULT_WHITE_WINS, W::NO_MOVES, "Black has no move left."},
             Case{Engine::RESULT_BLACK_WINS, W::NO_MOVES, "White has no move left."},
             Case{Engine::RESULT_DRAWN, W::NONE, "Neither side can move."},
         }) {
        EXPECT_EQ(ResultPanel::ResultDetail(c.result, c.method), c.text);
    }
}

TEST(ResultPanelTest, CoversTheBoardOnlyForAFinishedGame) {
    QWidget board;
    board.resize(400, 400);
    board.show();
    ResultPanel panel(board);
    EXPECT_FALSE(panel.isVisible());
    // Built from the flag alone, these arguments carry no finished game to report, so the panel
    // must stay hidden.
    panel.ShowResult(GameFinishedEventArgs(true));
    EXPECT_FALSE(panel.isVisible());
    panel.ShowResult(GameFinishedEventArgs(Engine::RESULT_BLACK_WINS, "You lost!", false,
                                           Difficulty::DIFFICULTY_EASY,
                                           Engine::WinMethod::LAST_RANK_REACHED));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.title(), "You lost!");
    EXPECT_EQ(panel.detail(), "A black pawn reached the last rank.");
    // The panel's geometry equals the board's own rectangle, so it covers the board from corner to
    // corner.
    EXPECT_EQ(panel.geometry(), board.rect());
    // Nothing is called on the panel after this resize; it has to follow the board to 500 by 300
    // by itself.
    board.resize(500, 300);
    EXPECT_EQ(panel.geometry(), board.rect());
}

TEST(SoundCuesTest, PicksTheCueForEachMoveAndResult) {
    using C = SoundCues::Cue;
    EXPECT_EQ(SoundCues::CueForMove(Move(Sq("e2"), Sq("e4"), false)), C::MOVE);
    EXPECT_EQ(SoundCues::CueForMove(Move(Sq("e4"), Sq("d5"), false, MoveType::CAPTURE)),
              C::CAPTURE);
    // En passant is a separate move type but takes a pawn too, so it shares the capture cue.
    EXPECT_EQ(SoundCues::CueForMove(Move(Sq("e5"), Sq("d6"), false, MoveType::ENPASSANT)),
              C::CAPTURE);
    struct Case {
        int result;
        bool userBlack;
        C cue;
    };
    // The cue follows the user's side, not the colour that won: a White win is a WIN for a user
    // playing White and a LOSS for one playing Black.
    for (const Case& c : {Case{Engine::RESULT_WHITE_WINS, false, C::WIN},
                          Case{Engine::RESULT_WHITE_WINS, true, C::LOSS},
                          Case{Engine::RESULT_BLACK_WINS, true, C::WIN},
                          Case{Engine::RESULT_BLACK_WINS, false, C::LOSS},
                          Case{Engine::RESULT_DRAWN, false, C::DRAW}}) {
        const GameFinishedEventArgs e(c.result, "", c.userBlack, Difficulty::DIFFICULTY_EASY,
                                      Engine::WinMethod::NONE);
        EXPECT_EQ(SoundCues::CueForResult(e), c.cue) << c.result << c.userBlack;
    }
}

TEST(SoundCuesTest, VolumeAndMuteArePersistedAndReachThePlayers) {
    // Declared outside the block so that it outlives the first SoundCues; the second one can learn
    // the volume and the mute state only from here.
    MemorySettingsStore settings;
    {
        SoundCues cues(&settings);
        EXPECT_EQ(cues.volume(), SoundCues::kDefaultVolume);
        VolumeControl control(cues);
        // Moving the slider goes through the control to the cues and on to the players, where 40
        // out of 100 becomes 0.4.
        control.volumeSlider().setValue(40);
        EXPECT_EQ(cues.volume(), 40);
        EXPECT_DOUBLE_EQ(cues.player(SoundCues::Cue::WIN).Volume(), 0.4);
        control.muteBox().setChecked(true);
        EXPECT_TRUE(cues.muted());
        // Muting silences the players without losing the chosen level: the later object still
        // reads 40 from the settings.
        EXPECT_DOUBLE_EQ(cues.player(SoundCues::Cue::MOVE).Volume(), 0.0);
        EXPECT_FALSE(control.volumeSlider().isEnabled());
    }
    SoundCues again(&settings);
    EXPECT_EQ(again.volume(), 40);
    EXPECT_TRUE(again.muted());
    // A new control must take its state from the cues it is given, not reset them to its own
    // defaults.
    VolumeControl control(again);
    EXPECT_TRUE(control.muteBox().isChecked());
    EXPECT_EQ(control.volumeSlider().value(), 40);
    // Walks the cue values 0 to 4 and requires a clip for each. The bound is written out, so a
    // further cue would need it raised.
    for (int c = 0; c < 5; ++c) {
        EXPECT_FALSE(again.player(static_cast<SoundCues::Cue>(c)).Clip().isEmpty());
    }
}

TEST_F(GameWidgetsTest, TheGameIsHeardMoveByMove) {
    SoundCues cues;
    cues.Observe(&game);
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    // Starting a game makes no sound; the count begins with the first move.
    EXPECT_EQ(cues.playedCount(), 0);
    TapSquare("e2");
    TapSquare("e4");
    // Selecting e2 is silent and e4 plays the move, so two taps give one cue. The computer's reply
    // is not heard until frames are played.
    EXPECT_EQ(cues.playedCount(), 1);
    EXPECT_EQ(cues.lastCue(), SoundCues::Cue::MOVE);
    PlayFramesUntilUsersTurn();
    EXPECT_EQ(cues.playedCount(), 2);
    ASSERT_TRUE(game.Takeback());
    EXPECT_EQ(cues.playedCount(), 2);  // a takeback is silent
    // Ends the observation. The takeback has given the turn back to the user, so d2-d4 can be
    // played, and the count must stay at 2.
    cues.Observe(nullptr);
    TapSquare("d2");
    TapSquare("d4");
    EXPECT_EQ(cues.playedCount(), 2);
}

}  // namespace
}  // namespace quorvane
