// Costs of the board view on the offscreen platform: building the grid, turning it for Black,
// repainting everything after a resize (every square renders its SVG again), and repainting one
// square after a tint change (the cached picture is only multiplied).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "platform/frame_loop.h"
#include "platform/manual_clock.h"
#include "play/board.h"
#include "play/square.h"

namespace quorvane {
namespace {

struct Bench {
    ManualClock clock;
    FrameLoop loop{clock};
    Board board{loop};

    Bench() {
        board.resize(640, 640);
        board.show();
        board.NewGame(true);
    }
};

void Paint(QWidget& widget, QImage& target) {
    QPainter painter(&target);
    widget.render(&painter);
}

void BM_BuildGrid(benchmark::State& state) {
    for (auto _ : state) {
        ManualClock clock;
        FrameLoop loop(clock);
        Board board(loop);
        board.NewGame(true);
        benchmark::DoNotOptimize(board.allSquares().size());
    }
}
BENCHMARK(BM_BuildGrid)->Unit(benchmark::kMicrosecond);

void BM_NewGameTurningTheGrid(benchmark::State& state) {
    Bench bench;
    bool white = true;
    for (auto _ : state) {
        white = !white;
        bench.board.NewGame(white);
    }
}
BENCHMARK(BM_NewGameTurningTheGrid)->Unit(benchmark::kMicrosecond);

void BM_PaintAfterResize(benchmark::State& state) {
    Bench bench;
    QImage target(660, 660, QImage::Format_ARGB32_Premultiplied);
    int side = 640;
    for (auto _ : state) {
        side = side == 640 ? 650 : 640;  // a new cell size every time
        bench.board.resize(side, side);
        Paint(bench.board, target);
    }
}
BENCHMARK(BM_PaintAfterResize)->Unit(benchmark::kMillisecond);

void BM_PaintCachedBoard(benchmark::State& state) {
    Bench bench;
    QImage target(640, 640, QImage::Format_ARGB32_Premultiplied);
    Paint(bench.board, target);
    for (auto _ : state) {
        Paint(bench.board, target);
    }
}
BENCHMARK(BM_PaintCachedBoard)->Unit(benchmark::kMillisecond);

void BM_RetintOneSquare(benchmark::State& state) {
    Bench bench;
    Square& square = *bench.board.allSquares().at(36);
    QImage target(square.size(), QImage::Format_ARGB32_Premultiplied);
    bool red = false;
    for (auto _ : state) {
        red = !red;
        square.Highlight(red ? kRed : kGreen);
        Paint(square, target);
    }
}
BENCHMARK(BM_RetintOneSquare)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvane
