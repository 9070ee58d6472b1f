// The online game page driven by taps on the offscreen platform, its game fed the server's
// messages as the room would send them.
#include "online/online_game_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <utility>
#include <vector>

#include "online/online_result_panel.h"
#include "platform/scene.h"
#include "play/board.h"
#include "play/move_list_view.h"
#include "play/square.h"
#include "rules/bit_board_utils.h"
#include "support/frame_harness.h"
#include "support/tap.h"

namespace quorvane {
namespace {

using Reason = OnlineGame::Reason;

// The fixture joins a real OnlineGame to a real OnlineGamePage. Taps on the page become requests
// that the game hands to the send callback, which records them in sent. Nothing answers by itself:
// a test plays the server by calling game.Receive, directly or through Moved and Over, and then
// reads squares, labels and buttons. Time stands still until frames.Advance, which drives the
// clocks, the flashes and the lapse of the resign question. A test has to send "start" before its
// taps can select a pawn.
QVariantMap ClockState(qint64 white, qint64 black, const QVariant& running) {
    return {{"white", white}, {"black", black}, {"increment", 2000}, {"running", running}};
}

// The defaults give an untimed game at the first position with no draw offer. The turn comes from
// the parity of the move count, so a list of three moves gives black.
QVariantMap StartMessage(const QString& you, const QStringList& moves = {},
                         const QVariant& clock = QVariant(),
                         const QVariant& drawOffer = QVariant()) {
    QVariantList list(moves.begin(), moves.end());
    return {{"white", "alice"},
            {"black", "bob"},
            {"you", you},
            {"moves", list},
            {"turn", moves.size() % 2 == 0 ? "white" : "black"},
            {"clock", clock},
            {"drawOffer", drawOffer}};
}

int SquareOf(const char* label) {
    return BitBoardUtils::GetSquareNumber(label);
}

// The members are built in the order of their declaration: frames comes first because the game
// uses its clock and the page its loop. In reverse, the page is destroyed before the game it
// observes.
struct OnlineGamePageTest : ::testing::Test {
    OnlineGamePageTest()
        : game(
              [this](const QString& type, const QVariantMap& payload) {
                  // Returning true tells the game that the message went out. The payload is kept
                  // beside its type so that tests can check both.
                  sent.emplace_back(type, payload);
                  return true;
              },
              frames.clock),
          page(frames.loop) {
        page.resize(560, 800);
        page.show();
        page.Observe(&game);
    }

    // The default type is enough for questions that any widget answers, such as visibility.
    // Reading a text needs the real type, as in At<QLabel>.
    template <class T = QWidget>
    T& At(const char* name) {
        return FindByName<T>(page, name);
    }
    Square& SquareAt(const char* label) { return *page.board().allSquares().at(SquareOf(label)); }
    // An ASSERT ends only this helper, so after a missed tap the test records the failure and
    // still runs on.
    void TapSquare(const char* label) { ASSERT_TRUE(Tap(SquareAt(label))); }
    QString Text(const char* name) { return At<QLabel>(name).text(); }
    void Moved(const QString& move, const QVariant& clock = QVariant()) {
        // The count is read before the move is added. With 0 moves played, White is moving and the
        // next turn is black; with 1 played, the size is odd and the next turn is white. Reading
        // it after Receive would turn the answer round.
        const bool whiteNext = game.moves().size() % 2 == 1;
        game.Receive(
            "moved",
            QVariantMap{{"move", move}, {"turn", whiteNext ? "white" : "black"}, {"clock", clock}});
    }
    void Over(const char* result, const char* reason) {
        game.Receive("over", QVariantMap{{"result", result}, {"reason", reason}});
    }
    // The order of sending is kept, so a comparison with a list also checks that nothing else went
    // out in between.
    [[nodiscard]] std::vector<QString> SentTypes() const {
        std::vector<QString> types;
        for (const auto& [type, payload] : sent) {
            types.push_back(type);
        }
        return types;
    }

    FrameHarness frames;
    std::vector<std::pair<QString, QVariantMap>> sent;
    OnlineGame game;
    OnlineGamePage page;
};

TEST_F(OnlineGamePageTest, TapsSelectAPawnAndSendItsMoveAndTheBoardFollowsTheServer) {
    game.Receive("start", StartMessage("white"));
    EXPECT_TRUE(page.board().whiteAtTheBottom());
    EXPECT_EQ(Text("OpponentCaption"), "bob (Black)");
    EXPECT_EQ(Text("YourCaption"), "alice (White)");
    EXPECT_EQ(page.statusText(), "Your move");
    EXPECT_FALSE(At("OpponentClock").isVisible());

    TapSquare("e2");
    // A pawn on its first square may go one step or two, hence the marks on both e3 and e4.
    EXPECT_EQ(page.board().selectedSquare(), SquareOf("e2"));
    EXPECT_EQ(SquareAt("e4").mark(), SquareMark::POSSIBLE_MOVE);
    EXPECT_EQ(SquareAt("e3").mark(), SquareMark::POSSIBLE_MOVE);
    TapSquare("e7");  // not ours: the selection goes, nothing is sent
    EXPECT_EQ(page.board().selectedSquare(), std::nullopt);
    EXPECT_EQ(SquareAt("e4").mark(), SquareMark::NONE);
    TapSquare("e2");
    TapSquare("e4");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "move");
    EXPECT_EQ(sent[0].second.value("move").toString(), "e2e4");
    // Nothing moves before the server's word.
    EXPECT_TRUE(SquareAt("e2").hasPawn());
    EXPECT_FALSE(SquareAt("e4").hasPawn());

    Moved("e2e4");
    // The pawn slides to its new square. Ending the slide here lets the squares be read without
    // moving the time on.
    page.board().FinishSlide();
    EXPECT_FALSE(SquareAt("e2").hasPawn());
    EXPECT_TRUE(SquareAt("e4").hasPawn());
    EXPECT_EQ(SquareAt("e4").mark(), SquareMark::LAST_MOVE);
    EXPECT_EQ(page.statusText(), "bob to move");
    // A row holds a move of White and the reply of Black, so one half-move already makes a row and
    // the reply below joins the same one.
    EXPECT_EQ(At<MoveListView>("MoveList").count(), 1);

    // The opponent's turn: taps do nothing.
    TapSquare("d2");
    TapSquare("d4");
    EXPECT_EQ(page.board().selectedSquare(), std::nullopt);
    EXPECT_EQ(sent.size(), 1u);

    Moved("d7d5");
    frames.Advance(1.0);  // the opponent's move flashes, then stays marked
    EXPECT_TRUE(SquareAt("d5").hasPawn());
    EXPECT_EQ(SquareAt("d5").mark(), SquareMark::LAST_MOVE);
    // Only the latest move keeps its marks: those of e2-e4 go when d7-d5 arrives.
    EXPECT_EQ(SquareAt("e4").mark(), SquareMark::NONE);
    EXPECT_EQ(page.statusText(), "Your move");
    EXPECT_EQ(At<MoveListView>("MoveList").item(0)->text(), "1. e2-e4 d7-d5");
}

// Two moves overlap here. The end of the first flash must not paint d7 again after the second move
// has taken over the marks. The square d5 belongs to both moves and has to stay marked.
TEST_F(OnlineGamePageTest, AQuickReplyLeavesOnlyTheLastMoveMarked) {
    game.Receive("start", StartMessage("white", {"e2e4"}));
    Moved("d7d5");  // the opponent's move starts to flash
    TapSquare("e4");
    TapSquare("d5");
    Moved("e4d5");  // before the flash is over
    frames.Advance(1.0);
    EXPECT_EQ(SquareAt("d7").mark(), SquareMark::NONE);
    // The tint is checked apart from the mark, because a flash could leave its colour behind on a
    // square whose mark is already gone.
    EXPECT_EQ(SquareAt("d7").tint(), SquareAt("d7").defaultColor());
    for (const char* label : {"e4", "d5"}) {
        EXPECT_EQ(SquareAt(label).mark(), SquareMark::LAST_MOVE) << label;
        EXPECT_NE(SquareAt(label).tint(), SquareAt(label).defaultColor()) << label;
    }
}

TEST_F(OnlineGamePageTest, ARefusedMoveChangesNothingButTheStatusLine) {
    game.Receive("start", StartMessage("white"));
    TapSquare("e2");
    TapSquare("e4");
    ASSERT_EQ(sent.size(), 1u);
    game.Receive("refused", QVariantMap{{"reason", "not your turn"}});
    EXPECT_TRUE(SquareAt("e2").hasPawn());
    EXPECT_FALSE(SquareAt("e4").hasPawn());
    EXPECT_TRUE(game.moves().empty());
    // The refusal is put before the usual turn text, not in place of it, so the player still sees
    // whose move it is.
    EXPECT_EQ(page.statusText(), "Refused: not your turn · Your move");
    // The player may try again; the next announcement clears the refusal.
    TapSquare("d2");
    TapSquare("d4");
    // The second request goes out only because the refusal ended the wait for the first. While a
    // request is unanswered, the game turns down another.
    ASSERT_EQ(sent.size(), 2u);
    Moved("d2d4");
    EXPECT_EQ(page.statusText(), "bob to move");
}

TEST_F(OnlineGamePageTest, BlackPlaysFromTheBottomAndAReconnectionRebuildsTheBoard) {
    game.Receive("start", StartMessage("black"));
    EXPECT_FALSE(page.board().whiteAtTheBottom());
    EXPECT_EQ(Text("OpponentCaption"), "alice (White)");
    EXPECT_EQ(Text("YourCaption"), "bob (Black)");
    EXPECT_EQ(page.statusText(), "alice to move");
    // Taps on White's pawns select nothing.
    TapSquare("e2");
    EXPECT_EQ(page.board().selectedSquare(), std::nullopt);

    // Back after a dropped connection, the game has gone on meanwhile.
    game.Receive("start", StartMessage("black", {"e2e4", "d7d5", "e4d5"}));
    EXPECT_FALSE(page.board().whiteAtTheBottom());
    EXPECT_FALSE(SquareAt("e2").hasPawn());
    EXPECT_FALSE(SquareAt("d7").hasPawn());
    ASSERT_TRUE(SquareAt("d5").hasPawn());
    EXPECT_FALSE(SquareAt("d5").pawnColorBlack());
    EXPECT_EQ(SquareAt("d5").mark(), SquareMark::LAST_MOVE);
    EXPECT_EQ(At<MoveListView>("MoveList").count(), 2);
    EXPECT_EQ(page.statusText(), "Your move");
    // The rebuilt board must still take taps and send moves from the new position, not only show
    // it.
    TapSquare("e7");
    TapSquare("e6");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second.value("move").toString(), "e7e6");
}

TEST_F(OnlineGamePageTest, ClocksCountDownBetweenTheServersWords) {
    // The page counts down by itself, but the server's figures win whenever they arrive. The clock
    // that is not running keeps its value.
    game.Receive("start", StartMessage("white", {}, ClockState(300000, 180000, "white")));
    auto& yours = At<QLabel>("YourClock");
    auto& theirs = At<QLabel>("OpponentClock");
    EXPECT_TRUE(yours.isVisible());
    EXPECT_EQ(yours.text(), "5:00");
    EXPECT_EQ(theirs.text(), "3:00");
    EXPECT_TRUE(yours.property("running").toBool());
    EXPECT_EQ(theirs.accessibleName(), "Clock of bob");
    EXPECT_EQ(yours.accessibleName(), "Your clock");

    frames.Advance(2.5);
    // 300000 ms less 2500 is 297500, shown as 4:57 because parts of a second are dropped.
    EXPECT_EQ(yours.text(), "4:57");
    EXPECT_EQ(theirs.text(), "3:00");

    TapSquare("e2");
    TapSquare("e4");
    // The server gives White 299500 ms, more than the 297500 counted here, and the label goes up
    // to 4:59. From this message on Black's clock is the running one.
    Moved("e2e4", ClockState(299500, 180000, "black"));
    EXPECT_EQ(yours.text(), "4:59");
    EXPECT_FALSE(yours.property("running").toBool());
    EXPECT_TRUE(theirs.property("running").toBool());
    frames.Advance(165.0);
    // 180000 ms less 165000 leaves 15000, which is under twenty seconds and so shows tenths.
    EXPECT_EQ(theirs.text(), "0:15.0");
    EXPECT_TRUE(theirs.property("low").toBool());
    frames.Advance(20.0);
    // Only 15 of these 20 seconds were left, so the count stops at zero and does not go negative.
    EXPECT_EQ(theirs.text(), "0:00.0");
    EXPECT_EQ(yours.text(), "4:59");
}

// One button has three roles, chosen by who has offered: it offers when no offer stands, is
// disabled while the player's own offer waits, and accepts when the offer is the opponent's.
TEST_F(OnlineGamePageTest, ADrawIsOfferedAndAccepted) {
    game.Receive("start", StartMessage("white"));
    auto& draw = At<QPushButton>("OfferDraw");
    EXPECT_EQ(draw.text(), "Offer draw");
    ASSERT_TRUE(Tap(draw));
    EXPECT_EQ(SentTypes(), std::vector<QString>{"offer_draw"});
    // The server announces an offer to the side that made it as well, and this message is what
    // "by" is compared with.
    game.Receive("draw_offered", QVariantMap{{"by", "white"}});
    EXPECT_EQ(draw.text(), "Draw offered");
    EXPECT_FALSE(draw.isEnabled());
    EXPECT_EQ(page.statusText(), "Your move · you offered a draw");

    // The offer lapses with the next move; then the opponent offers.
    TapSquare("e2");
    TapSquare("e4");
    Moved("e2e4");
    EXPECT_EQ(draw.text(), "Offer draw");
    // It is bob's turn when he offers, and the button still works: a draw can be accepted out of
    // turn.
    game.Receive("draw_offered", QVariantMap{{"by", "black"}});
    EXPECT_EQ(draw.text(), "Accept draw");
    EXPECT_EQ(draw.accessibleName(), "Accept draw");
    EXPECT_EQ(page.statusText(), "bob to move · bob offers a draw");
    ASSERT_TRUE(Tap(draw));
    // The whole history is compared, which shows that the second tap on the same button sent an
    // acceptance and not another offer.
    EXPECT_EQ(SentTypes(), (std::vector<QString>{"offer_draw", "move", "accept_draw"}));
    Over("1/2-1/2", "agreement");
    EXPECT_EQ(page.resultPanel().title(), "Draw.");
    EXPECT_EQ(page.resultPanel().detail(), "Draw agreed.");
    EXPECT_FALSE(draw.isVisible());
}

TEST_F(OnlineGamePageTest, ResignAsksForASecondTapThatLapses) {
    game.Receive("start", StartMessage("white"));
    auto& resign = At<QPushButton>("Resign");
    ASSERT_TRUE(Tap(resign));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(resign.text(), "Tap again to resign");
    // The wait goes just past the limit. The next tap therefore asks again instead of resigning,
    // and only the one after it sends.
    frames.Advance(OnlineGamePage::kResignConfirmSeconds + 0.1);
    EXPECT_EQ(resign.text(), "Resign");
    ASSERT_TRUE(Tap(resign));
    ASSERT_TRUE(Tap(resign));
    EXPECT_EQ(SentTypes(), std::vector<QString>{"resign"});
}

TEST_F(OnlineGamePageTest, TheOpponentsDroppedConnectionShowsInTheStatusLine) {
    game.Receive("start", StartMessage("black"));
    // The message gives the state of both seats. The player is black here, so it is the white
    // entry that changes the status line.
    game.Receive("presence", QVariantMap{{"white", false}, {"black", true}});
    EXPECT_EQ(page.statusText(), "alice lost the connection — waiting for them to come back");
    game.Receive("presence", QVariantMap{{"white", true}, {"black", true}});
    EXPECT_EQ(page.statusText(), "alice to move");
}

// The result is written from White's side, the title and detail from the player's. For black,
// "0-1" is therefore a win.
struct ResultCase {
    const char* you;
    const char* result;
    const char* reason;
    const char* title;
    const char* detail;
};

TEST_F(OnlineGamePageTest, EachEndingHasItsTextAndContinueLeaves) {
    // Most decisive reasons appear for both the winner and the loser, since the same reason needs
    // a different sentence for each.
    const std::vector<ResultCase> cases = {
        {"white", "1-0", "resignation", "You won!", "bob resigned."},
        {"black", "1-0", "resignation", "You lost.", "You resigned."},
        {"white", "1-0", "elimination", "You won!", "You captured every pawn of bob."},
        {"black", "1-0", "elimination", "You lost.", "alice captured all your pawns."},
        {"black", "0-1", "last_rank", "You won!", "Your pawn reached the last rank."},
        {"white", "0-1", "last_rank", "You lost.", "bob got a pawn to the last rank."},
        {"white", "1-0", "no_moves", "You won!", "bob has no move left."},
        {"white", "0-1", "no_moves", "You lost.", "You have no move left."},
        {"black", "0-1", "time", "You won!", "alice ran out of time."},
        {"white", "0-1", "time", "You lost.", "You lost on time."},
        {"white", "1-0", "abandonment", "You won!", "bob left the game."},
        {"black", "1/2-1/2", "agreement", "Draw.", "Draw agreed."},
        {"white", "1/2-1/2", "neither_can_move", "Draw.", "Neither side can move."},
    };
    // The spy listens through all the cases, so a count of one at the end shows that no ending
    // asked to continue without a tap.
    QSignalSpy continued(&page, &OnlineGamePage::ContinueRequested);
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(std::string(c.you) + " " + c.result + " " + c.reason);
        OnlineGame fresh([](const QString&, const QVariantMap&) { return true; }, frames.clock);
        // The same page is given a new game in each round. The panel shown for the last result
        // must be hidden again once the new game starts.
        page.Observe(&fresh);
        fresh.Receive("start", StartMessage(c.you));
        EXPECT_FALSE(page.resultPanel().isVisible());
        fresh.Receive("over", QVariantMap{{"result", c.result}, {"reason", c.reason}});
        EXPECT_TRUE(page.resultPanel().isVisible());
        EXPECT_EQ(page.resultPanel().title(), c.title);
        EXPECT_EQ(page.resultPanel().detail(), c.detail);
        EXPECT_EQ(page.statusText(), QString(c.title) + ' ' + c.detail);
        EXPECT_FALSE(At("Resign").isVisible());
        // The end is final: taps select nothing.
        TapSquare(QString(c.you) == "white" ? "e2" : "e7");
        EXPECT_EQ(page.board().selectedSquare(), std::nullopt);
    }
    ASSERT_TRUE(Tap(page.resultPanel().continueButton()));
    EXPECT_EQ(continued.count(), 1);
    page.Observe(nullptr);
}

// Both forms round down: 299999 ms is 4:59 and 9050 ms is 0:09.0. Exactly 20000 still uses whole
// seconds, one millisecond less brings the tenths, and a negative time reads as zero.
TEST(OnlineGamePageClockTextTest, MinutesAboveTwentySecondsTenthsBelow) {
    const std::vector<std::pair<qint64, const char*>> cases = {
        {600000, "10:00"}, {299999, "4:59"}, {20000, "0:20"}, {19999, "0:19.9"},
        {9050, "0:09.0"},  {0, "0:00.0"},    {-5, "0:00.0"},
    };
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(OnlineGamePage::ClockText(ms), text) << ms;
    }
}

}  // namespace
}  // namespace quorvane
