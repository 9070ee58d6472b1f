#pragma once
// The sound settings on a page: a mute box and a volume slider, both kept in step with the
// sound cues they control. Main thread only.

#include <QWidget>

class QCheckBox;
class QSlider;

namespace quorvane {

class SoundCues;

class VolumeControl : public QWidget {
    Q_OBJECT

  public:
    // The cues must outlive the control.
    explicit VolumeControl(SoundCues& cues, QWidget* parent = nullptr);

    [[nodiscard]] QCheckBox& muteBox() const { return *mute_; }
    [[nodiscard]] QSlider& volumeSlider() const { return *volume_; }

  private:
    void ShowSettings();

    SoundCues& cues_;
    QCheckBox* mute_;
    QSlider* volume_;
};

}  // namespace quorvane
