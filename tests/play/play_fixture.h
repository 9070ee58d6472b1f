#pragma once
// A shown game page in miniature for tests of what a player does: a 560×560 board with the page
// design's look (animations on) and a game controller, both on a manual-clock frame loop whose
// frames also run the controller's per-frame step. The computer is seeded.

#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <thread>
#include <vector>

#include "play/board.h"
#include "play/board_look.h"
#include "play/dispatcher.h"
#include "play/game.h"
#include "play/square.h"
#include "rules/bit_board_utils.h"
#include "support/frame_harness.h"
#include "support/tap.h"

namespace quorvane {

inline int Sq(const char* label) {
    return BitBoardUtils::GetSquareNumber(label);
}

class PlayTest : public ::testing::Test {
  protected:
    PlayTest() : board(new Board(frames.loop, &page)), game(*board, dispatcher) {
        page.resize(560, 560);
        board->resize(560, 560);
        ApplyPageLook(*board);
        page.show();
        game.SetAISeed(99);
        (void)frames.loop.AddFrameStep(page, [this] { game.FrameStep(); });
        (void)game.TurnChanged.Subscribe(
            [this](Game&, const TurnChangeEventArgs& e) { turns.push_back(e); });
        (void)game.GameFinished.Subscribe(
            [this](Game&, const GameFinishedEventArgs& e) { finishes.push_back(e); });
    }

    [[nodiscard]] Square& At(int number) const { return *board->allSquares().at(number); }
    [[nodiscard]] Square& At(const char* label) const { return At(Sq(label)); }
    void TapSquare(const char* label) { Tap(At(label)); }
    void TapSquare(int number) { Tap(At(number)); }

    // Until the computer's search has announced its move (queued, not yet applied).
    void WaitForComputerMove() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (dispatcher.PendingCount() == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the computer never answered";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Frames until the computer has moved and every pawn has landed.
    void PlayFramesUntilUsersTurn() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((game.IsAIsTurn() && !game.gameFinished()) || board->IsSliding()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the computer never answered";
            frames.Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    // Only while the computer is not searching: its search makes moves on that engine.
    void ExpectBoardMatchesEngine() {
        const BoardState& position = game.engine().GetBoardState();
        for (int n = 0; n < 64; ++n) {
            const Bitboard mask = BitBoardUtils::GetMask(n);
            const bool white = (position.WhitePawns & mask) != 0;
            const bool black = (position.BlackPawns & mask) != 0;
            ASSERT_EQ(At(n).hasPawn(), white || black) << "square " << n;
            if (white || black) {
                ASSERT_EQ(At(n).pawnColorBlack(), black) << "square " << n;
            }
        }
    }

    FrameHarness frames;
    QWidget page;
    Board* board;
    Dispatcher dispatcher;
    Game game;
    std::vector<TurnChangeEventArgs> turns;
    std::vector<GameFinishedEventArgs> finishes;
};

}  // namespace quorvane
