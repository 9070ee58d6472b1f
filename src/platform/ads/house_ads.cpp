/*
 * Serves adverts from the catalog to the slots of banners and interstitials. Load makes its
 * decisions on the calling thread: scripted fault, readiness, unit, consent and choice of
 * creative. It then submits a job that draws the picture and delivers it, or the failure, to the
 * slot. Initialize goes through the same worker, so a load made before that job has run is
 * answered with a failure.
 */
#include "platform/ads/house_ads.h"

#include <QPainter>
#include <QSvgRenderer>

#include "platform/log.h"

namespace quorvane {
namespace {

// Creatives are drawn once per load at a size that stays sharp on large windows.
QSize RenderSize(AdFormat format) {
    // The banner size is three times 320×50 each way, so scaling it to the strip keeps its
    // proportions.
    return format == AdFormat::Banner ? QSize(960, 150) : QSize(720, 1280);
}

// Runs on the worker thread: reading and drawing the picture is the "download".
std::optional<QImage> RenderCreative(const AdCreative& creative) {
    QSvgRenderer renderer(creative.resource);
    if (!renderer.isValid()) {
        return std::nullopt;
    }
    QImage image(RenderSize(creative.format), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the SVG draws nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Ended by hand because the return moves the image out before the painter would be destroyed.
    painter.end();
    return image;
}

}  // namespace

HouseAds::HouseAds(MainThreadPoster postToMainThread, QWidget* host, HouseAdsUnits units,
                   CreativeCatalog catalog)
    : post_(std::move(postToMainThread)),
      host_(host),
      units_(std::move(units)),
      catalog_(std::move(catalog)) {}

HouseAds::~HouseAds() = default;

void HouseAds::Initialize(std::function<void(const AdsInitializationStatus&)> onComplete) {
    // onComplete runs on the worker thread, after the flag is set.
    worker_.Submit(std::chrono::milliseconds(0), [this, onComplete = std::move(onComplete)] {
        initialized_.store(true);
        if (onComplete) {
            onComplete(AdsInitializationStatus{true, QStringLiteral("House ads ready")});
        }
    });
}

void HouseAds::RunOnMainThread(std::function<void()> action) {
    if (post_) {
        post_(std::move(action));
    } else {
        log::Warning("House ads: no main-thread queue, action dropped");
    }
}

std::unique_ptr<BannerView> HouseAds::CreateBanner(const QString& unitId, AdSize size,
                                                   AdPosition position) {
    return std::make_unique<BannerView>(*this, unitId, size, position);
}

std::unique_ptr<InterstitialAd> HouseAds::CreateInterstitial(const QString& unitId) {
    return std::make_unique<InterstitialAd>(*this, unitId);
}

bool HouseAds::WaitUntilIdle(std::chrono::milliseconds timeout) {
    return worker_.WaitUntilIdle(timeout);
}

// A refusal in the request wins over everything else. Next, "gdpr" = "1" requires
// "gdpr_consent_available" = "true", and a missing value counts as no consent. Only then does the
// mediation choice count, with an unset one meaning allowed.
bool HouseAds::PersonalisationAllowed(const AdRequest& request) const {
    if (request.AsksNonPersonalized()) {
        return false;
    }
    const bool lawApplies = mediationConsent_.value("gdpr") == QStringLiteral("1");
    if (lawApplies && mediationConsent_.value("gdpr_consent_available") != QStringLiteral("true")) {
        return false;
    }
    return mediationPersonalized_.value_or(true);
}

// Empty means the unit is usable. Units are checked per format, so an id listed only for banners
// is a problem for an interstitial.
std::optional<QString> HouseAds::UnitProblem(const QString& unitId, AdFormat format) const {
    const bool banner = format == AdFormat::Banner;
    const QString testUnit = QString::fromLatin1(banner ? kTestBannerUnit : kTestInterstitialUnit);
    const QStringList& units = banner ? units_.banner : units_.interstitial;
    if (unitId == testUnit || units.contains(unitId)) {
        return std::nullopt;
    }
    return QStringLiteral("No %1 unit \"%2\"")
        .arg(banner ? QStringLiteral("banner") : QStringLiteral("interstitial"), unitId);
}

void HouseAds::Load(const std::shared_ptr<AdSlot>& slot, const QString& unitId, AdFormat format,
                    const AdRequest& request) {
    // Recorded before any decision, so refused and unanswered loads are listed too.
    requests_.push_back({unitId, format, request});
    // Uses up a directive even if the load then fails for another reason, such as a missing
    // initialisation.
    const std::optional<AdFaultScript::Directive> fault = faults_.Take(format);
    if (fault && fault->kind == AdFaultScript::Kind::NeverAnswer) {
        return;
    }
    std::optional<QString> problem;
    if (!IsInitialized()) {
        problem = QStringLiteral("The ads package is not initialised");
    } else {
        problem = UnitProblem(unitId, format);
    }
    // A real problem keeps its own message; the scripted one applies only to a load that would
    // otherwise go on.
    if (!problem && fault && fault->kind == AdFaultScript::Kind::Fail) {
        problem = fault->message;
    }

    std::optional<AdCreative> creative;
    if (!problem) {
        const bool personal = PersonalisationAllowed(request);
        // The audience is asked for only when personalisation is allowed.
        const QStringList audience = personal && audience_ ? audience_() : QStringList();
        const bool test =
            unitId == QString::fromLatin1(format == AdFormat::Banner ? kTestBannerUnit
                                                                     : kTestInterstitialUnit);
        // The rotation advances only for loads that get this far, so refused ones do not skip a
        // creative.
        creative = catalog_.Pick(format, test, personal, audience, rotation_++);
        if (!creative) {
            problem = QStringLiteral("No fill");
        }
    }

    const auto delay = fault && fault->kind == AdFaultScript::Kind::Delay
                           ? fault->delay
                           : std::chrono::milliseconds(0);
    // Failures go through the worker as well, so no handler runs inside Load and a scripted delay
    // holds them back too. The job shares ownership of the slot and has its own copy of the
    // creative, so it can finish after the advert object is gone. Without a problem, creative is
    // set.
    worker_.Submit(delay, [slot, problem = std::move(problem), creative = std::move(creative)] {
        if (problem) {
            slot->DeliverFailure(*problem);
            return;
        }
        std::optional<QImage> image = RenderCreative(*creative);
        if (!image) {
            slot->DeliverFailure(
                QStringLiteral("Creative \"%1\" could not be read").arg(creative->id));
            return;
        }
        slot->DeliverLoaded({*creative, std::move(*image)});
    });
}

}  // namespace quorvane
