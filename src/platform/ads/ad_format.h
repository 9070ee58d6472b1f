#pragma once
// The advert formats of the house-ads package and the banner's size and place.

namespace quorvane {

enum class AdFormat { Banner, Interstitial };

// The standard banner is 320×50; on screen it is scaled to the window's width.
struct AdSize {
    int width;
    int height;
    bool operator==(const AdSize&) const = default;
};
inline constexpr AdSize kStandardBannerSize{320, 50};

enum class AdPosition { Bottom };

}  // namespace quorvane
