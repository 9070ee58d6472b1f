/*
 * Turns dialog answers into stored numbers and back, and works out whether the law applies here.
 * ShowDialog seeds the toggles from the store through GetConsentState, and the dialog's closed
 * signal brings the answers back to RecordAnswers, so both directions share StateKey and
 * IsValidIdentifier. The region is worked out afresh on each call from the override, the locale
 * and the time zone. The open dialog is held by a guarded pointer, which turns null once the
 * dialog has deleted itself.
 */
#include "platform/consent/consent_package.h"

#include <QDesktopServices>
#include <QRegularExpression>

#include "platform/consent/data_protection_region.h"
#include "platform/log.h"

namespace quorvane {
namespace {

// The + asks for at least one character, so an empty identifier is refused.
bool IsValidIdentifier(const QString& identifier) {
    static const QRegularExpression pattern("^[a-z0-9_]+$");
    return pattern.match(identifier).hasMatch();
}

}  // namespace

ConsentPackage::ConsentPackage(SettingsStore& settings, QWidget* host)
    : settings_(settings), host_(host) {}

ConsentPackage::~ConsentPackage() {
    // The dialog's connections capture this, so it must not outlive the package. If the dialog has
    // already gone, the pointer is null and the delete does nothing.
    delete dialog_.data();
}

QString ConsentPackage::RegionCode() const {
    RegionSources sources;
    sources.overrideCode = qEnvironmentVariable(kRegionEnvironmentVariable);
    // A variable that names no region does not hide the setting: with "Germany" in the variable
    // and "de" in the setting, the override becomes "de", which ResolveRegionCode turns into "DE".
    if (NormalizeRegionCode(sources.overrideCode).isEmpty()) {
        sources.overrideCode = settings_.GetString(kRegionSettingKey, {});
    }
    sources.localeTerritory = SystemLocaleTerritory();
    if (sources.localeTerritory == QLocale::AnyTerritory) {
        sources.timeZoneTerritory = SystemTimeZoneTerritory();
    }
    return ResolveRegionCode(sources);
}

bool ConsentPackage::IsDataProtectionApplicable() const {
    return DataProtectionApplies(RegionCode());
}

QString ConsentPackage::StateKey(const QString& identifier) {
    return QStringLiteral("consent_") + identifier;
}

ConsentState ConsentPackage::GetConsentState(const QString& identifier) const {
    if (!IsValidIdentifier(identifier)) {
        return ConsentState::NotAnswered;
    }
    // A stored number other than 1 or 2, such as 7, counts as not answered instead of being cast
    // to a state that does not exist.
    switch (settings_.GetInt(StateKey(identifier), 0)) {
        case static_cast<int>(ConsentState::No):
            return ConsentState::No;
        case static_cast<int>(ConsentState::Yes):
            return ConsentState::Yes;
        default:
            return ConsentState::NotAnswered;
    }
}

ConsentDialog* ConsentPackage::ShowDialog(const ConsentDialogContent& content,
                                          std::function<void()> onClosed) {
    if (host_ == nullptr) {
        log::Warning("Consent dialog: no window to show it over");
        return nullptr;
    }
    QHash<QString, bool> values;
    for (const ConsentSection& section : content.sections) {
        const auto* toggle = std::get_if<ConsentToggleSection>(&section);
        if (toggle == nullptr) {
            continue;
        }
        // The toggle is still shown: GetConsentState reports it as not answered, so it starts from
        // initialValue, and RecordAnswers skips it on closing.
        if (!IsValidIdentifier(toggle->identifier)) {
            log::Warning("Consent dialog: invalid identifier \"" +
                         toggle->identifier.toStdString() + "\", its answer is not kept");
        }
        const ConsentState state = GetConsentState(toggle->identifier);
        if (state != ConsentState::NotAnswered) {
            values.insert(toggle->identifier, state == ConsentState::Yes);
        }
    }
    // Deleting the old dialog, instead of closing it, drops its answers unrecorded.
    delete dialog_.data();
    auto* dialog = new ConsentDialog(content, values, *host_);
    dialog_ = dialog;
    // The dialog is the context object of both connections, so they end with it.
    QObject::connect(dialog, &ConsentDialog::linkActivated, dialog,
                     [this](const QUrl& url) { (void)OpenLink(url); });
    QObject::connect(dialog, &ConsentDialog::closed, dialog,
                     [this, onClosed = std::move(onClosed)](const QHash<QString, bool>& answers) {
                         RecordAnswers(answers);
                         if (onClosed) {
                             onClosed();
                         }
                     });
    dialog->show();
    return dialog;
}

// An untouched toggle is recorded too: one that was not answered and started at true is stored as
// 2. The store is saved once, after the loop, however many toggles there are.
void ConsentPackage::RecordAnswers(const QHash<QString, bool>& toggleValues) {
    for (auto it = toggleValues.cbegin(); it != toggleValues.cend(); ++it) {
        if (IsValidIdentifier(it.key())) {
            settings_.SetInt(StateKey(it.key()),
                             static_cast<int>(it.value() ? ConsentState::Yes : ConsentState::No));
        }
    }
    (void)settings_.Save();
}

bool ConsentPackage::OpenLink(const QUrl& url) {
    // Only these three schemes reach the desktop. A link such as "page.html" has an empty scheme
    // and is refused as well.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "https" && scheme != "http" && scheme != "file")) {
        log::Warning("Consent: refusing to open link \"" + url.toString().toStdString() + "\"");
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        log::Warning("Consent: could not open link \"" + url.toString().toStdString() + "\"");
        return false;
    }
    return true;
}

}  // namespace quorvane
