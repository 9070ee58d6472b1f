/*
 * Wraps a sound effect that exists only if an audio output was found at construction; the setters
 * keep their values either way, and each use of the effect checks for null first.
 */
#include "platform/sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <algorithm>
#include <atomic>

#include "platform/log.h"

namespace quorvane {
namespace {

bool HasAudioOutput() {
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        return true;
    }
    static std::atomic_bool warned{false};
    // The exchange returns the old value, so exactly one caller sees false and logs, even when
    // several get here at once.
    if (!warned.exchange(true)) {
        log::Warning("No audio output found; sounds are off");
    }
    return false;
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {
    // QSoundEffect is not even created without an output: some audio back ends misbehave then.
    if (HasAudioOutput()) {
        effect_ = new QSoundEffect(this);
    }
}

void SoundPlayer::SetClip(const QUrl& clip) {
    clip_ = clip;
    if (effect_ != nullptr) {
        effect_->setSource(clip);
    }
}

void SoundPlayer::SetVolume(double volume) {
    // Volume() reports the clamped value: 1.7 is kept as 1.0.
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (effect_ != nullptr) {
        effect_->setVolume(static_cast<float>(volume_));
    }
}

void SoundPlayer::Play() {
    if (effect_ != nullptr && !clip_.isEmpty()) {
        effect_->play();
    }
}

}  // namespace quorvane
