// The whole window on the offscreen platform: resident memory after a whole game against the
// hard computer, and the time of a page switch through the navigator with the painting of the
// new page included.
//
//   app_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/ads_control.h"
#include "app/app_services.h"
#include "app/legal_control.h"
#include "app/main_window.h"
#include "play/board.h"
#include "play/game.h"
#include "play/game_element.h"
#include "play/square.h"
#include "shell/navigator.h"

namespace quorvane {
namespace {

// VmRSS or VmHWM of this process, in MB.
double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(std::string(field).size() + 1)) / 1024.0;
        }
    }
    return -1;
}

struct App {
    App()
        : services(AppServices::ProductionParts(folder.path())),
          ads(services.ads()),
          window(services, ads,
                 [this] { return std::make_unique<LegalControl>(services.legal()); }) {
        services.settings().SetInt("gdpr_done", 1);
        window.resize(560, 800);
        window.show();
        QApplication::processEvents();
    }
    void Frame() {
        services.frameLoop().Step();
        QApplication::processEvents();
    }
    QTemporaryDir folder;
    AppServices services;
    AdsControl ads;
    MainWindow window;
};

void TapSquare(App& app, int number) {
    app.window.gameElement().board().allSquares().at(number)->NotifyClick();
}

// The user's side plays the first legal move; the computer answers at hard.
void PlayAWholeGame(App& app) {
    app.window.navigator().ShowOptionsPage();
    app.window.navigator().NewGame(false, Difficulty::DIFFICULTY_HARD);
    Game& game = app.window.game();
    while (!game.gameFinished()) {
        if (game.IsAIsTurn()) {
            app.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const Move move = game.engine().GetAllMoves(false).front();
        TapSquare(app, move.From);
        TapSquare(app, move.To);
    }
    app.Frame();
}

void BM_ResidentMemoryAfterAHardGame(benchmark::State& state) {
    for (auto _ : state) {
        App app;
        PlayAWholeGame(app);
        state.counters["rss_MB"] = StatusMegabytes("VmRSS:");
        state.counters["peak_rss_MB"] = StatusMegabytes("VmHWM:");
        state.counters["moves"] = static_cast<double>(app.window.game().movesPlayed());
    }
}
BENCHMARK(BM_ResidentMemoryAfterAHardGame)->Iterations(1)->Unit(benchmark::kMillisecond);

// One page switch per iteration (title to help, then back), with the window painted after it.
void BM_PageSwitch(benchmark::State& state) {
    App app;
    app.Frame();
    Navigator& navigator = app.window.navigator();
    bool onHelp = false;
    for (auto _ : state) {
        if (onHelp) {
            navigator.ShowTitlePageMaybeWithResume();
        } else {
            navigator.ShowHelp();
        }
        onHelp = !onHelp;
        app.window.repaint();
    }
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setOrganizationName("Quorvane");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
