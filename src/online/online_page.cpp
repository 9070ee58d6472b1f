#include "online/online_page.h"

#include <QHideEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "online/mp_options_controller.h"
#include "online/online_game.h"
#include "online/online_game_page.h"
#include "online/online_result_recorder.h"
#include "online/reconnect_ticket.h"
#include "platform/log.h"
#include "platform/multiplayer/multiplayer_client.h"
#include "platform/steady_clock.h"

namespace quorvane {

using multiplayer::MultiplayerClient;

OnlinePage::OnlinePage(const QUrl& serverUrl, FrameLoop& loop, QWidget* parent)
    : OnlinePage(serverUrl, loop, std::make_unique<SteadyClock>(), parent) {}

// The clock lives on the heap, so the reference taken while delegating stays good.
OnlinePage::OnlinePage(const QUrl& serverUrl, FrameLoop& loop, std::unique_ptr<Clock> ownClock,
                       QWidget* parent)
    : OnlinePage(serverUrl, Services{loop, *ownClock}, parent) {
    ownClock_ = std::move(ownClock);
}

OnlinePage::OnlinePage(const QUrl& serverUrl, const Services& services, QWidget* parent)
    : QWidget(parent),
      clock_(&services.clock),
      settings_(services.settings),
      client_(new MultiplayerClient(serverUrl, this)),
      controller_(new MPOptionsController(*client_, services.loop, this)),
      gamePage_(new OnlineGamePage(services.loop, this)),
      recorder_(new OnlineResultRecorder(services.stats, services.tracker, this)) {
    setObjectName("OnlinePage");
    // Laid over another page, it must hide what lies beneath.
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    // The window's ground; the Start label sits on a light button, so it takes the buttons'
    // dark text rather than the labels' light one.
    setStyleSheet(
        "#OnlinePage { background-color: #1B2A36; }"
        "#OnlinePage QPushButton QLabel { color: #2E2622; font-size: 12pt;"
        " font-weight: bold; }");
    if (settings_ != nullptr) {
        ticket_ = std::make_unique<ReconnectTicket>(*settings_);
    }
    ticketRefresh_ = new QTimer(this);
    ticketRefresh_->setInterval(kTicketRefreshMs);
    connect(ticketRefresh_, &QTimer::timeout, this, &OnlinePage::SaveTicket);
    BuildLayout();
    BindClient();
    connect(gamePage_, &OnlineGamePage::ContinueRequested, this, &OnlinePage::OnContinue);
}

// The pages go before the client they listen to.
OnlinePage::~OnlinePage() {
    delete gamePage_;
    delete game_;
    delete controller_;
}

void OnlinePage::BuildLayout() {
    lobby_ = new QWidget(this);
    lobby_->setObjectName("Lobby");
    auto* back = new QPushButton(tr("Back"), lobby_);
    back->setObjectName("Back");
    // The lobby keeps the margins it always had; the game page reaches the edges.
    auto* lobbyLayout = new QVBoxLayout(lobby_);
    lobbyLayout->addWidget(controller_, 1);
    lobbyLayout->addWidget(back, 0, Qt::AlignHCenter);
    connect(back, &QPushButton::clicked, this, &OnlinePage::BackRequested);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedLayout;
    stack_->addWidget(lobby_);
    stack_->addWidget(gamePage_);
    layout->addLayout(stack_);
    stack_->setCurrentWidget(lobby_);
}

void OnlinePage::BindClient() {
    connect(client_, &MultiplayerClient::JoinedRoom, this, &OnlinePage::NewGame);
    connect(client_, &MultiplayerClient::RoomMessage, this, &OnlinePage::OnRoomMessage);
    connect(client_, &MultiplayerClient::ReconnectionTokenChanged, this,
            &OnlinePage::OnTokenChanged);
    connect(client_, &MultiplayerClient::RoomConnectionLost, gamePage_,
            [this] { gamePage_->SetConnectionLost(true); });
    connect(client_, &MultiplayerClient::RoomReconnected, gamePage_,
            [this] { gamePage_->SetConnectionLost(false); });
    connect(client_, &MultiplayerClient::LeftRoom, this, &OnlinePage::OnLeftRoom);
    connect(client_, &MultiplayerClient::Disconnected, this, &OnlinePage::OnDisconnected);
    connect(client_, &MultiplayerClient::JoinRoomFailed, this, [this] {
        // A seat of an earlier run that the server no longer holds.
        if (!client_->InRoom()) {
            ForgetTicket();
        }
    });
}

bool OnlinePage::IsShowingGame() const {
    return stack_->currentWidget() == gamePage_;
}

void OnlinePage::NewGame() {
    DropGame();
    auto send = [client = client_](const QString& type, const QVariantMap& payload) {
        return client->SendRoomMessage(type, payload);
    };
    game_ = new OnlineGame(std::move(send), *clock_, this);
    connect(game_, &OnlineGame::Started, this, &OnlinePage::OnGameStarted);
    connect(game_, &OnlineGame::Finished, this, &OnlinePage::OnGameFinished);
    recorder_->Observe(*game_);
    gamePage_->Observe(game_);
}

void OnlinePage::DropGame() {
    ticketRefresh_->stop();
    gamePage_->Observe(nullptr);
    delete game_;
}

void OnlinePage::ShowLobby() {
    stack_->setCurrentWidget(lobby_);
}

void OnlinePage::OnRoomMessage(const QString& type, const QVariant& payload) {
    if (!game_) {
        NewGame();
    }
    game_->Receive(type, payload);
}

void OnlinePage::OnGameStarted() {
    stack_->setCurrentWidget(gamePage_);
    if (game_->phase() == OnlineGame::Phase::PLAYING) {
        SaveTicket();
        ticketRefresh_->start();
    }
}

void OnlinePage::OnGameFinished() {
    ForgetTicket();
}

void OnlinePage::OnTokenChanged(const QString&) {
    if (game_ && game_->phase() == OnlineGame::Phase::PLAYING) {
        SaveTicket();
    }
}

void OnlinePage::OnContinue() {
    DropGame();
    ForgetTicket();
    (void)client_->LeaveRoom(false);
    ShowLobby();
    controller_->Connect();
}

// The client gave the seat up (the server is gone, or the seat's time ran out).
void OnlinePage::OnLeftRoom() {
    if (!game_) {
        return;
    }
    const bool over = game_->phase() == OnlineGame::Phase::OVER;
    if (!over) {
        log::Warning("OnlinePage: the room was lost during the game");
        DropGame();
        ShowLobby();
        if (client_->IsConnected()) {
            controller_->AfterConnect();
        }
    }
}

// The controller shows its disconnection look; the game, if any, is gone with the server.
void OnlinePage::OnDisconnected() {
    if (game_ && game_->phase() == OnlineGame::Phase::OVER && IsShowingGame()) {
        return;  // the result stays readable; Continue leads to the failed lobby
    }
    DropGame();
    ShowLobby();
}

void OnlinePage::SaveTicket() {
    const QString token = client_->ReconnectionToken();
    if (ticket_ && !token.isEmpty()) {
        (void)ticket_->Save(client_->ServerUrl(), token);
    }
}

void OnlinePage::ForgetTicket() {
    ticketRefresh_->stop();
    if (ticket_) {
        ticket_->Forget();
    }
}

bool OnlinePage::HasSavedGame() {
    return ticket_ && ticket_->Offer().has_value();
}

bool OnlinePage::ResumeSavedGame() {
    const auto ticket = ticket_ ? ticket_->Offer() : std::nullopt;
    if (!ticket) {
        return false;
    }
    if (ticket->serverUrl != client_->ServerUrl() ||
        !client_->RejoinRoom(ticket->reconnectionToken)) {
        log::Warning("OnlinePage: the saved game cannot be resumed here");
        ForgetTicket();
        return false;
    }
    return true;
}

// Minimising and restoring the window shows and hides the page "spontaneously": that is no
// leaving and coming back, and must not cost a game in play.
void OnlinePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    // The first time the lobby connects by itself, as it starts.
    if (shownBefore_) {
        controller_->Connect();
    }
    shownBefore_ = true;
}

void OnlinePage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        client_->Disconnect();
    }
}

}  // namespace quorvane
