/*
 * Starts an engine as a child process and exchanges text lines with it through its standard input
 * and output. Send flushes each line so that the engine sees it at once, and WaitFor builds on
 * ReadLine to skip chatter until the expected answer. Calls block and share the two streams
 * without a lock, so one thread should own the object. Destruction asks the engine to quit before
 * resorting to force.
 */
#include "uci_engine_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace quorvane::match {

UciEngineProcess::UciEngineProcess(const std::vector<std::string>& command) {
    int toChild[2];
    int fromChild[2];
    if (command.empty() || pipe(toChild) != 0 || pipe(fromChild) != 0) {
        throw std::runtime_error("cannot start an engine");
    }
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot fork for " + command[0]);
    }
    if (pid_ == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        // The child must drop its own copy of the write end, or it would keep its standard input
        // open and never see the end of it.
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, which then sees the failure as the end of the output.
        _exit(127);
    }
    close(toChild[0]);
    // With the parent's write end closed, the engine's exit shows up as end of file in ReadLine.
    close(fromChild[1]);
    toEngine_ = fdopen(toChild[1], "w");
    fromEngine_ = fdopen(fromChild[0], "r");
}

UciEngineProcess::~UciEngineProcess() {
    if (toEngine_ != nullptr) {
        std::fputs("quit\n", toEngine_);
        std::fclose(toEngine_);
    }
    // Allows 100 waits of 10 ms, about one second, for a voluntary exit. Setting pid_ to -1
    // records that the child is reaped, so the kill below is skipped.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fromEngine_ != nullptr) {
        std::fclose(fromEngine_);
    }
}

void UciEngineProcess::Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), toEngine_);
    std::fflush(toEngine_);
}

std::optional<std::string> UciEngineProcess::ReadLine() {
    std::string line;
    for (int c = std::fgetc(fromEngine_); c != EOF; c = std::fgetc(fromEngine_)) {
        if (c == '\n') {
            return line;
        }
        line += static_cast<char>(c);
    }
    // A last line without a newline is still returned. An empty line in the middle comes back as
    // an empty string, which is distinct from none.
    return line.empty() ? std::nullopt : std::optional(line);
}

// Lines that do not match are discarded, such as the "info" lines before "bestmove". There is no
// time limit while the output stays open.
std::string UciEngineProcess::WaitFor(const std::string& prefix) {
    for (;;) {
        const std::optional<std::string> line = ReadLine();
        if (!line) {
            throw std::runtime_error("the engine closed its output while we waited for " + prefix);
        }
        if (line->starts_with(prefix)) {
            return *line;
        }
    }
}

}  // namespace quorvane::match
