// From Start to "Room ... is full" for two local clients: one waits in a room, the other's
// page presses Start (join by name, or a random join with a colour). The server runs on a
// loopback port; each sample is one press, timed by the wall clock.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "online/mp_options_controller.h"
#include "platform/log.h"
#include "platform/manual_clock.h"
#include "platform/multiplayer/multiplayer_client.h"
#include "platform/scene.h"
#include "room_server_process.h"

namespace quorvane {
namespace {

using multiplayer::MultiplayerClient;
using multiplayer::RoomOptions;
using testing::RoomServerProcess;
using testing::WaitUntil;

// Started on first use and then shared by both benchmarks, so its start-up is in no sample.
RoomServerProcess& Server() {
    static RoomServerProcess server;
    return server;
}

// Raised by the log sink and lowered before each press. It is atomic, so the line may be logged
// from a thread other than the waiting one.
std::atomic<bool> roomFull{false};

// The two clients of a benchmark: creator is driven directly, joiner through the page. Members are
// built in order of declaration, so clock, loop and joiner must stay above what is constructed
// from them.
struct Bench {
    Bench() : creator(Server().Url()), joiner(Server().Url()), page(joiner, loop) {
        creator.SetGameVersion("1");
        creator.SetNickName("host");
        page.show();
        FindByPath<QLineEdit>(page, "UserName/Text").setText("guest");
        // Only creator is told to connect here. joiner was handed to the page, and the wait covers
        // both, so ready means that a room can be opened and joined.
        ready = creator.ConnectUsingSettings() &&
                WaitUntil([&] { return creator.IsConnected() && joiner.IsConnected(); });
    }
    // Returns once the creator is inside the room, so that a press of Start finds it waiting.
    bool OpenRoom(const QString& name) {
        RoomOptions options;
        options.customRoomProperties = {{"c", true}};
        return creator.CreateRoom(name, options) && WaitUntil([&] { return creator.InRoom(); });
    }
    void CloseRoom() {
        (void)joiner.LeaveRoom(false);
        (void)creator.LeaveRoom(false);
        // The room is gone once empty; the next name is new anyway.
    }

    ManualClock clock;
    FrameLoop loop{clock};
    MultiplayerClient creator;
    MultiplayerClient joiner;
    MPOptionsController page;
    bool ready = false;
};

// For 200 samples the median is index 100 and the 90th percentile index 180 of the sorted values.
// With no samples, after an early failure, no counters are set.
void Report(benchmark::State& state, std::vector<double> samplesMs) {
    std::sort(samplesMs.begin(), samplesMs.end());
    if (samplesMs.empty()) {
        return;
    }
    state.counters["median_ms"] = samplesMs[samplesMs.size() / 2];
    state.counters["p90_ms"] = samplesMs[samplesMs.size() * 9 / 10];
    state.counters["max_ms"] = samplesMs.back();
}

void StartToRoomFull(benchmark::State& state, bool random) {
    if (!Server().IsRunning()) {
        state.SkipWithError("the room server did not start");
        return;
    }
    Bench bench;
    if (!bench.ready) {
        state.SkipWithError(("could not connect: " + Server().Output().toStdString()).c_str());
        return;
    }
    // The full room is recognised by its log line, so this text must match the wording of the
    // message. Failures inside the loop break instead of returning, so that the previous sink is
    // put back afterwards.
    auto previous = log::SetSink([](log::Level, std::string_view text) {
        if (text.starts_with("Room ") && text.ends_with("is full, time to start game")) {
            roomFull = true;
        }
    });
    FindByPath<QRadioButton>(bench.page,
                             random ? "RoomToggleGroup/Random Game" : "RoomToggleGroup/Join Game")
        .setChecked(true);
    FindByPath<QRadioButton>(bench.page, "ColorChoice/White").setChecked(true);
    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        // The names run "benchn0", "benchn1" and so on for joins by name and "benchr0" onwards for
        // random ones, so the two benchmarks never share a name on the common server.
        const QString name = QString("bench%1%2").arg(random ? "r" : "n").arg(round++);
        if (!bench.OpenRoom(name)) {
            state.SkipWithError("could not open a room");
            break;
        }
        FindByPath<QLineEdit>(bench.page, "GameName/Text").setText(name);
        // Lowered after the room is opened and just before the press, so a message from an earlier
        // round cannot end this wait at once.
        roomFull = false;
        QElapsedTimer timer;
        timer.start();
        bench.page.OnStart();
        if (!WaitUntil([] { return roomFull.load(); })) {
            state.SkipWithError("the room never filled");
            break;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // Only the span from the press to the full room is reported, in seconds. Opening and
        // closing the room also happen inside the loop, which is why both registrations use manual
        // time.
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
        bench.CloseRoom();
    }
    log::SetSink(previous);
    Report(state, samples);
}

void BM_StartToRoomFullJoinByName(benchmark::State& state) {
    StartToRoomFull(state, false);
}
void BM_StartToRoomFullRandomJoin(benchmark::State& state) {
    StartToRoomFull(state, true);
}
// The fixed count gives 200 presses over one pair of connections, instead of letting the library
// choose the number from the measured time.
BENCHMARK(BM_StartToRoomFullJoinByName)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK(BM_StartToRoomFullRandomJoin)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
}  // namespace quorvane
