/*
 * Loads the consent dialog's product name and links from JSON and turns each link into a URL a
 * browser can open. Load passes every link through ResolvePrivacyUrl, which checks ordinary URLs
 * and copies bundled pages to disk. One bad entry fails the whole load with a reason, and
 * LoadDefault turns such a failure into a log line and a configuration without links.
 */
#include "services/legal_crap_config.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/log.h"

namespace quorvane {
namespace {

constexpr char kBundledScheme[] = "bundled:";

void SetError(QString* error, const QString& text) {
    // Callers may pass null when they do not want the reason.
    if (error != nullptr) {
        *error = text;
    }
}

// Writes `contents` to `path` unless it already holds exactly that.
bool WriteIfDifferent(const QString& path, const QByteArray& contents) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents) {
        return true;
    }
    // Closed before the replacement, since some platforms refuse to replace a file that is open.
    existing.close();
    // QSaveFile writes to a temporary file and swaps it in on commit, so a failed write leaves the
    // earlier page intact.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

}  // namespace

std::optional<QUrl> ResolvePrivacyUrl(const QString& url, const QString& dataFolder,
                                      QString* error) {
    if (!url.startsWith(kBundledScheme)) {
        const QUrl parsed(url, QUrl::StrictMode);
        const QString scheme = parsed.scheme().toLower();
        // A relative or empty url has no scheme and is rejected here too.
        if (!parsed.isValid() || (scheme != "https" && scheme != "http" && scheme != "file")) {
            SetError(error, QStringLiteral("unsupported link \"%1\"").arg(url));
            return std::nullopt;
        }
        return parsed;
    }
    // sizeof counts the terminating null: 9 - 1 skips the 8 characters of "bundled:".
    const QString rest = url.mid(static_cast<qsizetype>(sizeof(kBundledScheme) - 1));
    // "bundled:terms.html#ads" gives the file "terms.html" and the fragment "ads"; without a '#'
    // the whole rest is the file name.
    const qsizetype hash = rest.indexOf('#');
    const QString fileName = hash < 0 ? rest : rest.left(hash);
    const QString fragment = hash < 0 ? QString() : rest.mid(hash + 1);
    // A plain file name only: the page must come from our own resources.
    static const QRegularExpression plainName("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9]+)?$");
    // The name becomes part of a resource path and of a path on disk. The pattern admits no slash
    // and at most one dot, so "../a.html" and "a.b.html" both fail.
    if (!plainName.match(fileName).hasMatch()) {
        SetError(error, QStringLiteral("bad bundled page name \"%1\"").arg(fileName));
        return std::nullopt;
    }
    QFile source(QStringLiteral(":/consent/") + fileName);
    if (!source.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("no bundled page \"%1\"").arg(fileName));
        return std::nullopt;
    }
    const QString folder = QDir(dataFolder).filePath("privacy");
    const QString target = QDir(folder).filePath(fileName);
    if (!QDir().mkpath(folder) || !WriteIfDifferent(target, source.readAll())) {
        SetError(error, QStringLiteral("could not write \"%1\"").arg(target));
        return std::nullopt;
    }
    QUrl resolved = QUrl::fromLocalFile(target);
    // Set separately because fromLocalFile would take a '#' as part of the file name.
    if (!fragment.isEmpty()) {
        resolved.setFragment(fragment);
    }
    return resolved;
}

std::optional<LegalCrapConfig> LegalCrapConfig::Load(const QString& jsonPath,
                                                     const QString& dataFolder, QString* error) {
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("cannot read \"%1\"").arg(jsonPath));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A syntax error yields a null document, so this one test covers both broken JSON and a root
    // that is not an object.
    if (!document.isObject()) {
        SetError(error, QStringLiteral("\"%1\" is not a JSON object: %2")
                            .arg(jsonPath, parseError.errorString()));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    LegalCrapConfig config;
    config.analyticsProductName = root.value("analyticsProductName").toString();
    // toString gives "" for a missing key and for a value that is not a string, so both end here.
    if (config.analyticsProductName.isEmpty()) {
        SetError(error, QStringLiteral("\"analyticsProductName\" is missing"));
        return std::nullopt;
    }
    // A missing "links" key reads as an empty array and is accepted; an entry that is not an
    // object has no title and fails the load.
    for (const QJsonValue& value : root.value("links").toArray()) {
        const QJsonObject link = value.toObject();
        const QString title = link.value("title").toString();
        if (title.isEmpty()) {
            SetError(error, QStringLiteral("a link has no title"));
            return std::nullopt;
        }
        QString reason;
        std::optional<QUrl> url =
            ResolvePrivacyUrl(link.value("url").toString(), dataFolder, &reason);
        if (!url) {
            SetError(error, QStringLiteral("link \"%1\": %2").arg(title, reason));
            return std::nullopt;
        }
        config.links.push_back({title, *url});
    }
    return config;
}

LegalCrapConfig LegalCrapConfig::LoadDefault(const QString& dataFolder) {
    QString error;
    // Loading also copies bundled pages, so a data folder that cannot be written leads to the
    // fallback as well.
    if (std::optional<LegalCrapConfig> config =
            Load(kDefaultLegalConfigResource, dataFolder, &error)) {
        return *config;
    }
    log::Error("Consent configuration: " + error.toStdString());
    return {QStringLiteral("Quorvane Analytics"), {}};
}

}  // namespace quorvane
