#pragma once
// Where the data-protection law applies: the countries of the European Economic Area (with the
// EU's outermost regions that carry a code of their own), the United Kingdom and Switzerland.
//
// The device's region is the first of: an override (the QUORVANE_REGION environment variable,
// else the "consent_region" setting), the territory of the system locale, the territory of the
// system time zone. Regions are ISO 3166 two-letter codes, case-insensitive; "UK" reads as
// "GB" and "EL" as "GR". A region nobody can tell counts as one where the law applies, so that
// consent is asked rather than assumed.

#include <QLocale>
#include <QString>

namespace quorvane {

inline constexpr char kRegionEnvironmentVariable[] = "QUORVANE_REGION";
inline constexpr char kRegionSettingKey[] = "consent_region";

struct RegionSources {
    QString overrideCode;  // empty: no override
    QLocale::Territory localeTerritory = QLocale::AnyTerritory;
    QLocale::Territory timeZoneTerritory = QLocale::AnyTerritory;
};

// Upper-case two-letter code, or empty when `code` names no region.
[[nodiscard]] QString NormalizeRegionCode(const QString& code);
// Two-letter code of a territory, or empty for AnyTerritory and the world.
[[nodiscard]] QString RegionCodeOf(QLocale::Territory territory);
// The device's region code, or empty when none of the sources names one. An override that names
// no region is ignored.
[[nodiscard]] QString ResolveRegionCode(const RegionSources& sources);
[[nodiscard]] bool IsDataProtectionRegion(const QString& normalizedCode);
// The law's applicability for a resolved code (empty: unknown, so applicable).
[[nodiscard]] bool DataProtectionApplies(const QString& resolvedCode);

// The locale and time-zone territories of this system.
[[nodiscard]] QLocale::Territory SystemLocaleTerritory();
[[nodiscard]] QLocale::Territory SystemTimeZoneTerritory();

}  // namespace quorvane
