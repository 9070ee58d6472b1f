#pragma once
// The shared services for a test: settings in memory, the real analytics store in a temporary
// folder that lives as long as the services, and either the steady clock or a manual one.
//
//     TestServices services;                       // steady clock
//     TestServices services(TestServices::Manual);  // services.manualClock->Advance(0.5)

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "app/app_services.h"
#include "platform/analytics/sqlite_analytics_service.h"
#include "platform/manual_clock.h"
#include "platform/memory_settings_store.h"
#include "platform/steady_clock.h"

namespace quorvane {

struct TestServices {
    enum ClockKind { Steady, Manual };

    explicit TestServices(ClockKind kind = Steady) : services(MakeParts(kind)) {}

    [[nodiscard]] SqliteAnalyticsService& analytics() {
        return static_cast<SqliteAnalyticsService&>(services.analytics());
    }
    [[nodiscard]] MemorySettingsStore& settings() {
        return static_cast<MemorySettingsStore&>(services.settings());
    }

    QTemporaryDir folder;
    ManualClock* manualClock = nullptr;  // set for a manual clock; owned by the services
    AppServices services;

  private:
    AppServices::Parts MakeParts(ClockKind kind) {
        AppServices::Parts parts;
        parts.settings = std::make_unique<MemorySettingsStore>();
        if (kind == Manual) {
            auto clock = std::make_unique<ManualClock>();
            manualClock = clock.get();
            parts.clock = std::move(clock);
        } else {
            parts.clock = std::make_unique<SteadyClock>();
        }
        const QString path = folder.path();
        parts.dataFolder = path;
        parts.makeAnalytics = [path](SettingsStore& settings, MainThreadQueue& queue) {
            SqliteAnalyticsService::Options options;
            options.databasePath = QDir(path).filePath("analytics.sqlite");
            options.dashboardPath = QDir(path).filePath("dashboard.html");
            options.appVersion = "test";
            return std::make_unique<SqliteAnalyticsService>(std::move(options), settings, queue);
        };
        return parts;
    }
};

}  // namespace quorvane
