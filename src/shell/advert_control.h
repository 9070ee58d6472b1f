#pragma once
// What the navigator asks of the advert controller. The application hands it the real one;
// tests of the page flow, which cannot reach an advertising network, record the calls.

namespace quorvane {

class AdvertControl {
  public:
    virtual ~AdvertControl() = default;
    virtual void Init(bool gdprApplicable, bool personalize) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
};

}  // namespace quorvane
