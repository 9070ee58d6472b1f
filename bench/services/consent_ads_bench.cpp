// What the consent and advert services cost the main thread: showing and hiding the banner and
// showing the interstitial through Ads, and the region answer from the locale and the time zone.
//
//     build/release/bench/services/consent_ads_bench

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QVBoxLayout>
#include <chrono>

#include "platform/consent/consent_package.h"
#include "platform/consent/data_protection_region.h"
#include "platform/frame_loop.h"
#include "platform/log.h"
#include "platform/main_thread_queue.h"
#include "platform/manual_clock.h"
#include "platform/memory_settings_store.h"
#include "services/ads.h"

namespace quorvane {
namespace {

// A window with a page, the package and the controller, with both adverts loaded.
struct AdsBench {
    MainThreadQueue queue;
    ManualClock clock;
    FrameLoop loop{clock};
    QWidget window;
    HouseAds package{[this](std::function<void()> a) { queue.Post(std::move(a)); }, &window};
    Ads ads{package, loop, Ads::Config{}};

    AdsBench() {
        loop.DrainEveryFrame(&queue);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel("Quorvane", &window), 1);
        window.resize(420, 760);
        window.show();
        ads.Init(false, true);
        Settle();
    }
    ~AdsBench() { loop.DrainEveryFrame(nullptr); }
    void Settle() {
        do {
            (void)package.WaitUntilIdle(std::chrono::seconds(10));
            clock.Advance(1.0 / 60.0);
            loop.Step();
        } while (queue.HasPending() || !package.WaitUntilIdle(std::chrono::milliseconds(0)));
    }
};

void BM_ShowThenHideBanner(benchmark::State& state) {
    log::SetSink([](log::Level, std::string_view) {});
    AdsBench bench;
    for (auto _ : state) {
        bench.ads.ShowBanner();
        bench.ads.HideBanner();
    }
    log::SetSink({});
}
BENCHMARK(BM_ShowThenHideBanner)->Unit(benchmark::kMicrosecond);

void BM_ShowInterstitial(benchmark::State& state) {
    log::SetSink([](log::Level, std::string_view) {});
    AdsBench bench;
    for (auto _ : state) {
        bench.ads.ShowInterstitial();
        state.PauseTiming();
        bench.ads.interView()->Close();
        bench.Settle();  // the next interstitial, requested on close
        state.ResumeTiming();
    }
    log::SetSink({});
}
BENCHMARK(BM_ShowInterstitial)->Unit(benchmark::kMicrosecond);

void BM_RegionAnswer(benchmark::State& state) {
    qunsetenv(kRegionEnvironmentVariable);
    MemorySettingsStore settings;
    ConsentPackage package(settings);
    // Under the C locale (LANG unset) the time zone is read too; LANG=de_DE stops at the locale.
    for (auto _ : state) {
        benchmark::DoNotOptimize(package.IsDataProtectionApplicable());
    }
    state.SetLabel(("region \"" + package.RegionCode() + "\"").toStdString());
}
BENCHMARK(BM_RegionAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvane
