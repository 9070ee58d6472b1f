#pragma once
// The creatives the house-ads package serves, and how one is picked for a load.

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ads/ad_creative.h"

namespace quorvane {

class CreativeCatalog {
  public:
    explicit CreativeCatalog(std::vector<AdCreative> creatives)
        : creatives_(std::move(creatives)) {}

    // Our own creatives, from the resources.
    [[nodiscard]] static CreativeCatalog BuiltIn();

    // Test loads get the format's test creative. Otherwise, when personalisation is allowed,
    // a personalised creative whose audience tag is in `audience`; failing that (or when it is
    // not allowed) one for anyone. `rotation` picks among the candidates. Empty when the
    // catalog has nothing that fits.
    [[nodiscard]] std::optional<AdCreative> Pick(AdFormat format, bool test,
                                                 bool personalisationAllowed,
                                                 const QStringList& audience,
                                                 std::uint64_t rotation) const;

    [[nodiscard]] const std::vector<AdCreative>& Creatives() const { return creatives_; }

  private:
    std::vector<AdCreative> creatives_;
};

}  // namespace quorvane
