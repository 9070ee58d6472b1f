// Figures of refereed games on loopback, against a room server started on a free port:
//   1. a move's round trip: client A asks for a move, the server checks it on the rules engine
//      and announces it, client B has the "moved" message; median and 99th percentile;
//   2. the server's CPU time and resident memory per running game with N games going, read from
//      /proc/<server pid>/stat and /status before and during the games.
//
//   build/release/bench/online/game_bench [--moves 2000] [--games 200]
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "online_seat.h"
#include "room_server_process.h"

namespace quorvane {
namespace {

using testing::OnlinePair;
using testing::OnlineSeat;
using testing::RandomGame;
using testing::RoomServerProcess;
using testing::WaitUntil;

// The value is the argument after the name: "--moves 500" gives 500. A name that is absent, or
// last with nothing after it, gives the fallback.
int Option(const QStringList& args, const QString& name, int fallback) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

// Picks the nearest sample without interpolating. For 2000 samples, 0.99 gives 0.99 * 1999 + 0.5 =
// 1979.51, hence index 1979 of the sorted values. Sorting works on a copy, so the caller's order
// stays, and at least one sample is required.
double Percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(fraction * double(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

// One move of the side to move, timed until the other seat has it; nullopt when the move could
// not be made.
std::optional<double> TimedMove(OnlinePair& pair, std::mt19937_64& random) {
    OnlineSeat& mover = pair.ToMove();
    OnlineSeat& other = pair.Waiting();
    const auto legal = mover.game.engine().GetAllMoves(mover.game.you() == OnlineGame::Side::BLACK);
    if (legal.empty()) {
        return std::nullopt;
    }
    // The counts are taken before the request, so that the wait below reacts to this move and not
    // to an earlier one.
    const int heardBefore = int(other.moveMade.count());
    const int ownBefore = int(mover.moveMade.count());
    QElapsedTimer timer;
    qint64 heardAtNs = -1;
    // The time is stamped inside the signal, so the sample leaves out any delay before WaitUntil
    // notices the change.
    const auto stamp = QObject::connect(&other.game, &OnlineGame::MoveMade,
                                        [&] { heardAtNs = timer.nsecsElapsed(); });
    timer.start();
    const bool sent = mover.game.RequestMove(legal[random() % legal.size()]);
    const bool heard =
        sent && WaitUntil([&] {
            // Both seats must have the move, although only the other one is timed: the next call
            // picks the mover and its legal moves from the seats' own games, which have to agree
            // by then.
            return other.moveMade.count() > heardBefore && mover.moveMade.count() > ownBefore;
        });
    // The handler refers to local variables, so it must be gone before this function returns on
    // either path.
    QObject::disconnect(stamp);
    if (!heard) {
        return std::nullopt;
    }
    // Nanoseconds to milliseconds: 850000 becomes 0.85.
    return double(heardAtNs) / 1e6;
}

// Plays random games one after another, each in a new room, until enough moves are timed. The
// target is checked only between games, so the last game is played out and the sample count can
// exceed it. The fixed seed repeats the same sequence of random numbers on each run.
void RoundTrips(const QUrl& url, int wanted) {
    std::vector<double> samplesMs;
    std::mt19937_64 random(42);
    for (int room = 0; int(samplesMs.size()) < wanted; ++room) {
        OnlinePair pair(url, "round_trip_" + QString::number(room));
        if (!pair.Ready()) {
            std::fprintf(stderr, "round trip: game %d did not start\n", room);
            return;
        }
        while (pair.white.game.phase() == OnlineGame::Phase::PLAYING &&
               Engine::GameGoesOn(pair.white.game.engine().GetBoardState())) {
            const auto sample = TimedMove(pair, random);
            // Ends this game only; the samples so far are kept and the outer loop opens another
            // room.
            if (!sample) {
                break;
            }
            samplesMs.push_back(*sample);
        }
    }
    std::printf("move round trip over %zu moves: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                samplesMs.size(), Percentile(samplesMs, 0.5), Percentile(samplesMs, 0.99),
                *std::max_element(samplesMs.begin(), samplesMs.end()));
}

// One snapshot of a process. CPU time accumulates from the start of the process, so only the
// difference of two readings tells the cost of a phase. A figure stays 0 when its file cannot be
// opened.
struct ProcessReading {
    double cpuSeconds = 0;  // user + system
    double rssMiB = 0;
};

ProcessReading Read(qint64 pid) {
    ProcessReading reading;
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
        const QString text = QString::fromLatin1(stat.readAll());
        // The command name may itself contain spaces or parentheses, so splitting starts after the
        // last closing one, skipping it and the space. The list then begins with the third field,
        // which puts the 14th at index 11 and the 15th at index 12.
        const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        const double ticks = double(sysconf(_SC_CLK_TCK));
        // Both fields count clock ticks: 250 ticks at 100 per second are 2.5 s.
        reading.cpuSeconds = (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
    }
    QFile status(QString("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        static const QRegularExpression rss("VmRSS:\\s+(\\d+) kB");
        const auto match = rss.match(QString::fromLatin1(status.readAll()));
        reading.rssMiB = match.captured(1).toDouble() / 1024.0;
    }
    return reading;
}

// Hands the predicate the game itself instead of its pointer. It stops at the first game that
// fails, and an empty list counts as true.
template <typename Predicate>
bool All(const std::vector<std::unique_ptr<RandomGame>>& games, Predicate predicate) {
    return std::all_of(games.begin(), games.end(), [&](const auto& g) { return predicate(*g); });
}

// Moves all games through the same phases together: connect, create, join, play. A reading of the
// server between phases lets each cost be found by subtraction, so the order of readings and
// phases must be kept.
void ServerCostPerGame(const RoomServerProcess& server, int count) {
    const ProcessReading idle = Read(server.Pid());
    // Slow players, so that the games are all going at once for a while.
    constexpr int MOVE_CAP = 40;
    std::vector<std::unique_ptr<RandomGame>> games;
    for (int i = 0; i < count; ++i) {
        games.push_back(std::make_unique<RandomGame>(server.Url(), i, MOVE_CAP, 50, 150));
        games.back()->Connect();
    }
    if (!WaitUntil([&] { return All(games, [](auto& g) { return g.Connected(); }); }, 60000)) {
        std::fprintf(stderr, "server cost: not every client connected\n");
        return;
    }
    // The predicate never holds, so this simply lets 500 ms pass before the lobby's memory is
    // read.
    WaitUntil([] { return false; }, 500);
    const ProcessReading lobby = Read(server.Pid());
    for (auto& game : games) {
        game->Create();
    }
    WaitUntil([&] { return All(games, [](auto& g) { return g.Created(); }); }, 60000);
    // Taken after the rooms exist, so the joining figure covers the joins and game starts but not
    // the creation of rooms.
    const ProcessReading before = Read(server.Pid());
    for (auto& game : games) {
        game->Join();
    }
    WaitUntil([&] { return All(games, [](auto& g) { return g.Started(); }); }, 60000);
    const ProcessReading started = Read(server.Pid());
    // Starting from a real reading keeps the peak meaningful even if play ends before the sampler
    // first fires.
    double peakRss = started.rssMiB;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { peakRss = std::max(peakRss, Read(server.Pid()).rssMiB); });
    sampler.start(200);
    QElapsedTimer wall;
    wall.start();
    // On a timeout the figures are still printed, marked as not all finished.
    const bool finished =
        WaitUntil([&] { return All(games, [](auto& g) { return g.Over(); }); }, 120000);
    const ProcessReading after = Read(server.Pid());
    std::size_t moves = 0;
    for (const auto& game : games) {
        // Only White's list is counted, since Black's holds the same moves and would double the
        // total.
        moves += game->White().game.moves().size();
    }
    std::printf("server with %d games (%zu moves in %.1f s of play%s):\n", count, moves,
                double(wall.elapsed()) / 1000.0, finished ? "" : ", NOT all finished");
    // The growth is measured from the lobby reading, so the cost of the connections is left out. A
    // lobby of 20 MiB and a peak of 30 MiB with 200 games give 10 * 1024 / 200 = 51.2 KiB per
    // game.
    std::printf(
        "  resident memory: idle %.1f MiB, %d clients in the lobby %.1f MiB, peak "
        "while playing %.1f MiB -> %.1f KiB per running game (its room and 2 seats)\n",
        idle.rssMiB, 2 * count, lobby.rssMiB, peakRss, (peakRss - lobby.rssMiB) * 1024.0 / count);
    const double joinCpu = started.cpuSeconds - before.cpuSeconds;
    const double playCpu = after.cpuSeconds - started.cpuSeconds;
    // For example, 4 s of CPU time over 200 games, 8000 moves and 40 s of play is 20 ms per game,
    // 500 us per move and 10 % of one core.
    std::printf(
        "  CPU time: joining %.2f s (%.1f ms per game, with %d lobby listeners), "
        "playing %.2f s -> %.1f ms per game, %.1f us per move, %.1f %% of one core\n",
        joinCpu, joinCpu * 1000.0 / count, 2 * count, playCpu, playCpu * 1000.0 / count,
        playCpu * 1e6 / double(moves), 100.0 * playCpu / (double(wall.elapsed()) / 1000.0));
}

}  // namespace
}  // namespace quorvane

// The application object comes first because Qt's timers and event handling depend on it. One
// server process serves both measurements, so the idle reading of the second is taken after the
// round trip games have been played on it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quorvane::testing::RoomServerProcess server;
    if (!server.IsRunning()) {
        std::fprintf(stderr, "the room server did not start:\n%s\n", qPrintable(server.Output()));
        return 1;
    }
    quorvane::RoundTrips(server.Url(), quorvane::Option(args, "--moves", 2000));
    quorvane::ServerCostPerGame(server, quorvane::Option(args, "--games", 200));
    return 0;
}
