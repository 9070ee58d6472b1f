#pragma once
// The consent dialog's configuration: the analytics product's name and the four privacy-policy
// links, read from a JSON resource:
//
//     { "analyticsProductName": "...", "links": [ { "title": "...", "url": "..." }, ... ] }
//
// A url "bundled:<file>#<section>" names a page shipped in ":/consent/"; it is copied into the
// "privacy" folder of the data folder (rewritten only when it differs) and becomes a file link,
// so a browser can open it. Other urls must be http, https or file links.

#include <QString>
#include <optional>
#include <vector>

#include "platform/consent/consent_dialog_content.h"

namespace quorvane {

inline constexpr char kDefaultLegalConfigResource[] = ":/consent/privacy_links.json";

struct LegalCrapConfig {
    QString analyticsProductName;
    std::vector<PrivacyPolicyLink> links;

    // Empty, with the reason in `error`, when the file is missing or malformed or a link
    // cannot be resolved.
    [[nodiscard]] static std::optional<LegalCrapConfig> Load(const QString& jsonPath,
                                                             const QString& dataFolder,
                                                             QString* error = nullptr);
    // The shipped configuration; on a failure to read it (a broken build) the product name
    // alone, with an error in the log.
    [[nodiscard]] static LegalCrapConfig LoadDefault(const QString& dataFolder);
};

// Resolves one url as described above; empty on failure, with the reason in `error`.
[[nodiscard]] std::optional<QUrl> ResolvePrivacyUrl(const QString& url, const QString& dataFolder,
                                                    QString* error);

}  // namespace quorvane
