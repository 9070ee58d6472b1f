#pragma once
// The navigator's consent calls, carried out by the run's consent handler, which must outlive
// this.

#include "services/legal_crap.h"
#include "shell/consent_control.h"

namespace quorvane {

class LegalControl final : public ConsentControl {
  public:
    explicit LegalControl(LegalCrap& legal) : legal_(legal) {}
    void Init() override { legal_.Init(); }
    [[nodiscard]] bool isGDPRDone() const override { return legal_.isGDPRDone(); }
    [[nodiscard]] bool isGDPRApplicable() override { return legal_.isGDPRApplicable(); }
    [[nodiscard]] bool personalizeAds() override { return legal_.personalizeAds(); }
    void ShowGDPRConsentDialogAndWait() override { legal_.ShowGDPRConsentDialogAndWait(); }

  private:
    LegalCrap& legal_;
};

}  // namespace quorvane
