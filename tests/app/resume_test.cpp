// An unfinished game survives a restart: the title page offers Resume, resuming replays the
// moves, and when the computer is to move it starts thinking. A stored game that does not
// replay is dropped with one warning.

#include <gtest/gtest.h>

#include "app_harness.h"
#include "platform/log.h"
#include "play/resume_store.h"
#include "play_helpers.h"

namespace quorvane {
namespace {

using Strings = std::vector<std::string>;

// The game's own record: the engine's stack is the search's to change while the computer thinks.
std::vector<std::pair<int, int>> MovesOf(AppHarness& app) {
    std::vector<std::pair<int, int>> moves;
    for (const Move& move : app.game().history()) {
        moves.emplace_back(move.From, move.To);
    }
    return moves;
}

// Per square: ' ' empty, 'w' or 'b'; as the board shows it and as the rules engine holds it.
std::string PawnsShown(AppHarness& app) {
    std::string squares;
    for (const auto& [number, square] : app.window->gameElement().board().allSquares()) {
        squares += !square->hasPawn() ? ' ' : square->pawnColorBlack() ? 'b' : 'w';
    }
    return squares;
}

std::string PawnsInTheEngine(AppHarness& app) {
    const BoardState& position = app.game().engine().GetBoardState();
    std::string squares;
    for (int number = 0; number < 64; ++number) {
        const Bitboard bit = Bitboard{1} << (63 - number);
        squares += (position.WhitePawns & bit) != 0   ? 'w'
                   : (position.BlackPawns & bit) != 0 ? 'b'
                                                      : ' ';
    }
    return squares;
}

void FinishStartUp(AppHarness& app) {
    app.Frame();
    app.Frame();
}

TEST(ResumeTest, AGameLeftForTheTitlePageResumesAfterARestart) {
    AppHarness app;
    FinishStartUp(app);
    StartGameFromTheTitle(app, "White", "Medium");
    PlayOneTurn(app);
    PlayOneTurn(app);
    const auto played = MovesOf(app);
    ASSERT_EQ(played.size(), 4u);
    Tap(app.Element("GameBoardPage/Menu"));

    app.Restart();
    FinishStartUp(app);
    EXPECT_TRUE(app.Element("TitlePage/Resume").isVisible());
    Tap(app.Element("TitlePage/Resume"));
    app.Frame();
    EXPECT_EQ(app.ShownPages(), (Strings{"GameBoardPage"}));
    EXPECT_EQ(MovesOf(app), played);
    EXPECT_FALSE(app.game().IsAIsTurn());
    EXPECT_EQ(app.Text("GameBoardPage/UpColor"), "AI (Black)");
    EXPECT_EQ(app.Text("GameBoardPage/DownStatus"), "White's turn");
    EXPECT_EQ(PawnsShown(app), PawnsInTheEngine(app));
    EXPECT_EQ(app.Events().back(), "GameResumed {}");
    PlayOneTurn(app);  // the resumed game goes on
    EXPECT_EQ(MovesOf(app).size(), 6u);
}

TEST(ResumeTest, AKilledGameWithTheComputerToMoveStartsItThinkingOnResume) {
    AppHarness app;
    FinishStartUp(app);
    StartGameFromTheTitle(app, "Black", "Easy");
    WaitForTheComputer(app);
    TapMove(app, ChooseUserMove(app));  // the computer is to move when the run ends
    ASSERT_TRUE(app.game().IsAIsTurn());

    app.Restart();
    FinishStartUp(app);
    Tap(app.Element("TitlePage/Resume"));
    // The computer searches on the engine now: only the main thread's own record may be read.
    EXPECT_EQ(app.game().history().size(), 2u);
    EXPECT_TRUE(app.game().IsAIsTurn());
    EXPECT_TRUE(app.Element<QWidget>("GameBoardPage/UpStatus").isVisible());
    EXPECT_EQ(app.Text("GameBoardPage/DownColor"), "You (Black)");
    WaitForTheComputer(app);
    EXPECT_EQ(MovesOf(app).size(), 3u);
}

TEST(ResumeTest, AStoredGameThatDoesNotReplayIsDroppedWithOneWarning) {
    AppHarness app;
    app.settings().SetString(ResumeStore::KEY_RESUME_GAME,
                             "black=0;difficulty=1;moves=e2e4 e7e5 e4e5");
    ASSERT_TRUE(app.settings().Save());
    log::CaptureSink log;
    app.Restart();
    FinishStartUp(app);
    EXPECT_EQ(log.Count(log::Level::Warning), 1u);
    EXPECT_TRUE(log.Contains(log::Level::Warning,
                             "The unfinished game of the last run cannot be resumed and is "
                             "dropped: move 3 \"e4e5\" is not legal there"));
    EXPECT_FALSE(app.Element("TitlePage/Resume").isVisible());
    EXPECT_FALSE(app.settings().HasKey(ResumeStore::KEY_RESUME_GAME));
    EXPECT_EQ(app.ShownPages(), (Strings{"TitlePage"}));
}

}  // namespace
}  // namespace quorvane
