/*
 * Draws one OnlineGame and passes the player's taps on to it. A start rebuilds everything, a move
 * is added to the board as it stands, and the end opens the result panel; between messages the
 * frame step keeps the clocks ticking. A board move takes two taps: the first picks a pawn and
 * stores its targets, the second sends the request, and the board changes when the game's MoveMade
 * comes back. The page itself holds just what the game does not know: the selection, the marked
 * last move, a refusal text, the connection flag and an armed Resign.
 */
#include "online/online_game_page.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "online/online_result_panel.h"
#include "online/online_result_text.h"
#include "platform/frame_loop.h"
#include "platform/scene.h"
#include "play/board.h"
#include "play/board_look.h"
#include "play/move_list_view.h"
#include "play/square.h"
#include "ui_online_game_page.h"

namespace quorvane {
namespace {

using Side = OnlineGame::Side;
using Phase = OnlineGame::Phase;

// One limit for two effects, so they switch together: ClockText shows tenths below it and
// ShowClocks marks the time as low. Exactly 20000 is still neither.
constexpr qint64 kTenthsBelowMs = 20000;

QString Caption(const OnlineGame& game, Side side) {
    return QObject::tr("%1 (%2)").arg(game.NickOf(side), OnlineGame::SideName(side));
}

// A style property that the page's style sheet reads; the widget is repolished only on change.
void SetStyleFlag(QWidget& widget, const char* name, bool on) {
    // A property never set reads as false, so clearing it the first time costs nothing.
    if (widget.property(name).toBool() == on) {
        return;
    }
    // Qt does not reapply property selectors when a property changes; unpolish and polish make the
    // style sheet look again.
    widget.setProperty(name, on);
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
}

// Clocks on paper like the move list; the running one in the board's gold, low time in red.
constexpr const char* kPageStyle =
    "#OnlineGamePage { background-color: #1B2A36; }"
    "#OnlineGamePage QLabel { color: #F3E7D0; }"
    "QLabel#OpponentCaption, QLabel#YourCaption { color: #FBE7A8; font-size: 17pt;"
    " font-weight: bold; }"
    "QLabel#OpponentClock, QLabel#YourClock {"
    " background: #F6EEDC; color: #2E2622; border: 2px solid #A8744C; border-radius: 8px;"
    " padding: 2px 10px; font-family: 'DejaVu Sans Mono'; font-size: 16pt; font-weight: bold; }"
    "QLabel#OpponentClock[running=\"true\"], QLabel#YourClock[running=\"true\"] {"
    " background: #F2D77E; border-color: #E3B353; }"
    "QLabel#OpponentClock[low=\"true\"], QLabel#YourClock[low=\"true\"] { color: #B3261E; }"
    "QLabel#Status { font-size: 12pt; }"
    "QPushButton#OfferDraw[accept=\"true\"] { background-color: #E3B353; }";

// The board is square: a holder taller than wide would only push the captions away from it.
class SquareHolder : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast relies on the filter being installed on widgets only, as the page does with the
        // board's holder.
        auto* holder = static_cast<QWidget*>(watched);
        // A new maximum height can itself cause a resize; comparing first lets that settle instead
        // of setting the same value again.
        if (event->type() == QEvent::Resize && holder->maximumHeight() != holder->width()) {
            holder->setMaximumHeight(holder->width());
        }
        // The event is only observed; the holder still handles it.
        return false;
    }
};

}  // namespace

OnlineGamePage::OnlineGamePage(FrameLoop& loop, QWidget* parent) : QWidget(parent), loop_(loop) {
    // A local is enough: setupUi makes the widgets children of the page, and they are then looked
    // up by name.
    Ui::OnlineGamePage design;
    design.setupUi(this);
    // The selectors in kPageStyle match on this name.
    setObjectName("OnlineGamePage");
    // Without this attribute a QWidget subclass does not paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kPageStyle);
    opponentCaption_ = &FindByName<QLabel>(*this, "OpponentCaption");
    opponentClock_ = &FindByName<QLabel>(*this, "OpponentClock");
    yourCaption_ = &FindByName<QLabel>(*this, "YourCaption");
    yourClock_ = &FindByName<QLabel>(*this, "YourClock");
    status_ = &FindByName<QLabel>(*this, "Status");
    moveList_ = &FindByName<MoveListView>(*this, "MoveList");
    resign_ = &FindByName<QPushButton>(*this, "Resign");
    offerDraw_ = &FindByName<QPushButton>(*this, "OfferDraw");
    QWidget& holder = FindByName(*this, "BoardHolder");
    board_ = new Board(loop_, &holder);
    board_->setObjectName("Board");
    auto* holderLayout = new QVBoxLayout(&holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(board_);
    // The holder owns the filter, so both go together.
    holder.installEventFilter(new SquareHolder(&holder));
    // What the square board leaves over goes below the controls.
    static_cast<QBoxLayout*>(layout())->addStretch(0);
    ApplyPageLook(*board_);
    panel_ = new OnlineResultPanel(*board_);
    status_->setAccessibleName(tr("Game status"));

    boardTaps_ = board_->OnSquareClicked.Subscribe(
        [this](Board&, const BoardEventArgs& e) { OnSquareClicked(e); });
    connect(resign_, &QPushButton::clicked, this, &OnlineGamePage::OnResignTapped);
    connect(offerDraw_, &QPushButton::clicked, this, &OnlineGamePage::OnDrawTapped);
    connect(&panel_->continueButton(), &QPushButton::clicked, this,
            &OnlineGamePage::ContinueRequested);
    loop_.AddFrameStep(*this, [this] { FrameStep(); });
    // Brings the page to its waiting look. It comes last because it touches the widgets, the board
    // and the panel made above.
    Observe(nullptr);
}

OnlineGamePage::~OnlineGamePage() {
    // The callback captures this page. The board is a descendant of the page, destroyed after this
    // body has run, so the pointer is still good here.
    board_->OnSquareClicked.Unsubscribe(boardTaps_);
}

void OnlineGamePage::Observe(OnlineGame* game) {
    // Without this an earlier game that is still alive would go on drawing into the page.
    for (const QMetaObject::Connection& connection : gameConnections_) {
        disconnect(connection);
    }
    gameConnections_.clear();
    game_ = game;
    BindGame();
    OnStarted();
    // A game that is already over will not emit Finished again, so its result is shown here, after
    // OnStarted, which hides the panel.
    if (game_ && game_->phase() == Phase::OVER) {
        OnFinished();
    }
}

void OnlineGamePage::BindGame() {
    if (!game_) {
        return;
    }
    // A draw offer or a presence change affects just the buttons and the status line, so the board
    // is left alone.
    const auto refresh = [this] {
        ShowControls();
        ShowStatus();
    };
    gameConnections_ = {
        connect(game_, &OnlineGame::Started, this, &OnlineGamePage::OnStarted),
        connect(game_, &OnlineGame::MoveMade, this, &OnlineGamePage::OnMoveMade),
        connect(game_, &OnlineGame::ClockUpdated, this, &OnlineGamePage::ShowClocks),
        connect(game_, &OnlineGame::DrawOfferChanged, this, refresh),
        connect(game_, &OnlineGame::OpponentPresenceChanged, this, refresh),
        connect(game_, &OnlineGame::Refused, this, &OnlineGamePage::OnRefused),
        connect(game_, &OnlineGame::Finished, this, &OnlineGamePage::OnFinished),
    };
}

// Also after a reconnection: everything is drawn afresh from what the game holds.
void OnlineGamePage::OnStarted() {
    // What belonged to the earlier view goes first. A start also shows that the connection is
    // back, hence the cleared flag.
    refusal_.clear();
    connectionLost_ = false;
    DisarmResign();
    panel_->hide();
    RebuildBoard();
    moveList_->ShowMoves(game_ ? game_->moves() : std::vector<Move>{});
    ShowCaptions();
    ShowClocks();
    ShowControls();
    ShowStatus();
}

void OnlineGamePage::RebuildBoard() {
    // Done while the old position and lastMove_ still belong together, because clearing a
    // selection marks the last move again.
    ClearSelection();
    board_->StopPulses();
    if (board_->IsSliding()) {
        board_->FinishSlide();
    }
    // White's view is also used when there is no game.
    board_->NewGame(!game_ || game_->you() == Side::WHITE);
    lastMove_.reset();
    if (!game_) {
        return;
    }
    const bool animations = board_->animationsEnabled();
    // The replayed moves should not slide one by one; the earlier setting is put back after the
    // loop.
    board_->SetAnimationsEnabled(false);
    for (const Move& move : game_->moves()) {
        board_->MakeMove(move);
    }
    board_->SetAnimationsEnabled(animations);
    if (!game_->moves().empty()) {
        lastMove_ = game_->moves().back();
    }
    // Marked once, after the replay and without a flash.
    board_->HighlightSquaresForMove(lastMove_, true, false);
}

void OnlineGamePage::OnMoveMade(const Move& move) {
    // Must precede the unmarking below: clearing a selection marks lastMove_ again, and that mark
    // would then stay on the board.
    ClearSelection();
    refusal_.clear();
    // A first Resign tap does not carry over to a new position.
    DisarmResign();
    if (board_->IsSliding()) {
        board_->FinishSlide();
    }
    // A flash still running would mark the previous move again when it ends.
    board_->StopPulses();
    board_->HighlightSquaresForMove(lastMove_, false, false);
    board_->MakeMove(move);
    // The opponent's move flashes, as the computer's does; the player's own is only marked.
    const bool opponents = move.IsBlack != (game_->you() == Side::BLACK);
    // For a player with Black, a black move has IsBlack true and the comparison true, so they are
    // equal and nothing flashes; a white move differs and does.
    board_->HighlightSquaresForMove(move, true, opponents);
    // Replaced only now, since the old value was needed to take its mark off.
    lastMove_ = move;
    moveList_->ShowMoves(game_->moves());
    ShowControls();
    ShowStatus();
}

void OnlineGamePage::OnFinished() {
    // Reached from the Finished signal and from Observe; both have a game set, so game_ is used
    // without a check.
    ClearSelection();
    DisarmResign();
    refusal_.clear();
    ShowClocks();
    ShowControls();
    ShowStatus();
    panel_->ShowResult(ResultTextFor(game_->OutcomeForYou(), game_->reason(), OpponentNick()));
}

void OnlineGamePage::SetConnectionLost(bool lost) {
    connectionLost_ = lost;
    if (lost) {
        // Targets picked before the loss must not stay open for a tap afterwards.
        ClearSelection();
    }
    ShowStatus();
}

void OnlineGamePage::OnRefused(const QString& reason) {
    // Kept until the next start, move or end, and shown in front of the turn text.
    refusal_ = reason;
    ShowStatus();
}

void OnlineGamePage::OnSquareClicked(const BoardEventArgs& e) {
    // A tap that cannot lead to a move still drops the selection.
    if (!game_ || !game_->IsYourTurn() || connectionLost_ || e.square == nullptr) {
        ClearSelection();
        return;
    }
    const Square& square = *e.square;
    if (targets_) {
        for (const Move move : *targets_) {
            if (move.To == square.number()) {
                ClearSelection();  // drops the targets; `move` is a copy
                // The board waits for the server's word; a refusal shows in the status line.
                (void)game_->RequestMove(move);
                // Leaving at once is required: ClearSelection has destroyed the vector this loop
                // walks.
                return;
            }
        }
    }
    // A tap on anything but a target ends the old selection; if it hit one of the player's own
    // pawns, a new one starts below.
    ClearSelection();
    const bool yours = square.hasPawn() && square.pawnColorBlack() == (game_->you() == Side::BLACK);
    if (!yours) {
        return;
    }
    // The list may be empty, for a blocked pawn or while a sent move awaits its answer. The pawn
    // is then still shown as selected, but no tap matches a target.
    targets_ = game_->MovesFrom(square.number());
    board_->ShowSelection(square.number());
    board_->HighlightSquaresForHint(*targets_, true);
}

void OnlineGamePage::ClearSelection() {
    // An engaged optional means a selection exists, even one without targets; with none there are
    // no tints to take off.
    if (targets_) {
        board_->HighlightSquaresForHint(*targets_, false);
        // Clearing a target's tint also clears the last move's mark where they overlap.
        board_->HighlightSquaresForMove(lastMove_, true, false);
    }
    targets_.reset();
    board_->ShowSelection(std::nullopt);
}

void OnlineGamePage::OnResignTapped() {
    if (!game_ || game_->phase() != Phase::PLAYING) {
        return;
    }
    if (!resignArmedAt_) {
        // The first tap only arms the button. FrameStep compares this time with the present to let
        // it lapse.
        resignArmedAt_ = loop_.RealTime();
        resign_->setText(tr("Tap again to resign"));
        resign_->setAccessibleName(resign_->text());
        return;
    }
    // The label goes back before the request is sent, whether or not it can be.
    DisarmResign();
    (void)game_->Resign();
}

void OnlineGamePage::DisarmResign() {
    resignArmedAt_.reset();
    resign_->setText(tr("Resign"));
    resign_->setAccessibleName(tr("Resign"));
}

void OnlineGamePage::OnDrawTapped() {
    if (!game_) {
        return;
    }
    // An opponent's offer is accepted, no offer means making one, and the player's own standing
    // offer leaves nothing to do. The button changes when the game announces the offer, not on the
    // tap.
    const auto offer = game_->drawOfferBy();
    if (offer && *offer != game_->you()) {
        (void)game_->AcceptDraw();
    } else if (!offer) {
        (void)game_->OfferDraw();
    }
}

QString OnlineGamePage::OpponentNick() const {
    if (!game_) {
        return {};
    }
    return game_->NickOf(OnlineGame::Opponent(game_->you()));
}

void OnlineGamePage::ShowCaptions() {
    // Before a start the game has no nicks and its side is just the default, so the captions stay
    // blank instead of reading " (White)".
    const bool seated = game_ && game_->phase() != Phase::WAITING;
    opponentCaption_->setText(seated ? Caption(*game_, OnlineGame::Opponent(game_->you()))
                                     : QString());
    yourCaption_->setText(seated ? Caption(*game_, game_->you()) : QString());
    opponentClock_->setAccessibleName(tr("Clock of %1").arg(OpponentNick()));
    yourClock_->setAccessibleName(tr("Your clock"));
}

void OnlineGamePage::ShowClocks() {
    const bool shown = game_ && game_->HasClock() && game_->phase() != Phase::WAITING;
    opponentClock_->setVisible(shown);
    yourClock_->setVisible(shown);
    if (!shown) {
        return;
    }
    const auto show = [this](QLabel& label, Side side) {
        const qint64 left = game_->RemainingMs(side);
        const QString text = ClockText(left);
        // This runs every frame during play, while the text changes at most ten times a second for
        // a running clock; the label is touched only then.
        if (label.text() != text) {
            label.setText(text);
        }
        // The mark follows the side to move and goes out when the game is over.
        SetStyleFlag(label, "running", game_->phase() == Phase::PLAYING && game_->turn() == side);
        SetStyleFlag(label, "low", left < kTenthsBelowMs);
    };
    show(*opponentClock_, OnlineGame::Opponent(game_->you()));
    show(*yourClock_, game_->you());
}

void OnlineGamePage::ShowControls() {
    const bool playing = game_ && game_->phase() == Phase::PLAYING;
    resign_->setVisible(playing);
    offerDraw_->setVisible(playing);
    if (!playing) {
        return;
    }
    // The player's own offer disables the button, so it cannot be repeated until a move clears it.
    // The opponent's offer turns the same button into the acceptance, with the "accept" flag
    // giving it the gold background.
    const auto offer = game_->drawOfferBy();
    QString text = tr("Offer draw");
    if (offer && *offer == game_->you()) {
        text = tr("Draw offered");
    } else if (offer) {
        text = tr("Accept draw");
    }
    offerDraw_->setText(text);
    offerDraw_->setAccessibleName(text);
    offerDraw_->setEnabled(!(offer && *offer == game_->you()));
    SetStyleFlag(*offerDraw_, "accept", offer && *offer != game_->you());
}

QString OnlineGamePage::TurnText() const {
    // The caller, ShowStatus, has already ruled out a missing game.
    if (game_->IsYourTurn()) {
        return tr("Your move");
    }
    return tr("%1 to move").arg(game_->NickOf(game_->turn()));
}

void OnlineGamePage::ShowStatus() {
    QString text;
    // The first case that holds wins. Our own lost connection comes before the opponent's, whose
    // state cannot be heard meanwhile.
    if (!game_ || game_->phase() == Phase::WAITING) {
        text = tr("Waiting for the game to start");
    } else if (game_->phase() == Phase::OVER) {
        text = ResultTextFor(game_->OutcomeForYou(), game_->reason(), OpponentNick()).Sentence();
    } else if (connectionLost_) {
        text = tr("Connection lost — reconnecting …");
    } else if (!game_->OpponentConnected()) {
        text = tr("%1 lost the connection — waiting for them to come back").arg(OpponentNick());
    } else {
        text = TurnText();
        // The parts join up around the turn: a refusal during the player's own offer reads
        // "Refused: … · Your move · you offered a draw".
        const auto offer = game_->drawOfferBy();
        if (offer) {
            text += " · " + (*offer == game_->you() ? tr("you offered a draw")
                                                    : tr("%1 offers a draw").arg(OpponentNick()));
        }
        if (!refusal_.isEmpty()) {
            text = tr("Refused: %1").arg(refusal_) + " · " + text;
        }
    }
    status_->setText(text);
}

QString OnlineGamePage::statusText() const {
    return status_->text();
}

QString OnlineGamePage::ClockText(qint64 milliseconds) {
    // Everything below is cut off, not rounded, so no clock shows more than is left: 19450 gives
    // "0:19.4", 20000 gives "0:20" and 299999 gives "4:59". There is no hours field; 3600000 gives
    // "60:00".
    const qint64 ms = std::max<qint64>(0, milliseconds);
    const qint64 seconds = ms / 1000;
    if (ms < kTenthsBelowMs) {
        return QString("0:%1.%2").arg(seconds, 2, 10, QChar('0')).arg((ms % 1000) / 100);
    }
    return QString("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

void OnlineGamePage::FrameStep() {
    // A tap at 10.0 lapses in the first frame at or after 13.0.
    if (resignArmedAt_ && loop_.RealTime() - *resignArmedAt_ >= kResignConfirmSeconds) {
        DisarmResign();
    }
    // ClockUpdated comes only with messages, so the count-down between them is drawn from here.
    // Once the game is over the times stand still.
    if (game_ && game_->phase() == Phase::PLAYING) {
        ShowClocks();
    }
}

}  // namespace quorvane
