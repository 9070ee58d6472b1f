// The main of every Qt test program. It runs before the QApplication exists, so that the
// offscreen platform and a private runtime folder are in place when Qt starts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// Read by ThreadSanitizer at start-up, under the options and suppressions of the environment.
// Qt is not built for the sanitizer and synchronises its own threads through futexes it cannot
// see: painting hands large fills to Qt's thread pool and waits for them, so memory that Qt
// allocates on one thread and frees on another looks raced. Ignoring the accesses that
// uninstrumented libraries make through the sanitizer's interceptors drops exactly those; our
// own code stays fully watched, even when Qt is lower on its stack.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}

// PulseAudio's thread, started by Qt's audio device look-up, synchronises through atomics in
// uninstrumented code; the reports it causes lie inside those two libraries alone.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libpulsecommon-*.so\n"
           "race:libpulse.so.*\n";
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        // Qt wants the folder private to the user; QTemporaryDir makes it so.
        runtimeDir = std::make_unique<QTemporaryDir>();
        if (runtimeDir->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
