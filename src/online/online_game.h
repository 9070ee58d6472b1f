#pragma once
// One game against a person over the room server, as this client sees it. The server referees;
// this object keeps what it announced (the seats, the moves replayed on our own rules engine,
// the clocks, a standing draw offer, the result) and sends the player's requests.
//
// It is fed the room's messages through Receive() (from MultiplayerClient::RoomMessage) and
// sends through the given function, so it knows nothing of sockets. A move the player asks for
// is checked locally first (turn, legality) and only then sent; the board follows when the
// server announces it, never before. A message that does not fit (malformed, out of order) is
// logged and changes nothing. The clock must outlive the object. Main thread only.

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "online/online_messages.h"
#include "rules/engine.h"
#include "rules/move.h"

namespace quorvane {

class Clock;

class OnlineGame : public QObject {
    Q_OBJECT

  public:
    using Side = online::Colour;
    enum class Phase { WAITING, PLAYING, OVER };
    using Reason = online::Reason;
    using Result = online::Result;

    // Sends one room message; false when it could not be sent.
    using Sender = std::function<bool(const QString& type, const QVariantMap& payload)>;

    OnlineGame(Sender send, const Clock& clock, QObject* parent = nullptr);
    ~OnlineGame() override;

    // One message of the room ("start", "moved", "draw_offered", "presence", "over",
    // "refused"); other types are ignored.
    void Receive(const QString& type, const QVariant& payload);

    // False (nothing sent) unless playing, the player's turn and the move legal here.
    bool RequestMove(const Move& move);
    // False unless playing.
    bool Resign();
    bool OfferDraw();
    // False unless the opponent's offer stands.
    bool AcceptDraw();

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] Side you() const { return you_; }
    [[nodiscard]] Side turn() const;
    // False too between a move that ends the game and the server's "over" that follows.
    [[nodiscard]] bool IsYourTurn() const { return InPlay() && turn() == you_; }
    [[nodiscard]] const QString& whiteNick() const { return whiteNick_; }
    [[nodiscard]] const QString& blackNick() const { return blackNick_; }
    [[nodiscard]] const QString& NickOf(Side side) const {
        return side == Side::WHITE ? whiteNick_ : blackNick_;
    }
    [[nodiscard]] static Side Opponent(Side side) {
        return side == Side::WHITE ? Side::BLACK : Side::WHITE;
    }
    [[nodiscard]] const std::vector<Move>& moves() const { return moves_; }
    // The position after the announced moves; read-only for views.
    [[nodiscard]] const Engine& engine() const { return engine_; }
    // The player's legal moves from a square (empty unless it is the player's turn).
    [[nodiscard]] std::vector<Move> MovesFrom(int square) const;

    [[nodiscard]] bool HasClock() const { return hasClock_; }
    // Milliseconds left, counted down from the server's last word for the side whose clock
    // runs; never below 0.
    [[nodiscard]] qint64 RemainingMs(Side side) const;
    [[nodiscard]] std::optional<Side> drawOfferBy() const { return drawOfferBy_; }
    [[nodiscard]] bool OpponentConnected() const { return opponentConnected_; }

    [[nodiscard]] Result result() const { return result_; }
    [[nodiscard]] Reason reason() const { return reason_; }
    // The player's view of the result: 1 won, -1 lost, 0 drawn (only when over).
    [[nodiscard]] int OutcomeForYou() const;

    [[nodiscard]] static QString SideName(Side side);  // "White", "Black"
    // "e2e4" for a move from e2 to e4.
    [[nodiscard]] static QString MoveText(const Move& move);

  signals:
    // After "start": everything above is fresh (also after a reconnection).
    void Started();
    void MoveMade(const quorvane::Move& move);
    void ClockUpdated();
    void DrawOfferChanged();
    void OpponentPresenceChanged(bool connected);
    void Refused(const QString& reason);
    void Finished();

  private:
    // Playing, and the board has not ended the game.
    [[nodiscard]] bool InPlay() const;
    void Begin(const online::StartMessage& start);
    void ApplyMoved(const online::MovedMessage& moved);
    void ApplyOver(const online::OverMessage& over);
    void ApplyPresence(const online::PresenceMessage& presence);
    void ReadClock(const std::optional<online::ClockReading>& clock);
    [[nodiscard]] bool SameGame(const online::StartMessage& start) const;
    bool Send(const QString& type, const QVariantMap& payload = {});

    Sender send_;
    const Clock& clock_;
    Engine engine_;
    Phase phase_ = Phase::WAITING;
    Side you_ = Side::WHITE;
    QString whiteNick_;
    QString blackNick_;
    std::vector<Move> moves_;
    bool hasClock_ = false;
    qint64 whiteMs_ = 0;
    qint64 blackMs_ = 0;
    qint64 incrementMs_ = 0;
    std::optional<Side> running_;
    double clockReadAt_ = 0;
    std::optional<Side> drawOfferBy_;
    bool opponentConnected_ = true;
    Result result_ = Result::NONE;
    Reason reason_ = Reason::NONE;
    // A move was sent and neither announced nor refused yet: nothing more is sent meanwhile.
    bool moveInFlight_ = false;
};

}  // namespace quorvane
