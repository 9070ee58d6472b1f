#pragma once
// Playing on the real board by taps, as a person would: the user's moves are tapped on the
// squares; the computer's come back through the frame loop.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app_harness.h"
#include "play/board.h"
#include "play/game_element.h"
#include "play/square.h"
#include "support/tap.h"

namespace quorvane {

inline void TapSquare(AppHarness& app, int number) {
    Tap(*app.window->gameElement().board().allSquares().at(number));
}

inline void TapMove(AppHarness& app, const Move& move) {
    TapSquare(app, move.From);
    TapSquare(app, move.To);
}

// A capture when there is one, else the first move; the engine is the user's to read now.
inline Move ChooseUserMove(AppHarness& app) {
    Game& game = app.game();
    const std::vector<Move> moves = game.engine().GetAllMoves(game.player(0)->IsBlack);
    for (const Move& move : moves) {
        if (!move.IsQuietMove()) {
            return move;
        }
    }
    return moves.front();
}

// The computer searches on its own thread; frames are stepped until its move has been applied.
inline void WaitForTheComputer(AppHarness& app) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (app.game().IsAIsTurn() && !app.game().gameFinished()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the computer never answered";
        app.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    app.Frame();
}

inline void PlayOneTurn(AppHarness& app) {
    TapMove(app, ChooseUserMove(app));
    WaitForTheComputer(app);
}

inline void PlayToTheEnd(AppHarness& app) {
    for (int turn = 0; turn < 200 && !app.game().gameFinished(); ++turn) {
        PlayOneTurn(app);
    }
    ASSERT_TRUE(app.game().gameFinished());
}

inline void StartGameFromTheTitle(AppHarness& app, const char* colour, const char* difficulty) {
    Tap(app.Element("TitlePage/NewGame"));
    Tap(FindByName<QAbstractButton>(app.Page("OptionsPage"), colour));
    Tap(FindByName<QAbstractButton>(app.Page("OptionsPage"), difficulty));
    Tap(app.Element("OptionsPage/Start"));
    app.Frame();
}

}  // namespace quorvane
