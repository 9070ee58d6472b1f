#include <QApplication>

#include "app/app_services.h"
#include "app/main_window.h"
#include "platform/app_data_folder.h"
#include "platform/app_log_sink.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setOrganizationName("Quorvane");
    QApplication::setApplicationVersion(QUORVANE_VERSION);
    const QString dataFolder = quorvane::AppDataFolder();
    quorvane::InstallAppLogSink(dataFolder);

    quorvane::AppServices services(quorvane::AppServices::ProductionParts(dataFolder));
    services.frameLoop().Start();
    quorvane::MainWindow window(services);
    services.legal().Init();
    services.ads().Init(services.legal().isGDPRDone(), services.legal().personalizeAds());
    window.StartGame(false, quorvane::Difficulty::DIFFICULTY_MEDIUM);
    window.show();
    return QApplication::exec();
}
