#pragma once
// A UCI engine run as a child process, spoken to over two pipes. The process is ended (quit,
// then a kill if it lingers) and reaped when the object goes.

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::match {

class UciEngineProcess {
  public:
    // Starts `command` (a program and its arguments). Throws std::runtime_error if it cannot.
    explicit UciEngineProcess(const std::vector<std::string>& command);
    ~UciEngineProcess();
    UciEngineProcess(const UciEngineProcess&) = delete;
    UciEngineProcess& operator=(const UciEngineProcess&) = delete;

    void Send(const std::string& line);
    // The next line, or none when the engine has closed its output.
    [[nodiscard]] std::optional<std::string> ReadLine();
    // Reads until a line starting with `prefix`; throws std::runtime_error if the output ends.
    std::string WaitFor(const std::string& prefix);

  private:
    pid_t pid_ = -1;
    std::FILE* toEngine_ = nullptr;
    std::FILE* fromEngine_ = nullptr;
};

}  // namespace quorvane::match
