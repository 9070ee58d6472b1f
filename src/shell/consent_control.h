#pragma once
// What the navigator asks of the consent handler it creates at start-up (see Navigator).
// isGDPRApplicable may take a moment: it can ask the device's region.

namespace quorvane {

class ConsentControl {
  public:
    virtual ~ConsentControl() = default;
    virtual void Init() = 0;
    [[nodiscard]] virtual bool isGDPRDone() const = 0;
    [[nodiscard]] virtual bool isGDPRApplicable() = 0;
    [[nodiscard]] virtual bool personalizeAds() = 0;
    // Shows the consent dialog and returns at once.
    virtual void ShowGDPRConsentDialogAndWait() = 0;
};

}  // namespace quorvane
