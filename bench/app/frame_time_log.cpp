// Frame-time log over self-played games: the user's seat picks random legal moves by tapping,
// the computer answers at hard, and every frame of the main thread's loop is timed. Prints the
// median, 99th percentile and worst frame step, split into frames during which the computer was
// searching and frames that applied its move, and, apart from the step, the Qt event processing
// (painting included) that follows each frame.
//
//   frame_time_log [GAMES]      (default 10; runs on the offscreen platform)

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/frame_loop.h"
#include "platform/steady_clock.h"
#include "play/board.h"
#include "play/game.h"
#include "play/square.h"

namespace {

using Millis = std::chrono::duration<double, std::milli>;

void Report(const char* what, std::vector<double> samples) {
    if (samples.empty()) {
        std::printf("%-28s no frames\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
    };
    std::printf("%-28s frames %6zu  median %.3f ms  p99 %.3f ms  worst %.3f ms\n", what,
                samples.size(), at(0.5), at(0.99), samples.back());
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    quorvane::SteadyClock clock;
    quorvane::FrameLoop loop(clock);
    QWidget page;
    auto* board = new quorvane::Board(loop, &page);
    page.resize(640, 640);
    board->resize(640, 640);
    page.show();
    quorvane::Game game(*board);
    (void)loop.AddFrameStep(page, [&] { game.FrameStep(); });

    std::mt19937 pick(2026);
    std::vector<double> searching;
    std::vector<double> applying;
    std::vector<double> events;
    int plies = 0;
    for (int g = 0; g < games; ++g) {
        const bool userBlack = g % 2 == 1;
        game.NewGameInit(userBlack, quorvane::Difficulty::DIFFICULTY_HARD);
        while (!game.gameFinished()) {
            if (game.IsAIsTurn()) {
                const int before = game.movesPlayed();
                const auto start = std::chrono::steady_clock::now();
                loop.Step();
                const double ms = Millis(std::chrono::steady_clock::now() - start).count();
                const bool applied = game.movesPlayed() != before;
                (applied ? applying : searching).push_back(ms);
                plies += applied;
                const auto eventsStart = std::chrono::steady_clock::now();
                QCoreApplication::processEvents();
                events.push_back(Millis(std::chrono::steady_clock::now() - eventsStart).count());
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                continue;
            }
            const auto moves = game.engine().GetAllMoves(userBlack);
            const quorvane::Move chosen = moves[pick() % moves.size()];
            board->allSquares().at(chosen.From)->NotifyClick();
            board->allSquares().at(chosen.To)->NotifyClick();
            ++plies;
        }
    }
    std::printf("games %d, plies %d, computer at hard\n", games, plies);
    Report("while the computer searches", searching);
    Report("applying the computer's move", applying);
    Report("Qt events and painting", events);
    return 0;
}
