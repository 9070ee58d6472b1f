// A seat of a game in a process of its own, for a test to kill it mid-game: it creates the room
// (its creator plays Black, with a 5-minute clock), keeps its reconnect ticket as the
// application does, plays Black's moves of the given game up to a ply, then writes "READY" and
// waits to be killed.
//   online_seat_child <server url> <room> <settings file> <moves, comma-separated> <plies>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "online/reconnect_ticket.h"
#include "online_seat.h"
#include "platform/sqlite_settings_store.h"

using namespace quorvane;

// As in every Qt test program: Qt and GLib are not built for ThreadSanitizer and synchronise
// their threads where it cannot see, so only accesses of our own code are watched.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: online_seat_child URL ROOM SETTINGS MOVES PLIES\n");
        return 2;
    }
    const QUrl url(args[1]);
    const QStringList moves = args[4].split(',');
    const int plies = args[5].toInt();
    SqliteSettingsStore settings(args[3]);
    ReconnectTicket ticket(settings);
    testing::OnlineSeat seat(url, "child");

    auto saveTicket = [&] {
        if (seat.game.phase() == OnlineGame::Phase::PLAYING) {
            ticket.Save(url, seat.client.ReconnectionToken());
        }
    };
    QObject::connect(&seat.game, &OnlineGame::Started, saveTicket);
    QObject::connect(&seat.client, &multiplayer::MultiplayerClient::ReconnectionTokenChanged,
                     saveTicket);
    QObject::connect(&seat.game, &OnlineGame::Finished, [&] { ticket.Forget(); });
    auto playOn = [&] {
        const int played = int(seat.game.moves().size());
        if (played >= plies) {
            std::printf("READY\n");
            std::fflush(stdout);
        } else if (seat.game.IsYourTurn()) {
            if (const auto move = seat.LegalMove(moves.value(played))) {
                seat.game.RequestMove(*move);
            }
        }
    };
    QObject::connect(&seat.game, &OnlineGame::Started, playOn);
    QObject::connect(&seat.game, &OnlineGame::MoveMade, playOn);
    if (!seat.Connect() || !seat.CreateRoom(args[2], true, multiplayer::TimeControl{5, 0})) {
        std::fprintf(stderr, "online_seat_child: could not create %s\n", qPrintable(args[2]));
        return 1;
    }
    return app.exec();
}
