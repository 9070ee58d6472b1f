#include "app/app_services.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/analytics/sqlite_analytics_service.h"

namespace quorvane {
namespace {

// The production services on a temporary data folder, started twice as the app would be.
TEST(AppServicesTest, ProductionServicesKeepSettingsAndEventsAcrossARestart) {
    QTemporaryDir folder;
    QString installation;
    {
        AppServices services(AppServices::ProductionParts(folder.path()));
        auto& analytics = static_cast<SqliteAnalyticsService&>(services.analytics());
        installation = analytics.InstallationId();
        services.tracker().OnNewGame(true, Difficulty::DIFFICULTY_HARD);
        services.settings().SetInt("gdpr_done", 1);
        ASSERT_TRUE(services.settings().Save());
        bool delivered = false;
        services.analytics().FetchDataDashboardUrl([&](const QString&) { delivered = true; }, {});
        services.frameLoop().Step();  // the queue drains in every frame
        EXPECT_TRUE(delivered);
        services.tracker().OnResumed();  // pending until the tracker flushes at the end
    }
    EXPECT_TRUE(QFileInfo(folder.filePath("settings.sqlite")).isFile());
    EXPECT_TRUE(QFileInfo(folder.filePath("analytics_dashboard.html")).isFile());

    AppServices services(AppServices::ProductionParts(folder.path()));
    auto& analytics = static_cast<SqliteAnalyticsService&>(services.analytics());
    EXPECT_EQ(analytics.InstallationId(), installation);
    EXPECT_EQ(services.settings().GetInt("gdpr_done", 0), 1);
    const DashboardData data = analytics.ReadDashboardData();
    ASSERT_EQ(data.totalEvents, 2);
    EXPECT_EQ(data.latest[0].name, "GameResumed");
    EXPECT_EQ(data.latest[1].name, "GameStarted");
}

}  // namespace
}  // namespace quorvane
