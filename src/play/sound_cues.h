#pragma once
// The game's sounds: a knock for a move, a double knock for a capture, and a short tune for a
// win, a loss or a draw, all our own WAVs from the resources. It listens to a game controller
// and plays the cue that fits. Volume (0..100) and mute persist in the settings store under
// "sound_volume" and "sound_muted" when a store is given. Where there is no audio output it
// stays silent (the sound player logs the one warning). Main thread only.

#include <QObject>
#include <array>

#include "platform/event.h"
#include "platform/sound_player.h"

namespace quorvane {

class Game;
class SettingsStore;
struct GameFinishedEventArgs;
class Move;

class SoundCues : public QObject {
    Q_OBJECT

  public:
    enum class Cue { MOVE = 0, CAPTURE = 1, WIN = 2, LOSS = 3, DRAW = 4 };
    static constexpr int kDefaultVolume = 70;

    // The store, if any, must outlive the cues; settings are read from it here.
    explicit SoundCues(SettingsStore* settings = nullptr, QObject* parent = nullptr);
    ~SoundCues() override;
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    // Plays the cues of this game from now on (one game at a time); it must outlive the cues or
    // be detached with Observe(nullptr).
    void Observe(Game* game);
    // Drops the observed game without unsubscribing, for a game already destroyed.
    void ForgetGame() { game_ = nullptr; }

    void SetVolume(int percent);
    void SetMuted(bool muted);
    [[nodiscard]] int volume() const { return volume_; }
    [[nodiscard]] bool muted() const { return muted_; }

    void Play(Cue cue);
    [[nodiscard]] static Cue CueForMove(const Move& move);
    // Win, loss or draw from the user's side.
    [[nodiscard]] static Cue CueForResult(const GameFinishedEventArgs& e);

    // What played last (for tests: the players are silent without an audio device).
    [[nodiscard]] int playedCount() const { return playedCount_; }
    [[nodiscard]] Cue lastCue() const { return lastCue_; }
    [[nodiscard]] const SoundPlayer& player(Cue cue) const;

  signals:
    void settingsChanged();

  private:
    void ApplyVolume();
    void SaveSettings();

    SettingsStore* settings_;
    std::array<SoundPlayer*, 5> players_{};
    int volume_ = kDefaultVolume;
    bool muted_ = false;
    Game* game_ = nullptr;
    SubscriptionId historySubscription_ = 0;
    SubscriptionId finishSubscription_ = 0;
    int playedCount_ = 0;
    Cue lastCue_ = Cue::MOVE;
};

}  // namespace quorvane
