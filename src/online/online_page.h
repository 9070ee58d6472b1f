#pragma once
// The online match-setup page as the application shows it: the page itself above a "Back"
// control, with the page's own connection to the room server. The connection lives while the
// page is shown: leaving the page leaves the lobby (and any room), coming back reconnects.
// The frame loop must outlive the page. Main thread only.

#include <QUrl>
#include <QWidget>

#include "platform/frame_loop.h"

namespace quorvane {

namespace multiplayer {
class MultiplayerClient;
}
class MPOptionsController;

class OnlinePage : public QWidget {
    Q_OBJECT

  public:
    OnlinePage(const QUrl& serverUrl, FrameLoop& loop, QWidget* parent = nullptr);
    ~OnlinePage() override;

    [[nodiscard]] MPOptionsController& controller() { return *controller_; }
    [[nodiscard]] multiplayer::MultiplayerClient& client() { return *client_; }

  signals:
    void BackRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    multiplayer::MultiplayerClient* client_;  // child of the page
    MPOptionsController* controller_;         // child of the page
    bool shownBefore_ = false;
};

}  // namespace quorvane
