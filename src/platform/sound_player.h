#pragma once
// Plays one short clip (a WAV file or resource) at a time. Where the machine has no audio
// output the player stays silent: no sound effect is created at all, and the first such
// player of the process logs one warning. Main thread only.

#include <QObject>
#include <QUrl>

class QSoundEffect;

namespace quorvane {

class SoundPlayer : public QObject {
    Q_OBJECT

  public:
    explicit SoundPlayer(QObject* parent = nullptr);

    void SetClip(const QUrl& clip);
    // Plays the clip from its start; does nothing without a clip or without audio.
    void Play();

    // 0 (silent) .. 1 (full), clamped; kept while silent too.
    void SetVolume(double volume);
    [[nodiscard]] double Volume() const { return volume_; }

    [[nodiscard]] const QUrl& Clip() const { return clip_; }
    [[nodiscard]] bool IsSilent() const { return effect_ == nullptr; }

  private:
    QUrl clip_;
    double volume_ = 1.0;
    QSoundEffect* effect_ = nullptr;  // a child of this player; null when silent
};

}  // namespace quorvane
