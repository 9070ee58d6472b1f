/*
 * Builds the table of creatives and picks one for a load. Pick filters by format and test flag,
 * splits the matches into personalised and general ones, and lets the rotation number choose
 * within one group.
 */
#include "platform/ads/creative_catalog.h"

namespace quorvane {
namespace {

// The id doubles as the file name: "banner_test" reads ":/ads/banner_test.svg", so renaming one
// means renaming the other.
AdCreative Make(const char* id, AdFormat format, const char* caption, const char* tag = "") {
    return {QString::fromLatin1(id),
            format,
            QStringLiteral(":/ads/%1.svg").arg(QString::fromLatin1(id)),
            QString::fromUtf8(caption),
            QStringLiteral("Ad"),
            QString::fromLatin1(tag),
            false};
}

AdCreative MakeTest(const char* id, AdFormat format) {
    AdCreative creative = Make(id, format, "Test ad");
    creative.label = QStringLiteral("Test ad");
    creative.test = true;
    return creative;
}

}  // namespace

CreativeCatalog CreativeCatalog::BuiltIn() {
    using enum AdFormat;
    return CreativeCatalog({
        Make("banner_hard_mode", Banner, "Try hard mode"),
        Make("banner_achievements", Banner, "Collect every achievement"),
        Make("banner_play_black", Banner, "Play as Black: the computer moves first"),
        Make("banner_next_medium", Banner, "You beat Easy. Ready for Medium?", "won_easy"),
        Make("banner_next_hard", Banner, "Medium mastered? Try hard mode", "won_med"),
        MakeTest("banner_test", Banner),
        Make("interstitial_hard_mode", Interstitial, "Try hard mode"),
        Make("interstitial_statistics", Interstitial, "Every game counts: see your statistics"),
        Make("interstitial_champion", Interstitial, "You beat Hard. Now win it as Black",
             "won_hard"),
        MakeTest("interstitial_test", Interstitial),
    });
}

std::optional<AdCreative> CreativeCatalog::Pick(AdFormat format, bool test,
                                                bool personalisationAllowed,
                                                const QStringList& audience,
                                                std::uint64_t rotation) const {
    // Pointers into creatives_, which stays unchanged during the call; the chosen creative is
    // copied on return.
    std::vector<const AdCreative*> personal;
    std::vector<const AdCreative*> general;
    for (const AdCreative& c : creatives_) {
        if (c.format != format || c.test != test) {
            continue;
        }
        if (!c.Personalised()) {
            general.push_back(&c);
        } else if (personalisationAllowed && audience.contains(c.audienceTag)) {
            personal.push_back(&c);
        }
    }
    // A single personalised match shuts out the general creatives. With "won_easy" and "won_med"
    // both in the audience, even rotations give banner_next_medium and odd ones banner_next_hard.
    const auto& candidates = personal.empty() ? general : personal;
    // Checked before the modulo below, which would otherwise divide by zero.
    if (candidates.empty()) {
        return std::nullopt;
    }
    return *candidates[rotation % candidates.size()];
}

}  // namespace quorvane
