#include "platform/sound_player.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

#include "platform/log.h"

namespace quorvane {
namespace {

// The machines the suite runs on have no sound card; with one, this path is not reachable.
TEST(SoundPlayerTest, WithoutAudioOutputPlayersAreSilentAndWarnOnceForTheProcess) {
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        GTEST_SKIP() << "this machine has an audio output";
    }
    log::CaptureSink capture;
    SoundPlayer first;
    SoundPlayer second;
    for (SoundPlayer* player : {&first, &second}) {
        player->SetClip(QUrl("qrc:/sounds/achievement.wav"));
        player->Play();
        EXPECT_TRUE(player->IsSilent());
        EXPECT_EQ(player->findChild<QSoundEffect*>(), nullptr);
        EXPECT_EQ(player->Clip(), QUrl("qrc:/sounds/achievement.wav"));
    }
    EXPECT_EQ(capture.Count(log::Level::Warning), 1u);
    EXPECT_TRUE(capture.Contains(log::Level::Warning, "No audio output found; sounds are off"));
}

}  // namespace
}  // namespace quorvane
