/*
 * Checks where the room server's address comes from: environment variable, then stored setting,
 * then built-in default, with unusable values passed over. The variable belongs to the whole
 * process, so the fixture clears it around each test.
 */
#include "platform/multiplayer/server_address.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/memory_settings_store.h"

namespace quorvane::multiplayer {
namespace {

class ServerAddressTest : public ::testing::Test {
  protected:
    void SetUp() override { qunsetenv(SERVER_URL_ENV); }
    void TearDown() override { qunsetenv(SERVER_URL_ENV); }
    MemorySettingsStore settings;
};

TEST_F(ServerAddressTest, TheEnvironmentWinsOverTheSettingWhichWinsOverTheDefault) {
    EXPECT_EQ(ResolveServerUrl(settings), QUrl("ws://127.0.0.1:2567"));
    settings.SetString(SERVER_URL_KEY, "wss://rooms.example.org:443");
    EXPECT_EQ(ResolveServerUrl(settings), QUrl("wss://rooms.example.org:443"));
    qputenv(SERVER_URL_ENV, "ws://127.0.0.1:3000");
    EXPECT_EQ(ResolveServerUrl(settings), QUrl("ws://127.0.0.1:3000"));
}

TEST_F(ServerAddressTest, UnusableValuesAreIgnoredWithAWarning) {
    log::CaptureSink capture;
    settings.SetString(SERVER_URL_KEY, "ftp://example.org");
    qputenv(SERVER_URL_ENV, "not a url");
    EXPECT_EQ(ResolveServerUrl(settings), QUrl("ws://127.0.0.1:2567"));
    // One warning for each rejected source, the variable and the setting.
    EXPECT_EQ(capture.Count(log::Level::Warning), 2u);
    // In order: no host, a query, no scheme separator, nothing at all, and a port above 65535.
    for (const char* bad : {"ws://", "ws://h:1/?q=1", "http//x", "", "ws://host:99999"}) {
        EXPECT_FALSE(ParseServerUrl(bad).isValid()) << bad;
    }
    EXPECT_TRUE(ParseServerUrl(" http://host:1/path ").isValid());
}

}  // namespace
}  // namespace quorvane::multiplayer
