#pragma once
// The online area as the application shows it: the match-setup page (above a "Back" control)
// and, once a room's game starts, the game page in its place, with the page's own connection
// to the room server. The connection lives while the area is shown: leaving it leaves the
// lobby (and any room), coming back reconnects.
//
// Each room gets a fresh OnlineGame fed the room's messages; its end is counted once (the
// online record and the analytics event). "Continue" after the end leaves the room for good
// and shows the lobby ready for the next game; a server that is gone mid-game shows the
// lobby's disconnection look. While a game runs its seat is kept in the ReconnectTicket, so an
// application stopped mid-game gets back to it at the next start (ResumeSavedGame) while the
// server holds the seat.
//
// The frame loop, the clock and the given services must outlive the page. Main thread only.

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "online/online_game.h"
#include "platform/frame_loop.h"

class QStackedLayout;
class QTimer;

namespace quorvane {

namespace multiplayer {
class MultiplayerClient;
}
class Clock;
class MPOptionsController;
class OnlineGamePage;
class OnlineResultRecorder;
class OnlineStats;
class ReconnectTicket;
class SettingsStore;
class Tracker;

class OnlinePage : public QWidget {
    Q_OBJECT

  public:
    struct Services {
        FrameLoop& loop;
        const Clock& clock;
        SettingsStore* settings = nullptr;  // keeps the reconnect ticket; none: no resuming
        OnlineStats* stats = nullptr;       // none: results are not counted
        Tracker* tracker = nullptr;         // none: results are not reported
    };

    // A page on the loop's own time that neither counts results nor resumes games.
    OnlinePage(const QUrl& serverUrl, FrameLoop& loop, QWidget* parent = nullptr);
    OnlinePage(const QUrl& serverUrl, const Services& services, QWidget* parent = nullptr);
    ~OnlinePage() override;

    [[nodiscard]] MPOptionsController& controller() { return *controller_; }
    [[nodiscard]] multiplayer::MultiplayerClient& client() { return *client_; }
    [[nodiscard]] OnlineGamePage& gamePage() { return *gamePage_; }
    // The game of the current room; null outside a room.
    [[nodiscard]] OnlineGame* game() const { return game_; }
    [[nodiscard]] bool IsShowingGame() const;

    // A game of an earlier run whose seat the server may still hold.
    [[nodiscard]] bool HasSavedGame();
    // Goes back to that game's seat; false when there is none (or it could not be asked for).
    bool ResumeSavedGame();

  signals:
    void BackRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    OnlinePage(const QUrl& serverUrl, FrameLoop& loop, std::unique_ptr<Clock> ownClock,
               QWidget* parent);
    void BuildLayout();
    void BindClient();
    void NewGame();
    void DropGame();
    void ShowLobby();
    void OnGameStarted();
    void OnGameFinished();
    void OnContinue();
    void OnRoomMessage(const QString& type, const QVariant& payload);
    void OnTokenChanged(const QString& token);
    void OnLeftRoom();
    void OnDisconnected();
    void SaveTicket();
    void ForgetTicket();

    // How often a running game's ticket is written again: the server keeps a dropped seat for
    // 40 s, and the ticket counts as fresh for that long after it was written.
    static constexpr int kTicketRefreshMs = 10000;

    std::unique_ptr<Clock> ownClock_;  // only for the page without services
    const Clock* clock_;
    SettingsStore* settings_;
    multiplayer::MultiplayerClient* client_;  // child of the page
    MPOptionsController* controller_;         // child of the page
    OnlineGamePage* gamePage_;                // child of the page
    OnlineResultRecorder* recorder_;          // child of the page
    std::unique_ptr<ReconnectTicket> ticket_;
    QPointer<OnlineGame> game_;  // child of the page, one per room
    QWidget* lobby_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QTimer* ticketRefresh_ = nullptr;
    bool shownBefore_ = false;
};

}  // namespace quorvane
