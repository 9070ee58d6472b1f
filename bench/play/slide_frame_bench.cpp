// Frames while a pawn slides, over a self-played game with the page design's look and the
// animation on: each timed iteration is one frame of the main thread (the frame loop's step,
// then Qt's event processing, which paints what changed), taken only while a pawn is sliding.
// And a takeback of a move pair in a game against the computer, painting included.
// Runs on the offscreen platform; build the release preset.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/frame_loop.h"
#include "platform/manual_clock.h"
#include "play/board.h"
#include "play/board_look.h"
#include "play/dispatcher.h"
#include "play/game.h"
#include "play/square.h"
#include "rules/engine.h"

namespace quorvane {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts the paint events a widget receives, to show that each timed frame really paints.
class PaintCounter : public QObject {
  public:
    std::size_t paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

struct Page {
    ManualClock clock;
    FrameLoop loop{clock};
    QWidget page;
    Board* board = new Board(loop, &page);

    explicit Page(int side) {
        page.resize(side, side);
        board->resize(side, side);
        ApplyPageLook(*board);
        page.show();
        board->NewGame(true);
        QCoreApplication::processEvents();
    }
};

// Random self-play through the engine, shown the way the game controller shows moves: the last
// move's mark moves on, and Black's moves (the computer's, with the user as White) flash.
void BM_FrameWhileAPawnSlides(benchmark::State& state) {
    Page view(static_cast<int>(state.range(0)));
    Engine engine;
    std::mt19937 pick(2026);
    std::optional<Move> last;
    std::size_t slidingFrames = 0;
    PaintCounter overlayPaints;
    view.board->findChild<QWidget*>("BoardOverlay")->installEventFilter(&overlayPaints);
    std::size_t paintsBefore = 0;
    std::size_t paintsTimed = 0;
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        if (!view.board->IsSliding()) {
            if (engine.GameOver() != Engine::RESULT_GAME_NOT_OVER) {
                engine.NewGame();
                view.board->NewGame(true);
                last.reset();
            }
            const bool black = engine.GetBoardState().BlacksTurn;
            const std::vector<Move> moves = engine.GetAllMoves(black);
            const Move move = moves[pick() % moves.size()];
            (void)engine.MakeMove(move);
            view.board->HighlightSquaresForMove(last, false, black);
            view.board->MakeMove(move);
            view.board->HighlightSquaresForMove(move, true, black);
            last = move;
            QCoreApplication::processEvents();
        }
        paintsBefore = overlayPaints.paints;
        const auto start = Clock::now();
        view.clock.Advance(1.0 / 60.0);
        view.loop.Step();
        QCoreApplication::processEvents();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        paintsTimed += overlayPaints.paints - paintsBefore;
        ++slidingFrames;
    }
    state.counters["frames"] = static_cast<double>(slidingFrames);
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ms"] = samples[samples.size() / 2] * 1000.0;
        state.counters["p99_ms"] = samples[samples.size() * 99 / 100] * 1000.0;
        state.counters["worst_ms"] = samples.back() * 1000.0;
    }
    state.counters["paints/frame"] = static_cast<double>(paintsTimed) /
                                     static_cast<double>(std::max<std::size_t>(1, slidingFrames));
}
BENCHMARK(BM_FrameWhileAPawnSlides)
    ->Arg(640)
    ->Arg(1280)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The user's move and the computer's reply are taken back; the search is not running then.
void BM_TakebackOfAMovePair(benchmark::State& state) {
    Page view(640);
    Dispatcher dispatcher;
    Game game(*view.board, dispatcher);
    game.SetAISeed(7);
    std::mt19937 pick(9);
    game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
    for (auto _ : state) {
        // Untimed: a user move (a random one of the two first plies' worth) and the reply.
        if (game.history().size() >= 20 || game.gameFinished()) {
            game.NewGameInit(false, Difficulty::DIFFICULTY_EASY);
        }
        const std::vector<Move> moves = game.engine().GetAllMoves(false);
        const Move move = moves[pick() % moves.size()];
        view.board->allSquares().at(move.From)->NotifyClick();
        view.board->allSquares().at(move.To)->NotifyClick();
        while (game.IsAIsTurn() && !game.gameFinished()) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            view.clock.Advance(1.0 / 60.0);
            view.loop.Step();
            game.FrameStep();
        }
        if (game.gameFinished()) {
            state.SetIterationTime(0.0);
            continue;
        }
        // Again a frame for the computer's pawn to land, so that takeback works on a still board.
        view.clock.Advance(0.3);
        view.loop.Step();
        QCoreApplication::processEvents();

        const auto start = Clock::now();
        benchmark::DoNotOptimize(game.Takeback());
        QCoreApplication::processEvents();
        state.SetIterationTime(SecondsSince(start));
        // Play the pair again next time from the same length, so games do not end by takebacks.
    }
}
BENCHMARK(BM_TakebackOfAMovePair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace quorvane
