/*
 * Names the application, installs the log sink, builds the services and then the window over them,
 * and runs the event loop until exit. The locals are destroyed in reverse, so the window goes
 * before the advert adapter and the services, and QApplication goes last. Two environment
 * variables switch on optional helpers.
 */
#include <QApplication>

#include "app/ads_control.h"
#include "app/app_services.h"
#include "app/legal_control.h"
#include "app/main_window.h"
#include "app/scene_probe.h"
#include "app/title_drawn_reporter.h"
#include "platform/app_data_folder.h"
#include "platform/app_log_sink.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setOrganizationName("Quorvane");
    // The analytics factory reads the version while AppServices is being constructed, so it is set
    // before that.
    QApplication::setApplicationVersion(QUORVANE_VERSION);
    const QString dataFolder = quorvane::AppDataFolder();
    quorvane::InstallAppLogSink(dataFolder);

    quorvane::AppServices services(quorvane::AppServices::ProductionParts(dataFolder));
    quorvane::AdsControl ads(services.ads());
    quorvane::MainWindow window(services, ads, [&services] {
        return std::make_unique<quorvane::LegalControl>(services.legal());
    });
    if (qEnvironmentVariableIsSet(quorvane::SceneProbe::kEnvironmentVariable)) {
        new quorvane::SceneProbe(window,
                                 qEnvironmentVariable(quorvane::SceneProbe::kEnvironmentVariable));
    }
    if (qEnvironmentVariableIsSet(quorvane::TitleDrawnReporter::kEnvironmentVariable)) {
        new quorvane::TitleDrawnReporter(
            window.page("TitlePage"), window.navigator(),
            qEnvironmentVariable(quorvane::TitleDrawnReporter::kEnvironmentVariable) == "exit");
    }
    services.frameLoop().Start();
    window.show();
    return QApplication::exec();
}
