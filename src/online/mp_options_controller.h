#pragma once
// The online match-setup page: connects to the room server, lets the player choose a name, a
// way to find an opponent (random game, a game by name, or a new game), a colour and whether
// a new game is private, then creates or joins a two-player room. Once in a room it only
// logs whether the room is full; no networked game follows.
//
// The controls come from the page design (mp_options_page.ui) and are looked up by path, as
// listed beside the fields below. The service must outlive the page; its notifications arrive
// on the main thread, where the page lives. Connects when first shown (or on Start()).
//
// Beside the colour choice, and shown exactly when it is, stands the clock choice
// ("ClockChoice": "NoClock", "Clock3Plus2", "Clock5Plus3", "Clock10Plus5"); it sets the time
// control of every room the page creates (Create game, and the room of the random flow).

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "platform/frame_loop.h"
#include "platform/multiplayer/disconnect_cause.h"
#include "platform/multiplayer/multiplayer_client.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane {

class ConnectingAnimation;

class MPOptionsController : public QWidget {
    Q_OBJECT

  public:
    enum class Flow { JOIN_RANDOM = 0, JOIN_GAME = 1, CREATE = 2 };

    struct Params {
        Flow flow = Flow::JOIN_RANDOM;
        QString nickName;
        bool isBlack = false;
        QString room;
        bool isPrivate = false;
    };

    static constexpr const char* KEY_COLOR = "c";

    // `seed` feeds the room-name numbers and the colour coin; 0 seeds from the clock.
    MPOptionsController(multiplayer::MultiplayerClient& service, FrameLoop& loop,
                        QWidget* parent = nullptr, std::uint64_t seed = 0);
    ~MPOptionsController() override;

    QString multiplayerVersion = "1";
    [[nodiscard]] const Params& args() const { return args_; }

    void Start();
    void OnToggle(const QString& sender);
    void OnStart();
    void Connect();
    void BeforeConnect();
    void AfterConnect();
    [[nodiscard]] QString GenerateRoomName();
    [[nodiscard]] static QString ErrorString(multiplayer::DisconnectCause cause);

    [[nodiscard]] bool IsStatusAnimating() const;
    // The clock chosen now; none for "No clock".
    [[nodiscard]] std::optional<multiplayer::TimeControl> ChosenClock() const;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void GetComponents();
    void BindControls();
    void BindService();
    void SetModeTogglesInteractive(bool interactive);
    [[nodiscard]] bool FairCoinIsBlack();
    [[nodiscard]] QVariantMap ColorProperties() const;
    void CreateRoom(bool visible, const QString& failureLog);

    void OnConnectedAndReady();
    void OnDisconnected(multiplayer::DisconnectCause cause);
    void OnCreatedRoom();
    void OnCreateRoomFailed(qint64 code, const QString& message);
    void OnJoinedRoom();
    void OnJoinRoomFailed(qint64 code, const QString& message);
    void OnJoinRandomFailed(qint64 code, const QString& message);

    multiplayer::MultiplayerClient& service_;
    FrameLoop& loop_;
    std::mt19937_64 random_;
    Params args_;
    bool started_ = false;

    QLabel* status = nullptr;              // "Status"
    QCheckBox* isPrivate = nullptr;        // "Private"
    QLabel* errorCause = nullptr;          // "ErrorCause"
    QRadioButton* isJoinRandom = nullptr;  // "RoomToggleGroup/Random Game"
    QRadioButton* isJoinGame = nullptr;    // "RoomToggleGroup/Join Game"
    QRadioButton* isCreateGame = nullptr;  // "RoomToggleGroup/Create Game"
    QPushButton* btnStart = nullptr;       // "Start"
    QLabel* btnStartText = nullptr;        // "Start/Text"
    QWidget* colorChoice = nullptr;        // "ColorChoice"
    QWidget* userName = nullptr;           // "UserName"
    QWidget* gameName = nullptr;           // "GameName"
    QRadioButton* isWhite = nullptr;       // "ColorChoice/White"
    QRadioButton* isBlack = nullptr;       // "ColorChoice/Black"
    QRadioButton* isAny = nullptr;         // "ColorChoice/Any"
    QLineEdit* gameNameText = nullptr;     // "GameName/Text"
    QLineEdit* userNameText = nullptr;     // "UserName/Text"
    QWidget* clockChoice = nullptr;        // "ClockChoice"
    std::unique_ptr<ConnectingAnimation> statusAnimation_;
};

}  // namespace quorvane
