/*
 * Appends lines to one open file and keeps a running byte count, which WriteLine checks before
 * each write to decide on rotation.
 */
#include "platform/rotating_log_file.h"

#include <utility>

namespace quorvane {
namespace {

std::string Numbered(const std::string& path, int n) {
    return path + "." + std::to_string(n);
}

}  // namespace

RotatingLogFile::RotatingLogFile(std::string path, std::int64_t maxBytes, int keptFiles)
    : path_(std::move(path)), maxBytes_(maxBytes), keptFiles_(keptFiles < 0 ? 0 : keptFiles) {
    Open();
}

void RotatingLogFile::Open() {
    file_.reset(std::fopen(path_.c_str(), "ab"));
    size_ = 0;
    // Counts what an earlier run left in the file, so the size limit holds across restarts.
    if (file_ && std::fseek(file_.get(), 0, SEEK_END) == 0) {
        const long position = std::ftell(file_.get());
        size_ = position > 0 ? position : 0;
    }
}

void RotatingLogFile::Rotate() {
    file_.reset();
    std::remove(Numbered(path_, keptFiles_).c_str());
    // Goes from the highest number down so that no rename lands on a file still to be moved. With
    // three kept files, ".2" becomes ".3", then ".1" becomes ".2".
    for (int n = keptFiles_ - 1; n >= 1; --n) {
        std::rename(Numbered(path_, n).c_str(), Numbered(path_, n + 1).c_str());
    }
    if (keptFiles_ > 0) {
        std::rename(path_.c_str(), Numbered(path_, 1).c_str());
    } else {
        std::remove(path_.c_str());
    }
    Open();
}

void RotatingLogFile::WriteLine(std::string_view line) {
    // The newline counts: at 90 of 100 bytes a 9-character line still fits, a 10-character one
    // rotates.
    const auto bytes = static_cast<std::int64_t>(line.size()) + 1;
    // A line longer than the limit still goes into a file of its own rather than being lost.
    if (size_ > 0 && size_ + bytes > maxBytes_) {
        Rotate();
    }
    if (!file_) {
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
    size_ += bytes;
}

}  // namespace quorvane
