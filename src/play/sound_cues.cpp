/*
 * Plays a sound for moves and results of the observed game, with one player per cue loaded at
 * construction. Observe subscribes to the game's events; the handlers choose a cue with CueForMove
 * or CueForResult and pass it to Play. Volume and mute are kept apart and combined only in
 * ApplyVolume, so unmuting brings the former volume back. Changes to either are saved when there
 * is a settings store.
 */
#include "play/sound_cues.h"

#include <QUrl>
#include <algorithm>

#include "platform/settings_store.h"
#include "play/game.h"

namespace quorvane {
namespace {

// Players are loaded in this order and looked up by the cue's number, so the order must match the
// values of Cue.
constexpr std::array<const char*, 5> kClips = {
    "qrc:/sounds/move.wav", "qrc:/sounds/capture.wav", "qrc:/sounds/win.wav",
    "qrc:/sounds/loss.wav", "qrc:/sounds/draw.wav",
};
const QString kVolumeKey = QStringLiteral("sound_volume");
const QString kMutedKey = QStringLiteral("sound_muted");

std::size_t Index(SoundCues::Cue cue) {
    return static_cast<std::size_t>(cue);
}

}  // namespace

SoundCues::SoundCues(SettingsStore* settings, QObject* parent)
    : QObject(parent), settings_(settings) {
    for (std::size_t i = 0; i < players_.size(); ++i) {
        players_[i] = new SoundPlayer(this);
        players_[i]->SetClip(QUrl(QString::fromLatin1(kClips[i])));
    }
    if (settings_ != nullptr) {
        volume_ = std::clamp(settings_->GetInt(kVolumeKey, kDefaultVolume), 0, 100);
        muted_ = settings_->GetInt(kMutedKey, 0) != 0;
    }
    ApplyVolume();
}

SoundCues::~SoundCues() {
    // Unsubscribes the handlers, which capture this. An observed game must therefore still exist
    // here, or have been released with Observe(nullptr) before.
    Observe(nullptr);
}

void SoundCues::Observe(Game* game) {
    if (game_ != nullptr) {
        game_->HistoryChanged.Unsubscribe(historySubscription_);
        game_->GameFinished.Unsubscribe(finishSubscription_);
    }
    game_ = game;
    if (game_ == nullptr) {
        return;
    }
    historySubscription_ =
        game_->HistoryChanged.Subscribe([this](Game&, const HistoryChangedEventArgs& e) {
            // Takebacks and new games carry no played move and stay silent.
            if (e.played) {
                Play(CueForMove(*e.played));
            }
        });
    finishSubscription_ =
        game_->GameFinished.Subscribe([this](Game&, const GameFinishedEventArgs& e) {
            if (!e.isPostGameInteraction) {
                Play(CueForResult(e));
            }
        });
}

SoundCues::Cue SoundCues::CueForMove(const Move& move) {
    return move.IsQuietMove() ? Cue::MOVE : Cue::CAPTURE;
}

SoundCues::Cue SoundCues::CueForResult(const GameFinishedEventArgs& e) {
    if (e.result != Engine::RESULT_WHITE_WINS && e.result != Engine::RESULT_BLACK_WINS) {
        return Cue::DRAW;
    }
    const bool blackWon = e.result == Engine::RESULT_BLACK_WINS;
    // True when the winner's colour is the user's: a white user and a white win compare false ==
    // false, which gives WIN.
    return blackWon == e.userWasBlack ? Cue::WIN : Cue::LOSS;
}

void SoundCues::Play(Cue cue) {
    // Recorded even when muted or at volume 0, so lastCue_ and playedCount_ tell which cues were
    // due, not which were heard.
    lastCue_ = cue;
    ++playedCount_;
    if (!muted_ && volume_ > 0) {
        players_[Index(cue)]->Play();
    }
}

const SoundPlayer& SoundCues::player(Cue cue) const {
    return *players_[Index(cue)];
}

void SoundCues::SetVolume(int percent) {
    // Clamped before the comparison: asking for 130 at volume 100 changes nothing and saves
    // nothing.
    percent = std::clamp(percent, 0, 100);
    if (percent == volume_) {
        return;
    }
    volume_ = percent;
    ApplyVolume();
    SaveSettings();
}

void SoundCues::SetMuted(bool muted) {
    if (muted == muted_) {
        return;
    }
    muted_ = muted;
    ApplyVolume();
    SaveSettings();
}

void SoundCues::ApplyVolume() {
    // Maps percent to 0..1, so 40 becomes 0.4; muting sends 0 and leaves volume_ alone.
    const double level = muted_ ? 0.0 : volume_ / 100.0;
    for (SoundPlayer* player : players_) {
        player->SetVolume(level);
    }
}

void SoundCues::SaveSettings() {
    if (settings_ != nullptr) {
        settings_->SetInt(kVolumeKey, volume_);
        settings_->SetInt(kMutedKey, muted_ ? 1 : 0);
        (void)settings_->Save();
    }
    // Emitted without a settings store too, so listeners still learn of the change.
    emit settingsChanged();
}

}  // namespace quorvane
