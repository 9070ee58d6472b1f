#include "platform/app_data_folder.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/log.h"

namespace quorvane {

QString AppDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        log::Warning("Could not create the application data folder \"" + folder.toStdString() +
                     "\"");
    }
    return folder;
}

}  // namespace quorvane
