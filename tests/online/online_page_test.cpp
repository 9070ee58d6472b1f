#include "online/online_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "online/mp_options_controller.h"
#include "platform/multiplayer/multiplayer_client.h"
#include "platform/scene.h"
#include "room_server_process.h"
#include "support/frame_harness.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using testing::RoomServerProcess;
using testing::WaitUntil;

TEST(OnlinePageTest, StaysInTheLobbyOnlyWhileShown) {
    FrameHarness frames;
    RoomServerProcess server;
    ASSERT_TRUE(server.IsRunning()) << server.Output().toStdString();
    OnlinePage page(server.Url(), frames.loop);
    QSignalSpy back(&page, &OnlinePage::BackRequested);
    auto& status = FindByPath<QLabel>(page.controller(), "Status");

    page.show();
    ASSERT_TRUE(WaitUntil([&] { return page.client().IsConnected(); }));
    ASSERT_TRUE(Tap(FindByName<QPushButton>(page, "Back")));
    EXPECT_EQ(back.count(), 1);

    page.hide();
    EXPECT_FALSE(page.client().IsConnected());
    page.show();
    EXPECT_EQ(status.text(), "Connecting ...");
    ASSERT_TRUE(WaitUntil([&] { return status.text() == "Connected"; }));
}

}  // namespace
}  // namespace quorvane
