#pragma once
// Our consent package: whether the data-protection law applies to this device, the user's
// answer per consent identifier, and the consent dialog.
//
// Answers live in the settings store under "consent_" followed by the identifier (0 not
// answered, 1 no, 2 yes); closing the dialog records every toggle and saves the store before
// the closed handler runs. Identifiers are lower-case letters, digits and underscores. The
// dialog is shown over the host window without waiting (at most one at a time: showing
// another replaces it, without calling the first one's handler). Main thread only; the store
// and the host must outlive the package, which removes an open dialog when it goes.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "platform/consent/consent_dialog.h"
#include "platform/consent/consent_dialog_content.h"
#include "platform/consent/consent_state.h"
#include "platform/settings_store.h"

namespace quorvane {

class ConsentPackage {
  public:
    explicit ConsentPackage(SettingsStore& settings, QWidget* host = nullptr);
    ~ConsentPackage();
    ConsentPackage(const ConsentPackage&) = delete;
    ConsentPackage& operator=(const ConsentPackage&) = delete;

    void SetHost(QWidget* host) { host_ = host; }

    // The region this device counts as (see data_protection_region.h); empty when unknown.
    [[nodiscard]] QString RegionCode() const;
    [[nodiscard]] bool IsDataProtectionApplicable() const;

    [[nodiscard]] ConsentState GetConsentState(const QString& identifier) const;
    [[nodiscard]] static QString StateKey(const QString& identifier);

    // Null, with a warning, when there is no host window.
    ConsentDialog* ShowDialog(const ConsentDialogContent& content, std::function<void()> onClosed);
    [[nodiscard]] ConsentDialog* OpenDialog() const { return dialog_; }

    // Opens a web or file link with the desktop's handler. Other schemes are refused; both a
    // refusal and a failure log a warning and return false.
    bool OpenLink(const QUrl& url);

  private:
    void RecordAnswers(const QHash<QString, bool>& toggleValues);

    SettingsStore& settings_;
    QPointer<QWidget> host_;
    QPointer<ConsentDialog> dialog_;
};

}  // namespace quorvane
