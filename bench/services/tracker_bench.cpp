// Costs of analytics on the main thread with the real SQLite event store in a temporary
// folder: one Tracker::Log (its median and 99th percentile, flushes every maxPending events
// included), and storing then flushing 10,000 events.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/main_thread_queue.h"
#include "platform/memory_settings_store.h"
#include "services/tracker.h"

namespace quorvane {
namespace {

// Members are destroyed in reverse order, so the service goes first, while the queue, the settings
// and the folder it was given still exist; the folder is removed last. Keep `service` below them.
struct Store {
    QTemporaryDir dir;
    MemorySettingsStore settings;
    MainThreadQueue queue;
    std::unique_ptr<SqliteAnalyticsService> service;

    Store() {
        SqliteAnalyticsService::Options options;
        options.databasePath = dir.filePath("analytics.sqlite");
        options.dashboardPath = dir.filePath("dashboard.html");
        options.appVersion = "bench";
        // Built in the body because the paths in its options come from `dir`, which must exist by
        // then.
        service = std::make_unique<SqliteAnalyticsService>(options, settings, queue);
    }
};

void BM_TrackerLog(benchmark::State& state) {
    Store store;
    Tracker tracker(*store.service);
    std::vector<double> micros;
    // Room for 1,048,576 samples, far above the 20,000 iterations, so no sample is lengthened by
    // the vector growing and copying itself.
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tracker.LogPageLaunched(Tracker::Page::Title, Tracker::Page::Achievements);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        // With 20,000 sorted samples the median is at index 10,000 and this one at 19,800; size *
        // 99 / 100 stays below size for any non-empty vector.
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }
}
BENCHMARK(BM_TrackerLog)->Iterations(20000);

void BM_StoreAndFlush10000Events(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh store for each iteration, built with the clock paused, so every run starts from
        // an empty folder and counts only logging and flushing.
        auto store = std::make_unique<Store>();
        auto tracker = std::make_unique<Tracker>(*store->service);
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) {
            tracker->OnGameFinished(1, i);
        }
        // Inside the timed part, so that events still pending after the loop are paid for too.
        benchmark::DoNotOptimize(store->service->Flush());
        state.PauseTiming();
        // The tracker was built on the store's service, so it goes before the store.
        tracker.reset();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreAndFlush10000Events)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    // Created before the benchmarks run and alive until they end; no widgets are used here, so the
    // core application is enough.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
