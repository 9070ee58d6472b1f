#pragma once
// A banner of the house-ads package, created for one unit. Subscribe before loading: the
// loaded and failed handlers run on the package's worker thread (see ad_slot.h). Loading,
// showing and hiding are main-thread calls and return at once; a shown banner appears when a
// creative is loaded and stays hidden until Show(). Destroy (or the destructor) removes it
// from the screen and silences the loads still in flight.

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "platform/ads/ad_format.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/banner_widget.h"

namespace quorvane {

class HouseAds;

class BannerView {
  public:
    BannerView(HouseAds& ads, QString unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void SetOnBannerAdLoaded(AdSlot::LoadedHandler handler);
    void SetOnBannerAdLoadFailed(AdSlot::FailedHandler handler);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    [[nodiscard]] const QString& UnitId() const { return unitId_; }
    [[nodiscard]] bool IsLoaded() const { return slot_->HasAd(); }
    // On screen: shown, loaded and in a visible window.
    [[nodiscard]] bool IsVisible() const;
    [[nodiscard]] std::optional<AdCreative> ShownCreative() const;
    // Null without a host window or once destroyed.
    [[nodiscard]] BannerWidget* Widget() const { return widget_; }

  private:
    HouseAds& ads_;
    QString unitId_;
    std::shared_ptr<AdSlot> slot_;
    QPointer<BannerWidget> widget_;
    std::optional<AdCreative> shown_;
    bool destroyed_ = false;
};

}  // namespace quorvane
