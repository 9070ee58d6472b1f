#pragma once
// One Universal Chess Interface session: reads commands line by line from `in`, answers on
// `out`, searches with the expert engine on a thread of its own so that "stop", "isready" and
// "quit" are heard while it thinks. The one variant is "pawnsonly"; positions come as
// "startpos", as a chess FEN or as this program's own position text, each optionally followed
// by "moves" in long algebraic notation (e2e4).
//
// A bad or unknown command is answered with one "info string" line and changes nothing; only
// "quit" or the end of `in` ends the session, after stopping and joining any search.

#include <atomic>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ai/expert/expert_position.h"
#include "ai/expert/expert_search.h"

namespace quorvane {

class UciSession {
  public:
    static constexpr std::string_view kVariant = "pawnsonly";

    UciSession(std::istream& in, std::ostream& out);
    ~UciSession();
    UciSession(const UciSession&) = delete;
    UciSession& operator=(const UciSession&) = delete;

    // Runs until "quit" or the end of input.
    void Run();

  private:
    using Words = std::vector<std::string>;

    // False when the session should end.
    bool Handle(const std::string& line);
    void Identify();
    void SetOption(const Words& words);
    void SetPosition(const Words& words);
    void Go(const Words& words);
    [[nodiscard]] std::optional<SearchLimits> ReadGo(const Words& words);
    void StopSearch();
    void Send(const std::string& line);
    void Tell(const std::string& text);
    // Joins a search that has answered (or is answering), so that the next command may start
    // another.
    void ReapFinished();
    [[nodiscard]] bool Searching() const { return worker_.joinable(); }

    std::istream& in_;
    std::ostream& out_;
    std::mutex outMutex_;
    ExpertSearch search_;
    ExpertPosition position_;
    // The search's own copy: a new "position" while it thinks does not touch it.
    ExpertPosition searching_;
    bool infinite_ = false;
    std::atomic<bool> answered_{false};
    std::jthread worker_;
};

}  // namespace quorvane
