#include "platform/app_data_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/log.h"

namespace quorvane {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

}  // namespace

bool IsPrivateFolder(const QString& folder) {
    // The "User" bits repeat the owner's for the current user: only owner, group and others.
    constexpr QFileDevice::Permissions kModeBits =
        kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFile::permissions(folder) & kModeBits) == kOwnerOnly;
}

QString AppDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        log::Warning("Could not create the application data folder \"" + folder.toStdString() +
                     "\"");
        return folder;
    }
    // The settings in it hold the seat of a running online game (its reconnection token): the
    // folder is the user's alone, as data folders should be.
    if (!IsPrivateFolder(folder) && !QFile::setPermissions(folder, kOwnerOnly)) {
        log::Warning("Could not make the application data folder \"" + folder.toStdString() +
                     "\" private");
    }
    return folder;
}

}  // namespace quorvane
