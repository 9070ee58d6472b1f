/*
 * Drives the page as a small state machine whose states are sets of shown, hidden and enabled
 * controls: connecting, connected, waiting in a created room, and disconnected. Requests to the
 * service only start things; its signals move the page on, through the handlers bound in the
 * constructor. OnStart copies the player's choices into args_, and the room-making code and later
 * handlers read them from there, so args_ must be filled before CreateRoom is called. The text on
 * the start button is part of the state, since OnStart reads it to tell aborting from starting.
 */
#include "online/mp_options_controller.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>

#include "online/connecting_animation.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "ui_mp_options_page.h"

namespace quorvane {
namespace {

using multiplayer::DisconnectCause;
using multiplayer::RoomOptions;

// The design tool cannot store names with spaces, nor the same name twice on one page; such
// widgets carry their name in the property "sceneName".
void ApplySceneNames(QWidget& root) {
    // Has to run before GetComponents, whose path lookups rely on these final names. Widgets
    // without the property keep the name from the design.
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        const QVariant name = widget->property("sceneName");
        if (name.isValid()) {
            widget->setObjectName(name.toString());
        }
    }
}

// Used only when the constructor is given seed 0; mixing two clocks makes the seed depend on more
// than the time of day.
std::uint64_t ClockSeed() {
    return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
           std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Codes go into the log as signed 16-bit numbers.
QString CodeText(qint64 code) {
    // Values outside the 16-bit range wrap round: 65535 is logged as -1, while 32760 stays as it
    // is.
    return QString::number(static_cast<std::int16_t>(code));
}

void LogInfo(const QString& text) {
    log::Info(text.toStdString());
}

void LogError(const QString& text) {
    log::Error(text.toStdString());
}

// One row of the clock choice: toggle is the widget's name below clockChoice, and the two numbers
// become the room's time control when it is checked.
struct ClockOption {
    const char* toggle;
    int minutes;
    int incrementSeconds;
};

// "No clock" is the fourth toggle, the one none of these name.
constexpr ClockOption kClockOptions[] = {
    {"Clock3Plus2", 3, 2},
    {"Clock5Plus3", 5, 3},
    {"Clock10Plus5", 10, 5},
};

}  // namespace

MPOptionsController::MPOptionsController(multiplayer::MultiplayerClient& service, FrameLoop& loop,
                                         QWidget* parent, std::uint64_t seed)
    : QWidget(parent), service_(service), loop_(loop), random_(seed != 0 ? seed : ClockSeed()) {
    // The design object holds only pointers and may go at the end of the constructor; the widgets
    // themselves belong to the page. The steps below depend on their order: create, rename, look
    // up, then connect.
    Ui::MPOptionsPage design;
    design.setupUi(this);
    ApplySceneNames(*this);
    setObjectName("MPOptionsPage");
    GetComponents();
    BindControls();
    BindService();
}

// Defined here because the header only forward-declares ConnectingAnimation, and unique_ptr needs
// the full type to delete it. Members go before the child widgets do, so the animation is gone
// before its label.
MPOptionsController::~MPOptionsController() = default;

void MPOptionsController::GetComponents() {
    // Fills a field only while it is still null; the widget type to look for is deduced from the
    // field.
    auto find = [this]<class T>(T*& field, const char* path) {
        if (field == nullptr) {
            field = &FindByPath<T>(*this, path);
        }
    };
    find(status, "Status");
    find(isPrivate, "Private");
    find(errorCause, "ErrorCause");
    find(isJoinRandom, "RoomToggleGroup/Random Game");
    find(isJoinGame, "RoomToggleGroup/Join Game");
    find(isCreateGame, "RoomToggleGroup/Create Game");
    find(btnStart, "Start");
    find(btnStartText, "Start/Text");
    find(colorChoice, "ColorChoice");
    find(userName, "UserName");
    find(gameName, "GameName");
    find(isWhite, "ColorChoice/White");
    find(isBlack, "ColorChoice/Black");
    find(isAny, "ColorChoice/Any");
    find(gameNameText, "GameName/Text");
    find(userNameText, "UserName/Text");
    find(clockChoice, "ClockChoice");
    // The text is a widget of its own inside the button, so without this it could take the clicks
    // meant for the button.
    btnStartText->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The clock choice follows the colour choice wherever the page shows or hides that.
    clockChoice->setHidden(colorChoice->isHidden());
    // The filter sees only later changes, which is why the clock choice was matched once by hand
    // just above.
    colorChoice->installEventFilter(this);
    statusAnimation_ = std::make_unique<ConnectingAnimation>(*status, loop_);
}

void MPOptionsController::BindControls() {
    // Only the toggle being switched on reports: the one switched off in the same step would
    // otherwise undo the look it asks for.
    auto bind = [this](QRadioButton* toggle, const QString& sender) {
        connect(toggle, &QRadioButton::toggled, this, [this, sender](bool on) {
            if (on) {
                OnToggle(sender);
            }
        });
    };
    // These strings must equal the ones OnToggle compares with; an unknown one would change
    // nothing on the page.
    bind(isJoinRandom, "JoinRandom");
    bind(isJoinGame, "JoinGame");
    bind(isCreateGame, "CreateGame");
    connect(btnStart, &QPushButton::clicked, this, &MPOptionsController::OnStart);
}

void MPOptionsController::BindService() {
    using Client = multiplayer::MultiplayerClient;
    // With this as the receiver, Qt drops the connections when the page is destroyed, so a service
    // that lives longer never calls into a dead page.
    connect(&service_, &Client::ConnectedAndReady, this, &MPOptionsController::OnConnectedAndReady);
    connect(&service_, &Client::Disconnected, this, &MPOptionsController::OnDisconnected);
    connect(&service_, &Client::CreatedRoom, this, &MPOptionsController::OnCreatedRoom);
    connect(&service_, &Client::CreateRoomFailed, this, &MPOptionsController::OnCreateRoomFailed);
    connect(&service_, &Client::JoinedRoom, this, &MPOptionsController::OnJoinedRoom);
    connect(&service_, &Client::JoinRoomFailed, this, &MPOptionsController::OnJoinRoomFailed);
    connect(&service_, &Client::JoinRandomFailed, this, &MPOptionsController::OnJoinRandomFailed);
}

void MPOptionsController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Start();
}

void MPOptionsController::Start() {
    // A page can be shown many times, but only the first showing connects; later attempts go
    // through OnStart.
    if (started_) {
        return;
    }
    started_ = true;
    Connect();
}

bool MPOptionsController::eventFilter(QObject* watched, QEvent* event) {
    // These events report a change of the widget's own hidden flag even while the page itself is
    // not on screen, and isHidden reads that same flag. The event is passed on to the base class,
    // not swallowed.
    if (watched == colorChoice &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        clockChoice->setHidden(colorChoice->isHidden());
    }
    return QWidget::eventFilter(watched, event);
}

// Reads the toggles afresh on each call, so the answer is the choice at that moment. With none of
// the three checked, the result is empty and the room gets no clock.
std::optional<multiplayer::TimeControl> MPOptionsController::ChosenClock() const {
    for (const ClockOption& option : kClockOptions) {
        if (FindByPath<QRadioButton>(*clockChoice, option.toggle).isChecked()) {
            return multiplayer::TimeControl{option.minutes, option.incrementSeconds};
        }
    }
    return std::nullopt;
}

bool MPOptionsController::IsStatusAnimating() const {
    return statusAnimation_->IsRunning();
}

void MPOptionsController::Connect() {
    if (service_.IsConnected()) {
        AfterConnect();
        return;
    }
    // The waiting look is set before the request, so that it cannot overwrite what a notification
    // shows afterwards.
    BeforeConnect();
    (void)service_.ConnectUsingSettings();
    service_.SetGameVersion(multiplayerVersion);
}

void MPOptionsController::SetModeTogglesInteractive(bool interactive) {
    isJoinRandom->setEnabled(interactive);
    isJoinGame->setEnabled(interactive);
    isCreateGame->setEnabled(interactive);
}

void MPOptionsController::BeforeConnect() {
    isPrivate->hide();
    // Hiding this also hides the clock choice, through the event filter; the same holds wherever
    // the colour choice is shown or hidden.
    colorChoice->hide();
    gameName->hide();
    errorCause->hide();
    userName->hide();
    status->show();
    status->setText("Connecting ...");
    statusAnimation_->Start();
    SetModeTogglesInteractive(false);
    btnStart->hide();
    // Despite its name this label carries ordinary notices too, here the request to wait.
    errorCause->show();
    errorCause->setText("Connection in progress with server, please wait ...");
}

void MPOptionsController::AfterConnect() {
    statusAnimation_->Stop();
    status->setText("Connected");
    SetModeTogglesInteractive(true);
    // Checking a toggle that is already checked emits nothing, so after an abort or a reconnect
    // OnToggle might not run. The direct call makes sure the controls hidden earlier come back.
    isJoinRandom->setChecked(true);
    OnToggle("JoinRandom");
    btnStartText->setText("Start");
    btnStart->show();
    errorCause->hide();
    userName->show();
}

// A colour is asked for only where the player may decide it: joining by name hides it and asks for
// the room instead. Privacy matters only for a new game.
void MPOptionsController::OnToggle(const QString& sender) {
    if (sender == "JoinRandom") {
        isPrivate->hide();
        colorChoice->show();
        gameName->hide();
    } else if (sender == "JoinGame") {
        isPrivate->hide();
        colorChoice->hide();
        gameName->show();
    } else if (sender == "CreateGame") {
        isPrivate->show();
        colorChoice->show();
        gameName->hide();
    }
}

bool MPOptionsController::FairCoinIsBlack() {
    // Each call advances random_, which the room numbers share, so a fixed seed repeats its
    // results only for the same order of calls.
    return std::uniform_int_distribution<int>(0, 1)(random_) == 0;
}

// Appends a number from 0 to 9999 without padding, so "Rook" may become "Rook42". Nothing here
// checks that the name is free.
QString MPOptionsController::GenerateRoomName() {
    return userNameText->text() +
           QString::number(std::uniform_int_distribution<int>(0, 9999)(random_));
}

// The value is the local player's own colour, true for black, so in a room it tells which colour
// its creator has taken.
QVariantMap MPOptionsController::ColorProperties() const {
    return QVariantMap{{KEY_COLOR, args_.isBlack}};
}

// Takes the name and colour from args_, which the caller must have settled first. A false result
// is only logged; otherwise the outcome arrives later in OnCreatedRoom or OnCreateRoomFailed.
void MPOptionsController::CreateRoom(bool visible, const QString& failureLog) {
    RoomOptions options;
    options.isVisible = visible;
    options.customRoomProperties = ColorProperties();
    options.customRoomPropertiesForLobby = {KEY_COLOR};
    options.clock = ChosenClock();
    service_.SetLocalPlayerProperties(ColorProperties());
    if (!service_.CreateRoom(args_.room, options)) {
        LogError(failureLog);
    }
}

void MPOptionsController::OnStart() {
    // Tested before the button's text, so that after a lost connection a press reconnects,
    // whatever the button says.
    if (!service_.IsConnected()) {
        Connect();
        return;
    }
    // OnCreatedRoom writes this word and AfterConnect replaces it with "Start". Rewording or
    // translating it in one place would break the abort.
    if (btnStartText->text() == "Abort") {
        (void)service_.LeaveRoom(true);
        AfterConnect();
        return;
    }
    const QString nick = userNameText->text();
    // Only the test ignores surrounding spaces; the name is sent as typed. A blank name leaves the
    // page as it was.
    if (nick.trimmed().isEmpty()) {
        LogError("Invalid user name " + nick);
        return;
    }
    args_.nickName = nick;
    service_.SetNickName(nick);
    if (isJoinRandom->isChecked()) {
        args_.flow = Flow::JOIN_RANDOM;
        QVariantMap expected;
        if (!isAny->isChecked()) {
            // The filter asks for a creator of the opposite colour. A player wanting white has
            // isBlack false and so looks for rooms whose colour property is true, made by black.
            // With "Any" checked the filter stays empty and args_.isBlack is left alone.
            args_.isBlack = !isWhite->isChecked();
            expected.insert(KEY_COLOR, !args_.isBlack);
        }
        if (!service_.JoinRandomRoom(expected, RoomOptions::SERVER_MAX_PLAYERS)) {
            LogError("JoinRandomRoom failed");
        }
    } else if (isJoinGame->isChecked()) {
        args_.flow = Flow::JOIN_GAME;
        args_.room = gameNameText->text();
        if (!service_.JoinRoom(args_.room)) {
            LogError("JoinRoom failed");
        }
    } else {
        args_.flow = Flow::CREATE;
        args_.isPrivate = isPrivate->isChecked();
        args_.room = GenerateRoomName();
        // Settled before CreateRoom, which publishes it: "Any" tosses the coin, otherwise
        // everything but white means black.
        args_.isBlack = isAny->isChecked() ? FairCoinIsBlack() : !isWhite->isChecked();
        CreateRoom(!args_.isPrivate, "CreateRoom failed");
    }
}

void MPOptionsController::OnConnectedAndReady() {
    AfterConnect();
}

void MPOptionsController::OnCreatedRoom() {
    LogInfo("OnCreatedRoom " + args_.room);
    // While waiting, every choice is locked or hidden and the button offers only to abort, which
    // leaves the room and restores the page through AfterConnect.
    SetModeTogglesInteractive(false);
    isPrivate->hide();
    gameName->hide();
    colorChoice->hide();
    errorCause->show();
    errorCause->setText("Game created with name " + args_.room + ". Waiting for others to join.");
    userName->hide();
    btnStartText->setText("Abort");
    btnStart->show();
}

void MPOptionsController::OnJoinedRoom() {
    // The counts are compared only when the service really is in a room.
    const bool full = service_.InRoom() && service_.PlayerCount() == service_.MaxPlayers();
    LogInfo("Room " + args_.room + (full ? "is full, time to start game" : "is not yet full"));
}

void MPOptionsController::OnJoinRandomFailed(qint64 code, const QString& message) {
    LogError("OnJoinRoomFailed: " + CodeText(code) + ", " + message);
    // The fallback room belongs to the random flow alone; if the player's last start was of
    // another kind, the failure is just logged.
    if (args_.flow != Flow::JOIN_RANDOM) {
        return;
    }
    LogInfo("No rooms found, creating one");
    args_.room = GenerateRoomName();
    // OnStart picked no colour for "Any", so the coin decides it now; a definite colour stays as
    // OnStart stored it.
    if (isAny->isChecked()) {
        args_.isBlack = FairCoinIsBlack();
    }
    CreateRoom(false, "CreateRoom failed");
}

// No control changes here, so the player can correct the name and press the button again.
void MPOptionsController::OnJoinRoomFailed(qint64 code, const QString& message) {
    LogError("OnJoinRoomFailed: " + CodeText(code) + ", " + message);
}

void MPOptionsController::OnCreateRoomFailed(qint64 code, const QString& message) {
    LogError("OnCreateRoomFailed: " + CodeText(code) + ", " + message);
}

void MPOptionsController::OnDisconnected(DisconnectCause cause) {
    // The modes stay locked until AfterConnect, so the button, now "Retry", is the way on: OnStart
    // finds no connection and calls Connect again.
    SetModeTogglesInteractive(false);
    isPrivate->hide();
    gameName->hide();
    colorChoice->hide();
    statusAnimation_->Stop();
    status->setText("Connection Failed");
    errorCause->show();
    errorCause->setText(ErrorString(cause));
    userName->hide();
    btnStartText->setText("Retry");
    btnStart->show();
}

// Full servers get a message of their own, as the player can only wait; every other cause shares
// one text that ends with the cause's name for support.
QString MPOptionsController::ErrorString(DisconnectCause cause) {
    if (cause == DisconnectCause::MAX_CCU_REACHED) {
        return "We apologize, but all servers are full! Please try again later.";
    }
    return "Could not connect to multiplayer server. Ensure that you are connected to the "
           "internet and press retry. If you're still unable to connect, share the following "
           "error message with support:\n\nCode: " +
           multiplayer::DisconnectCauseName(cause);
}

}  // namespace quorvane
