/*
 * Ties a mute box and a volume slider to the sound cues in both directions. User input goes
 * straight to the cues, and their settingsChanged signal brings the widgets back in line through
 * ShowSettings.
 */
#include "play/volume_control.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

#include "play/sound_cues.h"

namespace quorvane {

VolumeControl::VolumeControl(SoundCues& cues, QWidget* parent)
    : QWidget(parent),
      cues_(cues),
      mute_(new QCheckBox(tr("Mute"), this)),
      volume_(new QSlider(Qt::Horizontal, this)) {
    setObjectName("VolumeControl");
    mute_->setObjectName("Mute");
    mute_->setAccessibleName(tr("Mute sounds"));
    volume_->setObjectName("Volume");
    volume_->setAccessibleName(tr("Sound volume"));
    // Must precede ShowSettings: a slider's default range ends at 99 and would clamp a volume of
    // 100.
    volume_->setRange(0, 100);
    volume_->setPageStep(10);
    volume_->setMaximumWidth(140);
    mute_->setStyleSheet("QCheckBox { color: #F3E7D0; }");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mute_);
    layout->addWidget(volume_);
    ShowSettings();
    connect(mute_, &QCheckBox::toggled, this, [this](bool on) { cues_.SetMuted(on); });
    connect(volume_, &QSlider::valueChanged, this, [this](int value) { cues_.SetVolume(value); });
    connect(&cues_, &SoundCues::settingsChanged, this, &VolumeControl::ShowSettings);
}

void VolumeControl::ShowSettings() {
    // Blocked while being filled, so that showing the cues' values does not send them back as user
    // input.
    const QSignalBlocker muteBlocker(mute_);
    const QSignalBlocker volumeBlocker(volume_);
    mute_->setChecked(cues_.muted());
    volume_->setValue(cues_.volume());
    // A muted slider still shows the stored volume but cannot be moved.
    volume_->setEnabled(!cues_.muted());
}

}  // namespace quorvane
