/*
 * Reduces several region hints to one two-letter code and looks it up in a fixed table. Candidate
 * codes go through NormalizeRegionCode, so ResolveRegionCode can read an empty string as "try the
 * next source" and the table needs one spelling per region.
 */
#include "platform/consent/data_protection_region.h"

#include <QTimeZone>
#include <algorithm>
#include <array>
#include <string_view>

namespace quorvane {
namespace {

// Sorted, for the binary search.
constexpr std::array<std::string_view, 41> kCoveredRegions = {
    "AT", "AX", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EA", "EE", "ES", "FI", "FR",
    "GB", "GF", "GP", "GR", "HR", "HU", "IC", "IE", "IS", "IT", "LI", "LT", "LU", "LV",
    "MF", "MQ", "MT", "NL", "NO", "PL", "PT", "RE", "RO", "SE", "SI", "SK", "YT",
};

// Accepts capitals only, which is enough because NormalizeRegionCode upper-cases first.
bool IsAsciiLetter(QChar c) {
    return (c >= 'A' && c <= 'Z');
}

}  // namespace

QString NormalizeRegionCode(const QString& code) {
    // " de " becomes "DE", while "DEU" is too long and gives an empty string. No list is consulted
    // here, so "QQ" passes as a code.
    QString upper = code.trimmed().toUpper();
    if (upper.size() != 2 || !IsAsciiLetter(upper[0]) || !IsAsciiLetter(upper[1])) {
        return {};
    }
    // The table holds GB and GR only, so without these two replacements the aliases would miss it.
    if (upper == "UK") {
        return QStringLiteral("GB");
    }
    if (upper == "EL") {
        return QStringLiteral("GR");
    }
    return upper;
}

QString RegionCodeOf(QLocale::Territory territory) {
    if (territory == QLocale::AnyTerritory || territory == QLocale::World) {
        return {};
    }
    // Some territories have a three-digit code, such as 419 for Latin America; normalising turns
    // those into an empty string.
    return NormalizeRegionCode(QLocale::territoryToCode(territory));
}

QString ResolveRegionCode(const RegionSources& sources) {
    if (QString code = NormalizeRegionCode(sources.overrideCode); !code.isEmpty()) {
        return code;
    }
    if (QString code = RegionCodeOf(sources.localeTerritory); !code.isEmpty()) {
        return code;
    }
    return RegionCodeOf(sources.timeZoneTerritory);
}

bool IsDataProtectionRegion(const QString& normalizedCode) {
    if (normalizedCode.size() != 2) {
        return false;
    }
    // The view only points into latin, which must therefore stay alive until the search ends. The
    // search is case-sensitive: "de" would not be found.
    const QByteArray latin = normalizedCode.toLatin1();
    const std::string_view code(latin.constData(), 2);
    return std::binary_search(kCoveredRegions.begin(), kCoveredRegions.end(), code);
}

bool DataProtectionApplies(const QString& resolvedCode) {
    return resolvedCode.isEmpty() || IsDataProtectionRegion(resolvedCode);
}

QLocale::Territory SystemLocaleTerritory() {
    const QLocale system = QLocale::system();
    // The C locale names no place, though Qt reports a territory for it.
    if (system.language() == QLocale::C) {
        return QLocale::AnyTerritory;
    }
    return system.territory();
}

QLocale::Territory SystemTimeZoneTerritory() {
    return QTimeZone::systemTimeZone().territory();
}

}  // namespace quorvane
