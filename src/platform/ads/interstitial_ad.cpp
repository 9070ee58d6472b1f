/*
 * Takes one interstitial from load to close. A load hands the package a shared slot; Show takes
 * the loaded advert out of that slot and puts it in a widget made on first use, and Close hides
 * the widget and then reports the closing. Destroy is final: later loads and shows return without
 * effect.
 */
#include "platform/ads/interstitial_ad.h"

#include "platform/ads/house_ads.h"

namespace quorvane {

InterstitialAd::InterstitialAd(HouseAds& ads, QString unitId)
    : ads_(ads), unitId_(std::move(unitId)), slot_(std::make_shared<AdSlot>()) {}

InterstitialAd::~InterstitialAd() {
    Destroy();
}

void InterstitialAd::SetOnAdLoaded(AdSlot::LoadedHandler handler) {
    slot_->SetLoadedHandler(std::move(handler));
}

void InterstitialAd::SetOnAdFailedToLoad(AdSlot::FailedHandler handler) {
    slot_->SetFailedHandler(std::move(handler));
}

void InterstitialAd::SetOnAdClosed(AdSlot::ClosedHandler handler) {
    slot_->SetClosedHandler(std::move(handler));
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (!destroyed_) {
        ads_.Load(slot_, unitId_, AdFormat::Interstitial, request);
    }
}

void InterstitialAd::Show() {
    QWidget* host = ads_.Host();
    if (destroyed_ || host == nullptr) {
        return;
    }
    std::optional<LoadedAd> ad = slot_->Current();
    if (!ad) {
        return;
    }
    slot_->Consume();
    // Null on the first show, and again if the host window has deleted its child widget, since a
    // QPointer clears itself.
    if (widget_ == nullptr) {
        widget_ = new InterstitialWidget(*host);
        // With the widget as context, the connection ends when Destroy deletes it, so the captured
        // `this` is not used afterwards.
        QObject::connect(widget_, &InterstitialWidget::closeRequested, widget_,
                         [this] { Close(); });
    }
    widget_->SetCreative(ad->image, ad->creative.caption, ad->creative.label);
    shown_ = ad->creative;
    showing_ = true;
    widget_->ShowOverHost();
}

void InterstitialAd::Close() {
    if (!IsShowing()) {
        return;
    }
    showing_ = false;
    widget_->hide();
    shown_.reset();
    // Comes last so that a closed handler already finds IsShowing false.
    slot_->DeliverClosed();
}

void InterstitialAd::Destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    slot_->Retire();
    // Deleting null does nothing, which covers an advert that was never shown.
    delete widget_.data();
    shown_.reset();
    showing_ = false;
}

bool InterstitialAd::IsShowing() const {
    // If the host is destroyed during a show, showing_ stays true but the widget pointer is null.
    return showing_ && widget_ != nullptr;
}

std::optional<AdCreative> InterstitialAd::ShownCreative() const {
    return IsShowing() ? shown_ : std::nullopt;
}

}  // namespace quorvane
