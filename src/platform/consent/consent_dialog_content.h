#pragma once
// What a consent dialog shows: a heading, sections in order (a toggle or a button each) and
// privacy-policy links. Plain values; the button's handler runs on the main thread.

#include <QString>
#include <QUrl>
#include <functional>
#include <variant>
#include <vector>

namespace quorvane {

struct ConsentToggleSection {
    QString identifier;  // the consent identifier whose state the toggle sets
    QString title;
    QString description;
    bool initialValue = true;  // used while the identifier is not answered
};

struct ConsentButtonSection {
    QString title;
    QString description;
    QString buttonLabel;
    std::function<void()> onClick;
};

using ConsentSection = std::variant<ConsentToggleSection, ConsentButtonSection>;

struct PrivacyPolicyLink {
    QString title;
    QUrl url;
};

struct ConsentDialogContent {
    QString heading;
    std::vector<ConsentSection> sections;
    std::vector<PrivacyPolicyLink> links;
};

}  // namespace quorvane
