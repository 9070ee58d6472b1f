#include <QApplication>

#include "app/app_services.h"
#include "app/main_window.h"
#include "platform/app_data_folder.h"
#include "platform/app_log_sink.h"
#include "shell/advert_control.h"
#include "shell/consent_control.h"

namespace {

// Placeholders until the consent and advert services are wired in.
class NoAdverts final : public quorvane::AdvertControl {
  public:
    void Init(bool, bool) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
};

class NoConsent final : public quorvane::ConsentControl {
  public:
    void Init() override {}
    [[nodiscard]] bool isGDPRDone() const override { return false; }
    [[nodiscard]] bool isGDPRApplicable() override { return false; }
    [[nodiscard]] bool personalizeAds() override { return true; }
    void ShowGDPRConsentDialogAndWait() override {}
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setOrganizationName("Quorvane");
    QApplication::setApplicationVersion(QUORVANE_VERSION);
    const QString dataFolder = quorvane::AppDataFolder();
    quorvane::InstallAppLogSink(dataFolder);

    quorvane::AppServices services(quorvane::AppServices::ProductionParts(dataFolder));
    NoAdverts ads;
    quorvane::SettingsStore& settings = services.settings();
    quorvane::MainWindow window(quorvane::WindowServices{
        settings, services.frameLoop(), services.tracker(), ads, services.newWizard(),
        [] { return std::make_unique<NoConsent>(); },
        [](quorvane::Difficulty, bool, int, quorvane::Engine::WinMethod) {},
        [&settings] { return quorvane::StatisticsTotals{}; }});
    services.frameLoop().Start();
    window.show();
    return QApplication::exec();
}
