// Costs of progress on the main thread: counting a finished game with every save it makes
// (the real SQLite settings store in a temporary folder, the game's achievement data with its
// auto-save), and opening the achievements page with its rows, on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/frame_loop.h"
#include "platform/manual_clock.h"
#include "platform/sqlite_settings_store.h"
#include "progress/achievement_catalog.h"
#include "progress/achievement_manager.h"
#include "progress/achievements_page_controller.h"
#include "progress/stats.h"

namespace quorvane {
namespace {

void BM_StatsOnGameFinished(benchmark::State& state) {
    QTemporaryDir folder;
    SqliteSettingsStore store(QDir(folder.path()).filePath("settings.sqlite"));
    AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
    AchievementManager registry(store, std::move(catalog.definitions), catalog.settings);
    Stats stats(store, registry);
    const int results[] = {Engine::RESULT_WHITE_WINS, Engine::RESULT_BLACK_WINS,
                           Engine::RESULT_DRAWN};
    int game = 0;
    for (auto _ : state) {
        // Progress without unlocks: every game advances three achievements, each one saved.
        if (game % 2 == 0) {
            state.PauseTiming();
            registry.ResetAchievementState();
            state.ResumeTiming();
        }
        stats.OnGameFinished(static_cast<Difficulty>(game % 3), false, results[game % 3],
                             Engine::WinMethod::NO_MOVES);
        ++game;
    }
}
BENCHMARK(BM_StatsOnGameFinished)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenAchievementsPage(benchmark::State& state) {
    QTemporaryDir folder;
    SqliteSettingsStore store(QDir(folder.path()).filePath("settings.sqlite"));
    AchievementCatalog catalog = AchievementCatalog::LoadGameAchievements();
    AchievementManager registry(store, std::move(catalog.definitions), catalog.settings);
    registry.AddAchievementProgress(0, 12);
    registry.Unlock(9);
    ManualClock clock;
    FrameLoop loop(clock);
    AchievementsPageController page(registry, loop);
    page.resize(480, 900);
    const bool render = state.range(0) != 0;
    for (auto _ : state) {
        page.show();  // rebuilds every row
        if (render) {
            benchmark::DoNotOptimize(page.grab());  // lays out and paints the frame
        }
        state.PauseTiming();
        page.hide();
        clock.Advance(1.1);  // lets the visit's celebration end
        loop.Step();
        state.ResumeTiming();
    }
    state.SetLabel(render ? "rows built, laid out and painted" : "rows built");
}
BENCHMARK(BM_OpenAchievementsPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorvane
