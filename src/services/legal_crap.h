#pragma once
// The user's consent under the data-protection law: has the user been through the consent
// dialog, does the law apply here, may adverts be personalised; and the consent dialog itself.
//
// The region answer is cached in "gdpr_applicable" the first time it is read with the network
// reachable; without a network it reads false and nothing is cached. Adverts are personalised
// only when the user said yes in the dialog or, before that, when the law is known not to
// apply (a cached answer, or one read with the network reachable): an offline first run in a
// covered region must not count as consent. Closing the dialog stores "gdpr_done" and saves.
//
// Main thread only. The store, the package and the reachability must outlive this object; the
// dialog may outlive it (its handlers then do nothing).

#include <QString>
#include <functional>
#include <memory>

#include "platform/consent/consent_package.h"
#include "platform/network/reachability.h"
#include "platform/settings_store.h"
#include "services/legal_crap_config.h"

namespace quorvane {

class LegalCrap {
  public:
    static constexpr char ADS_CONSENT[] = "personalize_ads";
    static constexpr char KEY_GDPR_DONE[] = "gdpr_done";
    static constexpr char KEY_GDPR_APPLICABLE[] = "gdpr_applicable";

    // Asks the analytics service for the link of the user's data dashboard; exactly one of the
    // handlers runs later, on the main thread.
    using DashboardLinkFetch =
        std::function<void(std::function<void(const QString& link)> onSuccess,
                           std::function<void(const QString& error)> onFailure)>;

    LegalCrap(SettingsStore& settings, ConsentPackage& consent, const Reachability& reachability,
              DashboardLinkFetch fetchDashboardLink, LegalCrapConfig config);

    void Init();
    [[nodiscard]] bool isGDPRDone() const { return isGDPRDone_; }
    // Each read may ask the package and logs how it was answered.
    [[nodiscard]] bool isGDPRApplicable();
    [[nodiscard]] bool personalizeAds();

    // Shows the dialog and returns at once.
    void ShowGDPRConsentDialogAndWait();
    void DoLegalThings();
    void OnDialogClosed();
    void AnalyticsButtonClicked();

    [[nodiscard]] ConsentDialogContent DialogContent();

  private:
    struct Applicability {
        bool applicable;
        bool trusted;  // from the cache, or queried with the network reachable
    };
    [[nodiscard]] Applicability ReadApplicability();

    SettingsStore& settings_;
    ConsentPackage& consent_;
    const Reachability& reachability_;
    DashboardLinkFetch fetchDashboardLink_;
    LegalCrapConfig config_;
    bool inited_ = false;
    bool isGDPRDone_ = false;
    // Handlers that may run after this object is gone hold a weak copy.
    std::shared_ptr<LegalCrap*> self_;
};

}  // namespace quorvane
