#pragma once
// What the game page offers around the board beyond its captions: the page design's look of the
// board, the move list ("MoveList"), the takeback control ("Takeback", also Ctrl+Z), the
// computer's difficulty beside its caption ("Difficulty"), the sound cues with their volume
// control (in "Sound"), and the result panel over the board, into which the page's "Continue"
// control is placed. It observes the game and calls only its public operations; the page
// controller keeps what it owns (captions, status lines, Menu and Continue visibility).
//
// Owned by the page through Qt. The game dies with `gameOwner` (the page's "Game" element),
// which may go first; the settings store must outlive the tools. The page's elements named
// above must exist (SceneLookupError otherwise). Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/event.h"

class QAbstractButton;
class QLabel;
class QWidget;

namespace quorvane {

class Board;
class Game;
class MoveListView;
class ResultPanel;
class SettingsStore;
class SoundCues;
struct GameFinishedEventArgs;
struct TurnChangeEventArgs;

class GamePageTools : public QObject {
    Q_OBJECT

  public:
    GamePageTools(QWidget& page, QObject& gameOwner, Board& board, Game& game,
                  SettingsStore* settings);
    ~GamePageTools() override;

    [[nodiscard]] ResultPanel& resultPanel() const { return *panel_; }
    [[nodiscard]] SoundCues& soundCues() const { return *cues_; }
    // "your move", "computer thinking", "you won", "you lost", "draw"; empty before a game.
    [[nodiscard]] const QString& stateText() const { return stateText_; }

  signals:
    void stateTextChanged(const QString& text);

  private:
    void OnTurnChanged(const TurnChangeEventArgs& e);
    void OnGameFinished(const GameFinishedEventArgs& e);
    void OnHistoryChanged();
    void TakeBack();
    void SetStateText(const QString& text);

    QWidget& page_;
    QPointer<QObject> gameOwner_;
    Board& board_;
    Game& game_;
    MoveListView* moveList_;
    QAbstractButton* takeback_;
    QLabel* difficulty_;
    SoundCues* cues_;
    ResultPanel* panel_;
    QString stateText_;
    SubscriptionId turnChanged_ = 0;
    SubscriptionId gameFinished_ = 0;
    SubscriptionId historyChanged_ = 0;
};

}  // namespace quorvane
