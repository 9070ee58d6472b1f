// Renders the online game page to PNG files beside the test program, for a person to look at:
// build/<preset>/tests/online/online_game_*.png. The page lies in the window's scene with the
// application's style sheet, as in the application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QVBoxLayout>

#include "online/online_game_page.h"
#include "play/board.h"
#include "support/frame_harness.h"
#include "support/image_colours.h"

namespace quorvane {
namespace {

// Every test here builds a Scene, passes server messages to its game with Receive and then calls
// Render. Render lets the animations run out, grabs the parent widget and saves the picture. It
// checks only that the image could be saved and that it has more than 50 distinct colours, so a
// wrong layout still passes. ClockState and StartMessage build the message payloads, with clock
// times in milliseconds.
QVariantMap ClockState(qint64 white, qint64 black, const QVariant& running) {
    return {{"white", white}, {"black", black}, {"increment", 3000}, {"running", running}};
}

// The side to move follows from the number of moves: the seven of kOpening give black, its first
// four give white.
QVariantMap StartMessage(const QString& you, const QStringList& moves, const QVariant& clock,
                         const QVariant& drawOffer = QVariant()) {
    return {{"white", "alice"},
            {"black", "bob"},
            {"you", you},
            {"moves", QVariantList(moves.begin(), moves.end())},
            {"turn", moves.size() % 2 == 0 ? "white" : "black"},
            {"clock", clock},
            {"drawOffer", drawOffer}};
}

const QStringList kOpening = {"e2e4", "d7d5", "e4d5", "c7c6", "d2d4", "c6d5", "c2c4"};

// The order of the members matters. The game takes its clock from frames, and pages, which owns
// page as its Qt parent, is destroyed before the game that page observes.
struct Scene {
    Scene() : game([](const QString&, const QVariantMap&) { return true; }, frames.clock) {
        pages.setObjectName("Pages");
        QFile style(":/style/quorvane.qss");
        if (style.open(QIODevice::ReadOnly)) {
            pages.setStyleSheet(QString::fromUtf8(style.readAll()));
        }
        auto* layout = new QVBoxLayout(&pages);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new OnlineGamePage(frames.loop, &pages);
        layout->addWidget(page);
        pages.resize(560, 860);
        pages.show();
        page->Observe(&game);
    }

    void Render(const char* name) {
        frames.Advance(0.6);  // slides and flashes end
        QApplication::processEvents();
        const QImage image = pages.grab().toImage();
        const QString path =
            QStringLiteral(QUORVANE_SCREENSHOT_DIR "/online_game_") + name + ".png";
        // A failed ASSERT leaves only Render, not the test that called it.
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        EXPECT_GT(testing::DistinctColours(image), 50) << name << " looks empty";
    }

    FrameHarness frames;
    OnlineGame game;
    QWidget pages;
    OnlineGamePage* page = nullptr;
};

TEST(OnlineGamePageRenderTest, MidGameWithClocksAsWhite) {
    Scene scene;
    // One clock lies above twenty seconds and one below, so the picture shows both forms of the
    // clock text. Black's runs on by 0.6 s in Render, to about 13.6 s.
    scene.game.Receive("start",
                       StartMessage("white", kOpening, ClockState(251000, 14200, "black")));
    scene.Render("white_clocks");
}

TEST(OnlineGamePageRenderTest, ADrawOfferSeenByBlack) {
    Scene scene;
    scene.game.Receive(
        "start", StartMessage("black", kOpening, ClockState(170000, 182000, "black"), "white"));
    scene.Render("black_draw_offer");
}

TEST(OnlineGamePageRenderTest, TheResultOverTheBoard) {
    Scene scene;
    scene.game.Receive("start", StartMessage("black", kOpening, QVariant()));
    scene.game.Receive("over", QVariantMap{{"result", "0-1"}, {"reason", "resignation"}});
    scene.Render("result");
}

TEST(OnlineGamePageRenderTest, TheOpponentGoneWithoutAClock) {
    Scene scene;
    scene.game.Receive("start", StartMessage("white", kOpening.mid(0, 4), QVariant()));
    scene.game.Receive("presence", QVariantMap{{"white", true}, {"black", false}});
    scene.Render("opponent_away");
}

}  // namespace
}  // namespace quorvane
