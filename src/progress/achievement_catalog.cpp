/*
 * Turns achievement JSON into a catalog, or into the text that says why it was refused. FromJson
 * reads the settings first, then converts and checks the entries in order, and last looks up the
 * final achievement among the keys gathered on the way. The first problem ends the reading, so a
 * partly filled catalog is not returned. LoadGameAchievements feeds it the embedded resource and
 * turns a refusal into a logged error.
 */
#include "progress/achievement_catalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QSet>
#include <cmath>

#include "platform/log.h"

namespace quorvane {
namespace {

using Refusal = QString;

// Starts from the default settings and passes most of them as fallbacks, so a missing value or one
// of the wrong type leaves the default. The sounds, icons and final key have no such fallback and
// become empty instead.
[[nodiscard]] AchievementSettings ReadSettings(const QJsonObject& json) {
    AchievementSettings settings;
    settings.DisplayTime =
        static_cast<float>(json.value("DisplayTime").toDouble(settings.DisplayTime));
    settings.NumberOnScreen = json.value("NumberOnScreen").toInt(settings.NumberOnScreen);
    settings.ShowExactProgress = json.value("ShowExactProgress").toBool(settings.ShowExactProgress);
    settings.DisplayAchievements =
        json.value("DisplayAchievements").toBool(settings.DisplayAchievements);
    settings.AutoSave = json.value("AutoSave").toBool(settings.AutoSave);
    settings.SpoilerAchievementMessage =
        json.value("SpoilerAchievementMessage").toString(settings.SpoilerAchievementMessage);
    settings.AchievedSound = QUrl(json.value("AchievedSound").toString());
    settings.ProgressMadeSound = QUrl(json.value("ProgressMadeSound").toString());
    settings.LockedIcon = json.value("LockedIcon").toString();
    settings.AchievedIcon = json.value("AchievedIcon").toString();
    settings.UseFinalAchievement =
        json.value("UseFinalAchievement").toBool(settings.UseFinalAchievement);
    settings.FinalAchievementKey = json.value("FinalAchievementKey").toString();
    return settings;
}

// Does no checking: missing fields become empty, false or 0, and Problem decides afterwards
// whether that is acceptable.
[[nodiscard]] AchievementInfromation ReadDefinition(const QJsonObject& json) {
    AchievementInfromation info;
    info.Key = json.value("Key").toString();
    info.DisplayName = json.value("DisplayName").toString();
    info.Description = json.value("Description").toString();
    info.LockedIcon = json.value("LockedIcon").toString();
    info.LockOverlay = json.value("LockOverlay").toBool();
    info.AchievedIcon = json.value("AchievedIcon").toString();
    info.Spoiler = json.value("Spoiler").toBool();
    info.Progression = json.value("Progression").toBool();
    info.ProgressGoal = static_cast<float>(json.value("ProgressGoal").toDouble());
    info.NotificationFrequency = static_cast<float>(json.value("NotificationFrequency").toDouble());
    info.ProgressSuffix = json.value("ProgressSuffix").toString();
    return info;
}

// Returns the first broken rule as the tail of a message, or an empty string when the entry
// passes. It also records the key in `keys`, so one set must serve the whole list for repeats to
// be noticed.
[[nodiscard]] QString Problem(const AchievementInfromation& info, QSet<QString>& keys) {
    if (info.Key.isEmpty()) {
        return QStringLiteral("has no Key");
    }
    if (keys.contains(info.Key)) {
        return QStringLiteral("repeats a Key");
    }
    keys.insert(info.Key);
    if (info.Progression) {
        // Written as a negated comparison so that NaN fails too; isfinite then turns away
        // infinity, which is above 0.
        if (!(info.ProgressGoal > 0.0F) || !std::isfinite(info.ProgressGoal)) {
            return QStringLiteral("needs a ProgressGoal above 0");
        }
        // The whole part is what counts, because the registry truncates the step to an integer:
        // 1.5 passes as 1, while 0.9 would become 0.
        if (!(std::floor(info.NotificationFrequency) >= 1.0F) ||
            !std::isfinite(info.NotificationFrequency)) {
            return QStringLiteral("needs a NotificationFrequency of at least 1");
        }
    }
    return {};
}

}  // namespace

std::variant<AchievementCatalog, QString> AchievementCatalog::FromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        return Refusal(QStringLiteral("not JSON: ") + error.errorString());
    }
    const QJsonObject root = document.object();
    // object() gives an empty object when the root is something else, so asking it for a value
    // beforehand does no harm.
    if (!document.isObject() || !root.value("Achievements").isArray()) {
        return Refusal(QStringLiteral("no \"Achievements\" list"));
    }
    AchievementCatalog catalog;
    const QJsonObject settings = root.value("Settings").toObject();
    catalog.settings = ReadSettings(settings);
    // An absent key keeps the default, but an empty text or a value that is not a string is
    // refused.
    if (settings.contains("OpenMenuKey")) {
        const QKeySequence key = QKeySequence::fromString(settings.value("OpenMenuKey").toString());
        if (key.isEmpty()) {
            return Refusal(QStringLiteral("OpenMenuKey is not a key"));
        }
        // Takes the first combination without its modifiers: "Ctrl+M" yields M. The sequence must
        // be known to be non-empty before it is indexed.
        catalog.settings.OpenMenuKey = key[0].key();
    }
    if (catalog.settings.NumberOnScreen < 1) {
        return Refusal(QStringLiteral("NumberOnScreen must be at least 1"));
    }
    QSet<QString> keys;
    const QJsonArray entries = root.value("Achievements").toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // An entry that is not an object reads as an empty one and is then refused for having no
        // Key.
        AchievementInfromation info = ReadDefinition(entries[i].toObject());
        const QString problem = Problem(info, keys);
        if (!problem.isEmpty()) {
            // The position counts from 0. Key and problem go into one arg call, so that a "%1"
            // inside a key is not taken for a placeholder.
            return Refusal(
                QStringLiteral("achievement %1 (\"%2\") %3").arg(i).arg(info.Key, problem));
        }
        catalog.definitions.push_back(std::move(info));
    }
    // Has to wait until the loop has collected the keys, since the final achievement may stand
    // anywhere in the list.
    if (catalog.settings.UseFinalAchievement &&
        !keys.contains(catalog.settings.FinalAchievementKey)) {
        return Refusal(QStringLiteral("the final achievement \"%1\" is not defined")
                           .arg(catalog.settings.FinalAchievementKey));
    }
    return catalog;
}

AchievementCatalog AchievementCatalog::LoadGameAchievements() {
    QFile file(QString::fromLatin1(kGameResource));
    if (!file.open(QIODevice::ReadOnly)) {
        log::Error(std::string("Achievement data ") + kGameResource + " could not be opened");
        return {};
    }
    auto parsed = FromJson(file.readAll());
    if (auto* refusal = std::get_if<QString>(&parsed)) {
        log::Error("Achievement data refused: " + refusal->toStdString());
        return {};
    }
    return std::get<AchievementCatalog>(std::move(parsed));
}

}  // namespace quorvane
