#pragma once
// One of our own advert pictures: which format it fills, where its SVG lives, what it says,
// and whether it is chosen from what the user has done (personalised) or shown to anyone.

#include <QString>

#include "platform/ads/ad_format.h"

namespace quorvane {

struct AdCreative {
    QString id;
    AdFormat format = AdFormat::Banner;
    QString resource;     // an SVG, normally ":/ads/<name>.svg"
    QString caption;      // what it advertises, for people and for screen readers
    QString label;        // the badge in its corner: "Ad", or "Test ad" from the test units
    QString audienceTag;  // set on personalised creatives only
    bool test = false;

    [[nodiscard]] bool Personalised() const { return !audienceTag.isEmpty(); }
    bool operator==(const AdCreative&) const = default;
};

}  // namespace quorvane
