/*
 * Exercises the log through sinks that replace one another: a sink set by hand stays underneath
 * while a CaptureSink collects lines in front of it, and the earlier sink must be back once the
 * capture goes out of scope. A second test writes from four threads at once, and a third pins the
 * level names.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quorvane::log {
namespace {

TEST(LogTest, CaptureSinkRecordsLevelsAndTextThenRestoresThePreviousSink) {
    std::vector<Line> outer;
    const Sink before = SetSink([&](Level l, std::string_view t) {
        outer.push_back({l, std::string(t)});
    });
    {
        CaptureSink capture;
        Info("one");
        Warning("two");
        Error("three");
        EXPECT_EQ(capture.Lines(),
                  (std::vector<Line>{
                      {Level::Info, "one"}, {Level::Warning, "two"}, {Level::Error, "three"}}));
        EXPECT_TRUE(capture.Contains(Level::Warning, "two"));
        EXPECT_FALSE(capture.Contains(Level::Info, "two"));
        EXPECT_EQ(capture.Count(Level::Error), 1u);
    }
    Info("after");
    // The sink installed above holds a reference to `outer`, so it has to be taken out before that
    // vector goes.
    SetSink(before);
    EXPECT_EQ(outer, (std::vector<Line>{{Level::Info, "after"}}));
}

TEST(LogTest, WritesFromSeveralThreadsAreAllKept) {
    CaptureSink capture;
    std::vector<std::jthread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                Info("line");
            }
        });
    }
    // Clearing destroys the jthreads, which joins them, so the count below is final: 4 threads
    // times 100 lines.
    writers.clear();
    EXPECT_EQ(capture.Count(Level::Info), 400u);
}

TEST(LogTest, LevelNamesAreReadable) {
    EXPECT_EQ(LevelName(Level::Info), "info");
    EXPECT_EQ(LevelName(Level::Warning), "warning");
    EXPECT_EQ(LevelName(Level::Error), "error");
}

}  // namespace
}  // namespace quorvane::log
