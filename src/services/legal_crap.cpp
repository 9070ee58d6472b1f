/*
 * Decides whether adverts may be personalised and runs the consent dialog that settles it. Until
 * the dialog has been closed once, personalizeAds goes by the region answer from
 * ReadApplicability; afterwards it goes by the choice held in the consent package. Init must run
 * before the first decision, as it restores the "done" flag from the store. Callbacks handed out
 * hold a weak copy of self_, which expires with this object.
 */
#include "services/legal_crap.h"

#include <QUrl>

#include "platform/log.h"

namespace quorvane {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

LegalCrap::LegalCrap(SettingsStore& settings, ConsentPackage& consent,
                     const Reachability& reachability, DashboardLinkFetch fetchDashboardLink,
                     LegalCrapConfig config)
    : settings_(settings),
      consent_(consent),
      reachability_(reachability),
      fetchDashboardLink_(std::move(fetchDashboardLink)),
      config_(std::move(config)),
      self_(std::make_shared<LegalCrap*>(this)) {}

void LegalCrap::Init() {
    if (inited_) {
        return;
    }
    // The key's presence alone counts, whatever its value.
    isGDPRDone_ = settings_.HasKey(KEY_GDPR_DONE);
    inited_ = true;
}

LegalCrap::Applicability LegalCrap::ReadApplicability() {
    if (settings_.HasKey(KEY_GDPR_APPLICABLE)) {
        log::Info("GDPR Applicable - serving from cache");
        return {settings_.GetInt(KEY_GDPR_APPLICABLE, 0) == 1, true};
    }
    log::Info("GDPR Applicable - serving from query");
    const bool answer = consent_.IsDataProtectionApplicable();
    // An answer obtained without a network is dropped, not cached, so the next call asks again.
    // The false returned here is marked untrusted, which personalizeAds needs to tell it from a
    // real "does not apply".
    if (!IsReachable(reachability_.Current())) {
        return {false, false};
    }
    settings_.SetInt(KEY_GDPR_APPLICABLE, answer ? 1 : 0);
    log::Info(std::string("GDPR Applicable - cached result ") + TrueFalse(answer));
    return {answer, true};
}

bool LegalCrap::isGDPRApplicable() {
    return ReadApplicability().applicable;
}

bool LegalCrap::personalizeAds() {
    if (isGDPRDone_) {
        return consent_.GetConsentState(ADS_CONSENT) == ConsentState::Yes;
    }
    const Applicability applicability = ReadApplicability();
    // A cached 0 gives {false, true} and allows personalisation; a cached 1 gives {true, true} and
    // an offline query {false, false}, and both refuse it.
    return applicability.trusted && !applicability.applicable;
}

ConsentDialogContent LegalCrap::DialogContent() {
    ConsentDialogContent content;
    content.heading = QStringLiteral("Privacy settings");
    content.sections.emplace_back(ConsentToggleSection{
        ADS_CONSENT, QStringLiteral("Ads Personalization"),
        QStringLiteral("When enabled, you will see ads that are more relevant to you. Otherwise, "
                       "you will still receive ads, but they will no longer be personalized for "
                       "you."),
        true});
    std::weak_ptr<LegalCrap*> weak = self_;
    content.sections.emplace_back(ConsentButtonSection{
        config_.analyticsProductName,
        QStringLiteral("We collect high level data on how you use the game, to optimize the "
                       "gameplay and improve the game with new enjoyable content. You can see "
                       "your collected data or change your settings from the dashboard."),
        QStringLiteral("Open Dashboard"), [weak] {
            if (auto self = weak.lock()) {
                (*self)->AnalyticsButtonClicked();
            }
        }});
    content.links = config_.links;
    return content;
}

void LegalCrap::ShowGDPRConsentDialogAndWait() {
    // The dialog can close after this object is gone, so the handler locks the weak copy before
    // using it.
    std::weak_ptr<LegalCrap*> weak = self_;
    (void)consent_.ShowDialog(DialogContent(), [weak] {
        if (auto self = weak.lock()) {
            (*self)->OnDialogClosed();
        }
    });
}

void LegalCrap::DoLegalThings() {
    ShowGDPRConsentDialogAndWait();
}

// Only the fact that the dialog was completed is recorded here; the choice is read from the
// consent package. Setting the flag in memory makes personalizeAds switch over within this run, as
// a repeated Init would not reread the store.
void LegalCrap::OnDialogClosed() {
    isGDPRDone_ = true;
    settings_.SetInt(KEY_GDPR_DONE, 1);
    (void)settings_.Save();
}

void LegalCrap::AnalyticsButtonClicked() {
    // Captures nothing, so it can still log after this object is gone, while the success handler
    // needs consent_ and must lock first.
    const auto fail = [](const QString& error) {
        log::Error("Fetching the analytics dashboard link failed: " + error.toStdString());
    };
    // Calling an empty std::function would throw, so a missing service is reported as an ordinary
    // failure.
    if (!fetchDashboardLink_) {
        fail(QStringLiteral("no analytics service"));
        return;
    }
    std::weak_ptr<LegalCrap*> weak = self_;
    fetchDashboardLink_(
        [weak](const QString& link) {
            if (auto self = weak.lock()) {
                (void)(*self)->consent_.OpenLink(QUrl(link));
            }
        },
        fail);
}

}  // namespace quorvane
