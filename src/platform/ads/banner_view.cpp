/*
 * Joins a slot, shared with the loads in flight, to a widget parented to the host window. LoadAd
 * fills the slot through the package, and Show copies the slot's advert into the widget and docks
 * it. A finished load does not touch the widget, so Show has to follow it.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/house_ads.h"

namespace quorvane {

BannerView::BannerView(HouseAds& ads, QString unitId, AdSize size, AdPosition)
    : ads_(ads), unitId_(std::move(unitId)), slot_(std::make_shared<AdSlot>()) {
    if (QWidget* host = ads_.Host()) {
        widget_ = new BannerWidget(size, *host);
    }
}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::SetOnBannerAdLoaded(AdSlot::LoadedHandler handler) {
    slot_->SetLoadedHandler(std::move(handler));
}

void BannerView::SetOnBannerAdLoadFailed(AdSlot::FailedHandler handler) {
    slot_->SetFailedHandler(std::move(handler));
}

void BannerView::LoadAd(const AdRequest& request) {
    if (!destroyed_) {
        ads_.Load(slot_, unitId_, AdFormat::Banner, request);
    }
}

void BannerView::Show() {
    if (destroyed_ || widget_ == nullptr) {
        return;
    }
    std::optional<LoadedAd> ad = slot_->Current();
    if (!ad) {
        return;
    }
    // An empty shown_ differs from any creative, so the first Show sets the picture; showing the
    // same creative again keeps it.
    if (shown_ != ad->creative || widget_->Label().isEmpty()) {
        widget_->SetCreative(ad->image, ad->creative.caption, ad->creative.label);
        shown_ = ad->creative;
    }
    widget_->ShowDocked();
}

void BannerView::Hide() {
    if (widget_ != nullptr) {
        widget_->HideDocked();
    }
}

void BannerView::Destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    slot_->Retire();
    // The host may have deleted its child already; the QPointer is then null and the delete does
    // nothing.
    delete widget_.data();
    shown_.reset();
}

bool BannerView::IsVisible() const {
    return widget_ != nullptr && widget_->isVisible();
}

std::optional<AdCreative> BannerView::ShownCreative() const {
    return IsVisible() ? shown_ : std::nullopt;
}

}  // namespace quorvane
