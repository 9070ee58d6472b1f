/*
 * Collects a request's extras through chainable calls, and treats a missing "npa" as not asking.
 */
#include "platform/ads/ad_request.h"

namespace quorvane {

AdRequest::Builder& AdRequest::Builder::AddExtra(const QString& key, const QString& value) {
    extras_.insert(key, value);
    return *this;
}

bool AdRequest::AsksNonPersonalized() const {
    return extras_.value(kNonPersonalizedExtra) == QStringLiteral("1");
}

}  // namespace quorvane
