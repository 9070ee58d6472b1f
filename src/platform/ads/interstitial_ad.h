#pragma once
// A full-window interstitial of the house-ads package for one unit. Subscribe before loading:
// the loaded and failed handlers run on the package's worker thread, the closed handler on the
// main thread when the user closes the advert (see ad_slot.h). A loaded interstitial shows
// once; afterwards it is no longer loaded. Main-thread calls; Destroy (or the destructor)
// takes it off the screen and silences the loads in flight.

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "platform/ads/ad_request.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/interstitial_widget.h"

namespace quorvane {

class HouseAds;

class InterstitialAd {
  public:
    InterstitialAd(HouseAds& ads, QString unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void SetOnAdLoaded(AdSlot::LoadedHandler handler);
    void SetOnAdFailedToLoad(AdSlot::FailedHandler handler);
    void SetOnAdClosed(AdSlot::ClosedHandler handler);

    void LoadAd(const AdRequest& request);
    [[nodiscard]] bool IsLoaded() const { return !destroyed_ && slot_->HasAd(); }
    // Does nothing unless loaded and a host window is set.
    void Show();
    // What the close control does.
    void Close();
    void Destroy();

    [[nodiscard]] const QString& UnitId() const { return unitId_; }
    [[nodiscard]] bool IsShowing() const;
    [[nodiscard]] std::optional<AdCreative> ShownCreative() const;
    [[nodiscard]] InterstitialWidget* Widget() const { return widget_; }

  private:
    HouseAds& ads_;
    QString unitId_;
    std::shared_ptr<AdSlot> slot_;
    QPointer<InterstitialWidget> widget_;
    std::optional<AdCreative> shown_;
    bool showing_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvane
