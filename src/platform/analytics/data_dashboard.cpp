/*
 * Builds the data page as one string, from the head with its inline style down to the closing
 * tags. The section builders return complete sections that close their own tags, so
 * RenderDashboardHtml only has to append them in reading order. Nothing here queries, sorts or
 * limits the data: rows appear in the order in which they were given.
 */
#include "platform/analytics/data_dashboard.h"

#include <QDateTime>

namespace quorvane {
namespace {

// Templates insert text as it is, so stored text passes through here first: `R&D` becomes
// `R&amp;D`.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString CountTable(const QString& heading, const QString& firstColumn,
                   const std::vector<std::pair<QString, std::int64_t>>& rows) {
    QString html = QStringLiteral("<section><h2>%1</h2>").arg(Escaped(heading));
    if (rows.empty()) {
        // An empty list closes the section here, with a sentence in place of a table that has only
        // a header row.
        return html + QStringLiteral("<p class=\"empty\">No events yet.</p></section>");
    }
    html += QStringLiteral("<table><tr><th>%1</th><th class=\"n\">Events</th></tr>")
                .arg(Escaped(firstColumn));
    for (const auto& [label, count] : rows) {
        html += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td></tr>")
                    .arg(Escaped(label))
                    .arg(count);
    }
    return html + QStringLiteral("</table></section>");
}

QString LatestTable(const std::vector<StoredEvent>& events) {
    QString html = QStringLiteral("<section><h2>Latest events</h2>");
    if (events.empty()) {
        return html + QStringLiteral("<p class=\"empty\">No events yet.</p></section>");
    }
    html += QStringLiteral("<table><tr><th>Time (UTC)</th><th>Event</th><th>Details</th></tr>");
    for (const StoredEvent& event : events) {
        // Shown in UTC and cut to whole seconds: 1500 ms gives 1970-01-01 00:00:01.
        const QString when = QDateTime::fromMSecsSinceEpoch(event.timeMs, Qt::UTC)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The three-argument arg fills all markers in one pass, so a percent sign and digit inside
        // a name or the parameters is not taken for a marker.
        html +=
            QStringLiteral("<tr><td>%1</td><td>%2</td><td><code>%3</code></td></tr>")
                .arg(when, Escaped(event.name), Escaped(QString::fromUtf8(event.parametersJson)));
    }
    return html + QStringLiteral("</table></section>");
}

// Read through QLatin1String, so it must stay within Latin-1. The classes n, empty and id are the
// ones the templates use.
const char* const kStyle =
    "body{font-family:'DejaVu Sans',sans-serif;margin:2em auto;max-width:52em;color:#222;"
    "background:#f7f5f0;padding:0 1em}"
    "h1{color:#3b5b3b}h2{border-bottom:2px solid #c9c2b0;padding-bottom:.2em}"
    "table{border-collapse:collapse;width:100%}th,td{text-align:left;padding:.3em .6em;"
    "border-bottom:1px solid #ddd6c6;vertical-align:top}th.n,td.n{text-align:right}"
    "code{font-size:.9em;word-break:break-all}.empty{color:#777}"
    ".id{font-family:'DejaVu Sans Mono',monospace;background:#ebe6da;padding:.1em .4em}";

}  // namespace

QString RenderDashboardHtml(const DashboardData& data) {
    // This piece has a single arg call, so the percent sign in the style's width rule is not
    // scanned for markers afterwards.
    QString html = QStringLiteral(
                       "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>Quorvane: your data</title><style>%1</style></head><body>")
                       .arg(QLatin1String(kStyle));
    // Each piece is filled before it is appended, so its markers start from %1 again and the text
    // already in `html` is left alone. The total goes in first because digits cannot bring in a
    // marker.
    html += QStringLiteral(
                "<h1>Your data</h1><p>This page lists every usage event Quorvane has recorded "
                "on this device: %1 in total. The events hold no personal details, only the "
                "anonymous installation id <span class=\"id\">%2</span>, the application "
                "version and what is shown below.</p>")
                .arg(data.totalEvents)
                .arg(Escaped(data.installationId));
    html +=
        CountTable(QStringLiteral("Events by name"), QStringLiteral("Event"), data.countsByEvent);
    html +=
        CountTable(QStringLiteral("Events by day"), QStringLiteral("Day (UTC)"), data.countsByDay);
    html += LatestTable(data.latest);
    // Must be appended last, since it closes the body and html elements opened by the first piece.
    html += QStringLiteral(
                "<section><h2>Deleting your data</h2><p>Close Quorvane and delete the file "
                "<code>%1</code> (and the files beside it whose names begin the same way). "
                "Quorvane then starts a new, empty record. Removing the game removes the "
                "file too.</p></section></body></html>")
                .arg(Escaped(data.databasePath));
    return html;
}

}  // namespace quorvane
