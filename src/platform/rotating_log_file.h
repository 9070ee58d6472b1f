#pragma once
// An append-only log file that moves itself aside when it grows past a size: "name" becomes
// "name.1", "name.1" becomes "name.2" and so on, and the oldest beyond `keptFiles` is removed.
// Every line is handed to the operating system as it is written. Not synchronised: the
// caller serialises writes (the process log does, under its lock).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace quorvane {

class RotatingLogFile {
  public:
    RotatingLogFile(std::string path, std::int64_t maxBytes, int keptFiles);

    [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
    [[nodiscard]] const std::string& Path() const { return path_; }

    // Writes `line` and a newline, rotating first when the line would pass the size limit.
    void WriteLine(std::string_view line);

  private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void Open();
    void Rotate();

    std::string path_;
    std::int64_t maxBytes_;
    int keptFiles_;
    std::unique_ptr<std::FILE, Closer> file_;
    std::int64_t size_ = 0;
};

}  // namespace quorvane
