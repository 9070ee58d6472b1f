#pragma once
// The navigator's advert calls, carried out by the advert controller. Ads must outlive this.

#include "services/ads.h"
#include "shell/advert_control.h"

namespace quorvane {

class AdsControl final : public AdvertControl {
  public:
    explicit AdsControl(Ads& ads) : ads_(ads) {}
    void Init(bool gdprApplicable, bool personalize) override {
        ads_.Init(gdprApplicable, personalize);
    }
    void ShowBanner() override { ads_.ShowBanner(); }
    void HideBanner() override { ads_.HideBanner(); }
    void ShowInterstitial() override { ads_.ShowInterstitial(); }

  private:
    Ads& ads_;
};

}  // namespace quorvane
