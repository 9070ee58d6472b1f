/*
 * Carries load results to the owner's handlers, with one mutex for the advert and another for the
 * handlers and the retired flag. A delivery stores its result and releases the data lock before
 * calling the handler, so the handler can read Current() without deadlock.
 */
#include "platform/ads/ad_slot.h"

namespace quorvane {

void AdSlot::SetLoadedHandler(LoadedHandler handler) {
    std::lock_guard lock(deliveryMutex_);
    onLoaded_ = std::move(handler);
}

void AdSlot::SetFailedHandler(FailedHandler handler) {
    std::lock_guard lock(deliveryMutex_);
    onFailed_ = std::move(handler);
}

void AdSlot::SetClosedHandler(ClosedHandler handler) {
    std::lock_guard lock(deliveryMutex_);
    onClosed_ = std::move(handler);
}

void AdSlot::DeliverLoaded(LoadedAd ad) {
    {
        std::lock_guard lock(dataMutex_);
        ad_ = std::move(ad);
        hasAd_.store(true, std::memory_order_release);
    }
    std::lock_guard lock(deliveryMutex_);
    // Runs with deliveryMutex_ held: a handler that sets a handler or retires this slot would
    // deadlock.
    if (!retired_ && onLoaded_) {
        onLoaded_();
    }
}

void AdSlot::DeliverFailure(const QString& message) {
    {
        std::lock_guard lock(dataMutex_);
        // A failed load also drops an advert that an earlier load left here.
        ad_.reset();
        hasAd_.store(false, std::memory_order_release);
    }
    std::lock_guard lock(deliveryMutex_);
    if (!retired_ && onFailed_) {
        onFailed_(message);
    }
}

void AdSlot::DeliverClosed() {
    std::lock_guard lock(deliveryMutex_);
    if (!retired_ && onClosed_) {
        onClosed_();
    }
}

void AdSlot::Retire() {
    std::lock_guard lock(deliveryMutex_);
    // The flag also keeps a handler set after this from running.
    retired_ = true;
    onLoaded_ = nullptr;
    onFailed_ = nullptr;
    onClosed_ = nullptr;
}

std::optional<LoadedAd> AdSlot::Current() const {
    std::lock_guard lock(dataMutex_);
    return ad_;
}

void AdSlot::Consume() {
    std::lock_guard lock(dataMutex_);
    ad_.reset();
    hasAd_.store(false, std::memory_order_release);
}

}  // namespace quorvane
