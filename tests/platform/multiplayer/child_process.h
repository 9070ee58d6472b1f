#pragma once
// A program run by a test, started with fork() and exec, its standard output and error going
// to one unlinked temporary file (so a chatty child never blocks on a full pipe). QProcess would do, but it starts children with a clone() that shares the
// parent's memory until exec; ThreadSanitizer cannot follow that and afterwards misreads the
// locks of the test's own threads, reporting races that are not there (and possibly missing
// real ones). The child is stopped and reaped when the object goes. Not thread-safe.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace quorvane::testing {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the program could not be started (it is looked up on PATH when not a path).
    bool Start(const QString& program, const QStringList& arguments);
    // Reaps the child once it has ended.
    [[nodiscard]] bool IsRunning();
    [[nodiscard]] qint64 Pid() const { return pid_; }
    // What the child wrote since the last call, waiting at most `timeoutMs` for a first byte.
    [[nodiscard]] QByteArray ReadOutput(int timeoutMs);
    // SIGTERM (SIGKILL with `kill`), then SIGKILL if it has not ended after 5 s; reaps it.
    void Stop(bool kill);

  private:
    bool WaitForExit(int timeoutMs);

    pid_t pid_ = -1;
    int output_ = -1;
    bool ended_ = true;
};

}  // namespace quorvane::testing
