/*
 * Keeps a first-in, first-out queue of directives for each format, all under one mutex. The
 * scripting calls go through Add, and Take removes the oldest directive for a load, so two
 * failures followed by a delay shape three successive loads of that format.
 */
#include "platform/ads/ad_fault_script.h"

namespace quorvane {

// Takes no lock: the caller must already hold mutex_, which is not recursive.
std::deque<AdFaultScript::Directive>& AdFaultScript::Queue(AdFormat format) {
    return format == AdFormat::Banner ? banner_ : interstitial_;
}

void AdFaultScript::Add(AdFormat format, int count, const Directive& directive) {
    // Held across the loop so that another thread's directives cannot land inside this batch.
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) {
        Queue(format).push_back(directive);
    }
}

void AdFaultScript::FailNext(AdFormat format, int count, const QString& message) {
    Add(format, count, {Kind::Fail, message, {}});
}

void AdFaultScript::DelayNext(AdFormat format, std::chrono::milliseconds delay, int count) {
    Add(format, count, {Kind::Delay, {}, delay});
}

void AdFaultScript::NeverAnswerNext(AdFormat format, int count) {
    Add(format, count, {Kind::NeverAnswer, {}, {}});
}

void AdFaultScript::Clear() {
    std::lock_guard lock(mutex_);
    banner_.clear();
    interstitial_.clear();
}

std::optional<AdFaultScript::Directive> AdFaultScript::Take(AdFormat format) {
    std::lock_guard lock(mutex_);
    auto& queue = Queue(format);
    if (queue.empty()) {
        return std::nullopt;
    }
    Directive directive = queue.front();
    queue.pop_front();
    return directive;
}

std::size_t AdFaultScript::Remaining(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return format == AdFormat::Banner ? banner_.size() : interstitial_.size();
}

}  // namespace quorvane
