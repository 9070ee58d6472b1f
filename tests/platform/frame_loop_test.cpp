/*
 * Checks when a frame loop resumes coroutines and runs per-frame callbacks, mostly on a clock the
 * tests move by hand. A routine runs up to its first wait inside the call that creates it;
 * StartRoutine then ties it to an owner, and later frames resume it. Routines write to a Trace or
 * an event list passed by reference, and the tests compare order and times after stepping. The
 * second half covers lifetime: an owner that dies, a routine that throws, and a routine that is
 * never started. The last test alone uses real time and the Qt event loop.
 */
#include "platform/frame_loop.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/steady_clock.h"
#include "support/frame_harness.h"

namespace quorvane {
namespace {

// Also the tolerance in the scaling test: a wait may overrun its deadline by less than one such
// frame.
constexpr double kFrame = 1.0 / 60.0;

// Records the loop's times at each point a routine reaches.
struct Trace {
    // The three vectors grow together in Mark, so index i names the same moment in each. A test
    // must check the size of events before it indexes the times.
    std::vector<std::string> events;
    std::vector<double> realTimes;
    std::vector<double> gameTimes;

    void Mark(const FrameLoop& loop, std::string event) {
        events.push_back(std::move(event));
        realTimes.push_back(loop.RealTime());
        gameTimes.push_back(loop.GameTime());
    }
};

// The name is taken by value because a coroutine keeps its parameters in its frame, while a
// reference to a temporary would dangle after the first wait. The loop and trace are references
// and must outlive the routine. The first Mark runs during the call itself, the second in a later
// frame.
Routine WaitGame(FrameLoop& loop, double seconds, Trace& trace, std::string name) {
    trace.Mark(loop, name + " began");
    co_await loop.WaitGameSeconds(seconds);
    trace.Mark(loop, name + " resumed");
}

// Differs from WaitGame only in the clock it waits on, so a test can run both side by side and
// compare the effect of the time scale.
Routine WaitReal(FrameLoop& loop, double seconds, Trace& trace, std::string name) {
    trace.Mark(loop, name + " began");
    co_await loop.WaitRealSeconds(seconds);
    trace.Mark(loop, name + " resumed");
}

// Sets a flag when the coroutine frame holding it is destroyed.
struct DestroyGuard {
    // Points to a flag outside the coroutine frame, so the flag can still be read once the frame
    // is gone.
    bool* destroyed;
    ~DestroyGuard() { *destroyed = true; }
};

class FrameLoopTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the owner goes first, while the loop that holds
    // its routines still exists.
    FrameHarness frames;
    QObject owner;
};

// At half speed one game second takes two real seconds, so the game wait resumes at about 2.0 and
// the real wait at about 1.0. Both lie within the 2.5 seconds advanced.
TEST_F(FrameLoopTest, ScaledGameTimeStretchesGameWaitsButNotRealWaits) {
    Trace game;
    Trace real;
    frames.loop.SetTimeScale(0.5);
    frames.loop.StartRoutine(owner, WaitGame(frames.loop, 1.0, game, "game"));
    frames.loop.StartRoutine(owner, WaitReal(frames.loop, 1.0, real, "real"));

    frames.Advance(2.5);

    ASSERT_EQ(real.events.size(), 2u);
    // The small allowance absorbs rounding in the summed frame times. The upper bound on the next
    // line proves that the wait ended on the first frame that could end it.
    EXPECT_GE(real.realTimes[1], 1.0 - 1e-9);
    EXPECT_LT(real.realTimes[1], 1.0 + kFrame);
    ASSERT_EQ(game.events.size(), 2u);
    EXPECT_GE(game.realTimes[1], 2.0 - 1e-9);
    EXPECT_LT(game.realTimes[1], 2.0 + kFrame);
    // Holds exactly because the scale was set before any time had passed; a change halfway would
    // break this simple product.
    EXPECT_NEAR(game.gameTimes[1], game.realTimes[1] * 0.5, 1e-9);
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

TEST_F(FrameLoopTest, TimeScaleZeroFreezesGameWaitsWhileRealWaitsGoOn) {
    Trace trace;
    frames.loop.SetTimeScale(0.0);
    frames.loop.StartRoutine(owner, WaitGame(frames.loop, 0.1, trace, "game"));
    frames.loop.StartRoutine(owner, WaitReal(frames.loop, 0.5, trace, "real"));

    frames.Advance(3.0);
    // The 0.5 s real wait ends during the three seconds, while the shorter 0.1 s game wait does
    // not, since game time has stayed at zero.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"game began", "real began", "real resumed"}));
    EXPECT_EQ(frames.loop.GameTime(), 0.0);

    frames.loop.SetTimeScale(1.0);
    // The frozen seconds earn no credit: the game wait still needs its full 0.1 s once time runs
    // again.
    frames.Advance(0.1);
    EXPECT_EQ(trace.events.back(), "game resumed");
}

TEST_F(FrameLoopTest, InvalidTimeScalesAreRefusedWithAWarning) {
    log::CaptureSink capture;
    // A value other than full speed, so that a refusal which reset the scale to 1 would be
    // noticed.
    frames.loop.SetTimeScale(0.25);
    // NaN compares false with everything, so a plain check for values below zero would let it
    // through; infinity passes such a check too.
    for (const double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        frames.loop.SetTimeScale(bad);
    }
    EXPECT_EQ(frames.loop.TimeScale(), 0.25);
    EXPECT_EQ(capture.Count(log::Level::Warning), 3u);
}

TEST_F(FrameLoopTest, FirstPartRunsWithinTheCallAndTheRestOnLaterFrames) {
    Trace trace;
    // Not handed to the loop yet, which shows that the call alone runs the body up to its first
    // co_await.
    Routine routine = WaitGame(frames.loop, 0.1, trace, "r");
    EXPECT_EQ(trace.events, (std::vector<std::string>{"r began"}));
    EXPECT_FALSE(routine.Done());
    // Moving the routine gives the loop ownership of a coroutine that is already suspended in its
    // wait.
    frames.loop.StartRoutine(owner, std::move(routine));
    frames.loop.Step();  // no time has passed
    EXPECT_EQ(trace.events.size(), 1u);
    frames.Advance(0.1);
    EXPECT_EQ(trace.events.back(), "r resumed");
}

// A wait is measured from the frame it began in, and lasts at least until the next frame.
TEST_F(FrameLoopTest, WaitsResumeAtTheFirstFrameThatReachesTheirDeadline) {
    struct Case {
        const char* name;
        double seconds;
        double frameSeconds;
        int framesUntilResumed;
    };
    // Deadlines are rounded up to a frame: 0.6 s at 0.25 s per frame passes 0.25 and 0.5 and
    // resumes at 0.75, the third frame. A wait of zero or less still costs one frame. A sixtieth
    // has no exact binary form, so the last case checks that rounding does not push the resume to
    // frame 61.
    const Case cases[] = {
        {"exact multiple of the frame", 0.5, 0.25, 2},
        {"between two frames", 0.6, 0.25, 3},
        {"shorter than a frame", 0.01, 0.25, 1},
        {"zero seconds", 0.0, 0.25, 1},
        {"negative seconds count as zero", -1.0, 0.25, 1},
        {"sixty frames of a sixtieth", 1.0, kFrame, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loop for each case, so that time starts at zero and no earlier routine is left
        // waiting.
        FrameHarness local;
        Trace trace;
        local.loop.StartRoutine(owner, WaitGame(local.loop, c.seconds, trace, "r"));
        // Counts the frames stepped and hides the fixture member of the same name within this loop
        // body.
        int frames = 0;
        // The limit turns a wait that never ends into a failed comparison instead of a hung test.
        while (trace.events.size() < 2 && frames < 1000) {
            local.Frame(c.frameSeconds);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilResumed);
    }
}

Routine Pulse(FrameLoop& loop, Trace& trace) {
    for (int i = 0; i < 2; ++i) {
        trace.Mark(loop, "on");
        co_await loop.WaitGameSeconds(0.25);
        trace.Mark(loop, "off");
        co_await loop.WaitGameSeconds(0.25);
    }
    trace.Mark(loop, "done");
}

TEST_F(FrameLoopTest, EachLaterWaitCountsFromTheFrameItBeganIn) {
    Trace trace;
    frames.loop.StartRoutine(owner, Pulse(frames.loop, trace));
    // Frames of 0.1 s: each 0.25 s wait ends at the third frame after it began.
    frames.Advance(2.0, 0.1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"on", "off", "on", "off", "done"}));
    // The first wait is due at 0.25 and ends at 0.3; the second then counts from 0.3, is due at
    // 0.55 and ends at 0.6. Counting from the old deadline would make it due at 0.5, one frame too
    // early.
    const std::vector<double> expected{0.0, 0.3, 0.6, 0.9, 1.2};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(trace.gameTimes[i], expected[i], 1e-9) << "step " << i;
    }
}

TEST_F(FrameLoopTest, AWaitBegunBetweenFramesCountsFromTheTimeOfTheCall) {
    Trace trace;
    frames.Frame(1.0);
    frames.clock.Advance(0.5);  // the call comes half-way to the next frame
    // Begins at 1.5 s, so its deadline is 2.5 s, although the last frame was at 1.0 s.
    frames.loop.StartRoutine(owner, WaitReal(frames.loop, 1.0, trace, "r"));
    frames.Frame(0.5);  // 2.0: a deadline counted from the last frame would be due here
    EXPECT_EQ(trace.events.size(), 1u);
    frames.Frame(0.5);  // 2.5
    EXPECT_EQ(trace.events.back(), "r resumed");
    // Steps of whole and half seconds are exact in binary, so this needs no tolerance.
    EXPECT_DOUBLE_EQ(trace.realTimes.back(), 2.5);
}

// One long frame passes all three deadlines at once. Sorted by deadline the order would be c, b,
// a; the test demands a, b, c, even though b waits on the other clock.
TEST_F(FrameLoopTest, RoutinesDueInOneFrameResumeInTheOrderTheyBeganWaiting) {
    Trace trace;
    frames.loop.StartRoutine(owner, WaitReal(frames.loop, 0.9, trace, "a"));
    frames.loop.StartRoutine(owner, WaitGame(frames.loop, 0.5, trace, "b"));
    frames.loop.StartRoutine(owner, WaitReal(frames.loop, 0.1, trace, "c"));
    frames.Frame(1.0);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a began", "b began", "c began", "a resumed",
                                                      "b resumed", "c resumed"}));
}

// Adds the frame number to each entry, so a resume in the wrong frame shows up as well as one in
// the wrong order.
Routine WaitFrameEnd(FrameLoop& loop, std::vector<std::string>& events, std::string name,
                     int times) {
    for (int i = 0; i < times; ++i) {
        co_await loop.WaitEndOfFrame();
        events.push_back(name + " end of frame " + std::to_string(loop.FrameCount()));
    }
}

// The zero wait carries the routine into the timed part of the next frame. The end-of-frame wait
// it begins there must be served in that same frame.
Routine WaitThenFrameEnd(FrameLoop& loop, std::vector<std::string>& events) {
    co_await loop.WaitGameSeconds(0.0);
    events.push_back("timed " + std::to_string(loop.FrameCount()));
    co_await loop.WaitEndOfFrame();
    events.push_back("then end of frame " + std::to_string(loop.FrameCount()));
}

// Fixes the order inside a frame: timed resumes, then frame steps, then end-of-frame resumes.
// Routine a comes before the other at the end of frame 1 because it began waiting earlier. It asks
// for two frame ends, so frame 3 holds only the step.
TEST_F(FrameLoopTest, EndOfFrameWaitsResumeInTheSameStepAfterTheFrameSteps) {
    QWidget page;
    page.show();
    std::vector<std::string> events;
    const SubscriptionId id = frames.loop.AddFrameStep(
        page, [&] { events.push_back("step " + std::to_string(frames.loop.FrameCount())); });
    frames.loop.StartRoutine(owner, WaitFrameEnd(frames.loop, events, "a", 2));
    frames.loop.StartRoutine(owner, WaitThenFrameEnd(frames.loop, events));

    frames.Frame();
    frames.Frame();
    frames.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "timed 1", "step 1", "a end of frame 1", "then end of frame 1",
                          // Waiting again at the end of a frame means the end of the next one.
                          "step 2", "a end of frame 2", "step 3"}));
    frames.loop.RemoveFrameStep(id);
}

// The window's step counts in frames 2, 3 and 5, the panel's only in frame 2. In frame 3 the panel
// is hidden, in frame 4 its window is, and by frame 5 it is deleted.
TEST_F(FrameLoopTest, FrameStepsRunOnlyWhileTheirOwnerIsShownAndStopWhenItDies) {
    QWidget window;
    auto* panel = new QWidget(&window);
    int windowSteps = 0;
    int panelSteps = 0;
    frames.loop.AddFrameStep(window, [&] { ++windowSteps; });
    frames.loop.AddFrameStep(*panel, [&] { ++panelSteps; });

    frames.Frame();  // nothing shown yet
    window.show();
    frames.Frame();
    panel->hide();
    frames.Frame();
    panel->show();
    window.hide();  // a shown child of a hidden window is not active
    frames.Frame();
    window.show();
    // Deleting a child widget takes it out of its parent, so the window does not delete it again.
    // Its step must go too, or frame 5 would use a dead owner.
    delete panel;
    frames.Frame();

    EXPECT_EQ(windowSteps, 3);
    EXPECT_EQ(panelSteps, 1);
}

TEST_F(FrameLoopTest, FrameStepsAddedOrRemovedDuringAFrameTakeEffectSafely) {
    QWidget page;
    page.show();
    std::vector<std::string> events;
    // The ids are known only after AddFrameStep returns, so the callback captures the variables by
    // reference and reads them when it runs.
    SubscriptionId self = 0;
    SubscriptionId other = 0;
    // In frame 1 this step cancels itself and the one still to come, so "other" never appears. The
    // step it adds has to wait for frame 2. The callback goes on using its captures after removing
    // itself.
    self = frames.loop.AddFrameStep(page, [&] {
        events.push_back("self");
        frames.loop.RemoveFrameStep(self);
        frames.loop.RemoveFrameStep(other);
        frames.loop.AddFrameStep(page, [&] { events.push_back("added"); });
    });
    other = frames.loop.AddFrameStep(page, [&] { events.push_back("other"); });

    frames.Frame();
    frames.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"self", "added"}));
}

// The inner call must return without counting a frame or running steps; otherwise this step would
// call itself without end.
TEST_F(FrameLoopTest, AStepCalledFromInsideAFrameIsSkipped) {
    QWidget page;
    page.show();
    int steps = 0;
    frames.loop.AddFrameStep(page, [&] {
        ++steps;
        frames.loop.Step();  // as a nested event loop would
    });
    frames.Frame();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(frames.loop.FrameCount(), 1u);
}

TEST_F(FrameLoopTest, AFrameStepThatThrowsIsLoggedAndTheOthersStillRun) {
    log::CaptureSink capture;
    QWidget page;
    page.show();
    int after = 0;
    // Added ahead of the counting step, so that the count shows the loop went on past the
    // exception.
    frames.loop.AddFrameStep(page, [] { throw std::runtime_error("no Continue"); });
    frames.loop.AddFrameStep(page, [&] { ++after; });
    frames.Frame();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.Contains(log::Level::Error, "A frame step failed: no Continue"));
}

// A page that, like the controllers, runs a routine that uses its own members.
class Page : public QObject {
  public:
    Page(FrameLoop& loop, bool& frameDestroyed) : loop_(loop), frameDestroyed_(frameDestroyed) {}
    // The first increment happens within the call, the others on later frames. The loop has no
    // exit, so the guard can fire only when the frame is destroyed from outside. The counter lives
    // on the heap behind the page, so a resume after the page's death would read freed memory.
    Routine CountUp() {
        DestroyGuard guard{&frameDestroyed_};
        for (;;) {
            ++*counter_;
            co_await loop_.WaitGameSeconds(0.1);
        }
    }
    // Destroys its page during its own run, then waits: it must never run again.
    Routine DeleteSelf(int& resumes) {
        FrameLoop& loop = loop_;  // members are gone after the delete
        // The address of a reference member is that of the variable it refers to, here the test's
        // own flag, which outlives the page.
        DestroyGuard guard{&frameDestroyed_};
        co_await loop.WaitGameSeconds(0.1);
        ++resumes;
        delete this;
        // Reached with the page already deleted but the coroutine still running. Here it suspends,
        // and the loop can destroy it instead of letting it go on.
        co_await loop.WaitGameSeconds(0.1);
        ++resumes;
    }

  private:
    FrameLoop& loop_;
    bool& frameDestroyed_;
    std::unique_ptr<int> counter_ = std::make_unique<int>(0);
};

TEST_F(FrameLoopTest, ARoutineWhoseOwnerDiesIsDestroyedWithoutResuming) {
    bool frameDestroyed = false;
    auto* page = new Page(frames.loop, frameDestroyed);
    frames.loop.StartRoutine(*page, page->CountUp());
    frames.Advance(0.25);
    delete page;
    // Checked before any further frame: the routine is destroyed along with its owner, not at the
    // next step.
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
    frames.Advance(1.0);  // a resume now would touch the dead page (caught by ASan)
}

TEST_F(FrameLoopTest, ARoutineThatDestroysItsOwnerIsDestroyedAtItsNextWait) {
    bool frameDestroyed = false;
    int resumes = 0;
    auto* page = new Page(frames.loop, frameDestroyed);
    frames.loop.StartRoutine(*page, page->DeleteSelf(resumes));
    frames.Advance(1.0);
    // A second resume would have come well within the one second advanced, so a count of 1 shows
    // the last wait never ended.
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

// Takes the pointer by reference, so that the object dies inside a resume, while the loop is
// working through the routines that are due.
Routine DeleteOther(FrameLoop& loop, std::unique_ptr<QObject>& victim) {
    co_await loop.WaitGameSeconds(0.1);
    victim.reset();
}

TEST_F(FrameLoopTest, ARoutineDueInTheSameFrameAsTheOneThatKillsItsOwnerIsNotResumed) {
    bool frameDestroyed = false;
    auto* page = new Page(frames.loop, frameDestroyed);
    std::unique_ptr<QObject> pageOwner(page);
    // Must be started before the page's routine: routines due together resume in the order they
    // began waiting, so this one gets to destroy the owner first.
    frames.loop.StartRoutine(owner, DeleteOther(frames.loop, pageOwner));
    frames.loop.StartRoutine(*page, page->CountUp());
    frames.Frame(0.1);  // both due; the first destroys the second's owner
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

TEST_F(FrameLoopTest, DestroyingTheLoopDestroysTheRoutinesItHolds) {
    bool frameDestroyed = false;
    {
        ManualClock clock;
        FrameLoop loop(clock);
        Page local(loop, frameDestroyed);
        loop.StartRoutine(local, local.CountUp());
        loop.Step();
    }
    EXPECT_TRUE(frameDestroyed);
}

// The wait was begun inside the call, before the routine reached the loop's care, so dropping the
// Routine has to cancel it. The one event is the "began" entry.
TEST_F(FrameLoopTest, AnUnstartedRoutineThatIsDroppedWithdrawsItsWait) {
    Trace trace;
    { Routine dropped = WaitGame(frames.loop, 0.1, trace, "r"); }
    frames.Advance(0.5);  // resuming the destroyed frame would be a use after free
    EXPECT_EQ(trace.events.size(), 1u);
}

TEST_F(FrameLoopTest, ARoutineThatFinishesWithinItsCallIsDropped) {
    int runs = 0;
    // The counter is a parameter and not a capture, because a coroutine frame keeps parameters
    // while captures stay in the lambda object.
    auto once = [](int& count) -> Routine {
        ++count;
        co_return;
    };
    frames.loop.StartRoutine(owner, once(runs));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

// With zero seconds it throws before any suspension, within the call that creates the routine.
// With a positive value it throws during a later resume, so one function covers both paths.
Routine ThrowAfter(FrameLoop& loop, double seconds) {
    if (seconds > 0.0) {
        co_await loop.WaitGameSeconds(seconds);
    }
    throw std::runtime_error("board gone");
}

TEST_F(FrameLoopTest, AnExceptionEndsOnlyItsRoutineAndIsLogged) {
    log::CaptureSink capture;
    Trace trace;
    frames.loop.StartRoutine(owner, ThrowAfter(frames.loop, 0.0));  // throws in the first part
    frames.loop.StartRoutine(owner, ThrowAfter(frames.loop, 0.1));
    frames.loop.StartRoutine(owner, WaitGame(frames.loop, 0.2, trace, "survivor"));
    frames.Advance(0.5);
    // One error for each failing routine. The survivor was started after both and is due after the
    // second failure, so its resume shows that the loop kept working.
    EXPECT_EQ(capture.Count(log::Level::Error), 2u);
    EXPECT_TRUE(capture.Contains(log::Level::Error, "A timed routine failed: board gone"));
    EXPECT_EQ(trace.events.back(), "survivor resumed");
    EXPECT_EQ(frames.loop.RoutineCount(), 0u);
}

TEST(FrameLoopTimerTest, StartStepsFramesFromTheEventLoopUntilStopped) {
    SteadyClock clock;
    FrameLoop loop(clock);
    QWidget page;
    page.show();
    int steps = 0;
    loop.AddFrameStep(page, [&] { ++steps; });
    loop.Start(120);
    // Waits for a few steps with a generous limit instead of expecting a number in a fixed time,
    // which would depend on how busy the machine is.
    EXPECT_TRUE(QTest::qWaitFor([&] { return steps >= 3; }, 5000));
    loop.Stop();
    const int stopped = steps;
    // Keeps processing events, so a timer that was still running would have the chance to add
    // steps.
    QTest::qWait(50);
    EXPECT_EQ(steps, stopped);
    EXPECT_GT(loop.RealTime(), 0.0);
}

}  // namespace
}  // namespace quorvane
