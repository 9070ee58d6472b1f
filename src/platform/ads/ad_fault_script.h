#pragma once
// For tests: what the next loads of a format do instead of succeeding. Each directive applies to
// one load, in the order given; loads with no directive left succeed. Safe from any thread.

#include <QString>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/ads/ad_format.h"

namespace quorvane {

class AdFaultScript {
  public:
    enum class Kind { Fail, Delay, NeverAnswer };
    struct Directive {
        Kind kind;
        QString message;                  // Fail: the failure message the load reports
        std::chrono::milliseconds delay;  // Delay: how long the worker waits before loading
    };

    void FailNext(AdFormat format, int count, const QString& message);
    // The load completes as usual, this much later.
    void DelayNext(AdFormat format, std::chrono::milliseconds delay, int count = 1);
    // The load never reports anything.
    void NeverAnswerNext(AdFormat format, int count = 1);
    void Clear();

    // Called by the package for each load.
    [[nodiscard]] std::optional<Directive> Take(AdFormat format);
    [[nodiscard]] std::size_t Remaining(AdFormat format) const;

  private:
    void Add(AdFormat format, int count, const Directive& directive);
    [[nodiscard]] std::deque<Directive>& Queue(AdFormat format);

    mutable std::mutex mutex_;
    std::deque<Directive> banner_;
    std::deque<Directive> interstitial_;
};

}  // namespace quorvane
