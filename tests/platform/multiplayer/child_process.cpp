/*
 * Runs a child program with fork() and execv(), collecting its output in a temporary file that the
 * parent reads through a descriptor of its own. Start() leaves a pid behind, IsRunning() polls and
 * reaps it, and both WaitForExit() and Stop() are built on that poll, so the exit is noticed in
 * one place.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>
#include <string>
#include <vector>

namespace quorvane::testing {

ChildProcess::~ChildProcess() {
    Stop(false);
    if (output_ >= 0) {
        ::close(output_);
    }
}

bool ChildProcess::Start(const QString& program, const QStringList& arguments) {
    const QString path = program.contains('/') ? program : QStandardPaths::findExecutable(program);
    // A second start is refused until the earlier child has been reaped.
    if (path.isEmpty() || !ended_) {
        return false;
    }
    // Everything the child needs is built before the fork: after it, only exec-safe calls.
    std::vector<std::string> words{path.toStdString()};
    for (const QString& argument : arguments) {
        words.push_back(argument.toStdString());
    }
    // Pointers are taken once `words` is complete, because a growing vector would move its strings
    // and leave them dangling.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    char name[] = "/tmp/quorvane-child-XXXXXX";
    const int written = ::mkostemp(name, O_CLOEXEC | O_APPEND);
    if (written < 0) {
        return false;
    }
    if (output_ >= 0) {
        ::close(output_);
    }
    // Opening the file again by name gives the reader its own offset, separate from the writer's,
    // and must come before the unlink.
    output_ = ::open(name, O_RDONLY | O_CLOEXEC);
    ::unlink(name);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(written, STDOUT_FILENO);
        ::dup2(written, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(written);
    if (pid_ < 0 || output_ < 0) {
        return false;
    }
    ended_ = false;
    return true;
}

bool ChildProcess::IsRunning() {
    // With WNOHANG, waitpid() returns 0 while the child still runs and its pid once it has been
    // reaped.
    if (!ended_ && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        ended_ = true;
    }
    return !ended_;
}

QByteArray ChildProcess::ReadOutput(int timeoutMs) {
    QByteArray bytes;
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[4096];
    while (output_ >= 0) {
        const ssize_t count = ::read(output_, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, count);
            continue;
        }
        // An end of file means "nothing more yet": with bytes in hand the call returns at once,
        // otherwise it polls until the deadline.
        if (!bytes.isEmpty() || deadline.hasExpired()) {
            break;
        }
        QThread::msleep(10);
    }
    return bytes;
}

bool ChildProcess::WaitForExit(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (IsRunning()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

void ChildProcess::Stop(bool kill) {
    if (!IsRunning()) {
        return;
    }
    ::kill(pid_, kill ? SIGKILL : SIGTERM);
    if (!WaitForExit(5000)) {
        ::kill(pid_, SIGKILL);
        WaitForExit(5000);
    }
}

}  // namespace quorvane::testing
