#pragma once
// What an advert object shares with the loads in flight for it: the loaded creative and the
// handlers its owner subscribed. Loads report from the package's worker thread; the object
// retires the slot when it is destroyed, after which no handler runs (Retire waits for one that
// is running). Handlers run on the reporting thread and must not call back into the advert
// object; they hand their work to the main thread.

#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/ads/ad_creative.h"

namespace quorvane {

struct LoadedAd {
    AdCreative creative;
    QImage image;
};

class AdSlot {
  public:
    using LoadedHandler = std::function<void()>;
    using FailedHandler = std::function<void(const QString& message)>;
    using ClosedHandler = std::function<void()>;

    void SetLoadedHandler(LoadedHandler handler);
    void SetFailedHandler(FailedHandler handler);
    void SetClosedHandler(ClosedHandler handler);

    // Any thread.
    void DeliverLoaded(LoadedAd ad);
    void DeliverFailure(const QString& message);
    // Main thread: the advert was closed by the user.
    void DeliverClosed();
    void Retire();

    [[nodiscard]] bool HasAd() const { return hasAd_.load(std::memory_order_acquire); }
    [[nodiscard]] std::optional<LoadedAd> Current() const;
    // The advert was used up (an interstitial shown): not loaded any more.
    void Consume();

  private:
    mutable std::mutex dataMutex_;
    std::optional<LoadedAd> ad_;
    std::atomic<bool> hasAd_{false};

    // Held while a handler runs, so that Retire cannot return during one.
    std::mutex deliveryMutex_;
    bool retired_ = false;
    LoadedHandler onLoaded_;
    FailedHandler onFailed_;
    ClosedHandler onClosed_;
};

}  // namespace quorvane
