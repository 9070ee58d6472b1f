/*
 * Maps a feature to a settings key through its enum value, so that asking and marking use the same
 * key.
 */
#include "shell/new_wizard.h"

#include "platform/settings_store.h"

namespace quorvane {
namespace {
NewWizard* instance = nullptr;
}  // namespace

NewWizard::NewWizard(SettingsStore& store) : store_(store) {}

NewWizard::~NewWizard() {
    // Another wizard may have been started since; its pointer must survive this destructor.
    if (instance == this) {
        instance = nullptr;
    }
}

void NewWizard::Start() {
    instance = this;
}

NewWizard* NewWizard::Instance() {
    return instance;
}

QString NewWizard::KeyOf(NewFeature feature) {
    // The enum value is the index, so the enum and the array must grow together in the same order;
    // at() throws for a feature without an entry.
    return QString::fromLatin1(keys.at(static_cast<std::size_t>(feature)));
}

bool NewWizard::IsFirstTime(NewFeature feature) const {
    return !store_.HasKey(KeyOf(feature));
}

void NewWizard::SetUserSeen(NewFeature feature) {
    store_.SetInt(KeyOf(feature), 1);
    (void)store_.Save();
}

}  // namespace quorvane
