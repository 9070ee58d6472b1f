#include <QApplication>

#include "app/main_window.h"
#include "platform/app_data_folder.h"
#include "platform/app_log_sink.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setOrganizationName("Quorvane");
    quorvane::InstallAppLogSink(quorvane::AppDataFolder());

    quorvane::MainWindow window;
    window.StartGame(false, quorvane::Difficulty::DIFFICULTY_MEDIUM);
    window.show();
    return QApplication::exec();
}
