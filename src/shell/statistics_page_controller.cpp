/*
 * Fills the tables and the totals line with counts fetched through the callbacks given at
 * construction. No count is kept: each show event runs Refresh(), which asks again and replaces
 * the cells. The name arrays fix the row order and the counter keys together, so the page design's
 * rows must follow the same order. The online table takes part only when an online callback was
 * given.
 */
#include "shell/statistics_page_controller.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <array>

#include "platform/scene.h"

namespace quorvane {
namespace {

// Each entry is both a row and the ending of a counter key: row 1 reads "stats_finished_med",
// "stats_won_med" and so on.
constexpr std::array<const char*, 3> kDifficulties{"easy", "med", "hard"};
constexpr std::array<const char*, 3> kMethods{"elimination", "last_rank", "no_moves"};

void SetCell(QTableWidget& table, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    // The table takes ownership and deletes the item it held in that cell, so repeated refreshes
    // do not pile up items. The row and column must already exist, since setItem() adds none.
    table.setItem(row, column, item);
}

// With both scroll bars off, the fixed height has to hold every row. A header of 24, a frame of 1
// and four rows of 30 give 24 + 2 + 120 = 146. Rows added after this call would be cut off.
void FitTable(QTableWidget& table) {
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int height = table.horizontalHeader()->sizeHint().height() + 2 * table.frameWidth();
    for (int row = 0; row < table.rowCount(); ++row) {
        height += table.verticalHeader()->sectionSizeHint(row);
    }
    table.setFixedHeight(height);
}

}  // namespace

StatisticsPageController::StatisticsPageController(QWidget& page, CounterLookup counter,
                                                   TotalsLookup totals, TotalsLookup online)
    : QObject(&page),
      page_(page),
      counter_(std::move(counter)),
      totals_(std::move(totals)),
      online_(std::move(online)),
      difficultyTable_(FindByName<QTableWidget>(page, "DifficultyTable")),
      methodTable_(FindByName<QTableWidget>(page, "MethodTable")),
      totalsText_(FindByName<QLabel>(page, "Totals")) {
    setObjectName("StatisticsPageController");
    page.installEventFilter(this);
    FitTable(difficultyTable_);
    FitTable(methodTable_);
    // Tests the member, because the parameter has been moved from. Without a callback the page
    // needs no "OnlineTable" element.
    if (online_) {
        onlineTable_ = &FindByName<QTableWidget>(page, "OnlineTable");
        FitTable(*onlineTable_);
    }
}

bool StatisticsPageController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &page_ && event->type() == QEvent::Show) {
        Refresh();
    }
    return false;
}

// Adding 0.5 before the cast rounds to the nearest percent: 2 won of 3 gives 66.67 + 0.5 = 67.17,
// shown as 67%. With nothing finished there is no rate, and the dash also avoids a division by
// zero.
QString StatisticsPageController::WinRate(int won, int finished) {
    if (finished <= 0) {
        return QStringLiteral("–");
    }
    return QString("%1%").arg(static_cast<int>(100.0 * won / finished + 0.5));
}

void StatisticsPageController::Refresh() {
    FillDifficulties();
    FillMethods();
    FillOnline();
    // These figures come from their own callback and are not the sums of the difficulty table.
    const StatisticsTotals totals = totals_();
    totalsText_.setText(QString("Games finished: %1    won: %2    lost: %3    drawn: %4")
                            .arg(totals.completed)
                            .arg(totals.won)
                            .arg(totals.lost)
                            .arg(totals.drawn));
}

void StatisticsPageController::FillDifficulties() {
    int sums[4] = {0, 0, 0, 0};
    for (int row = 0; row < 3; ++row) {
        const QString level = kDifficulties[static_cast<std::size_t>(row)];
        const int counts[4] = {counter_("stats_finished_" + level), counter_("stats_won_" + level),
                               counter_("stats_lost_" + level), counter_("stats_draw_" + level)};
        for (int column = 0; column < 4; ++column) {
            SetCell(difficultyTable_, row, column, QString::number(counts[column]));
            sums[column] += counts[column];
        }
        SetCell(difficultyTable_, row, 4, WinRate(counts[1], counts[0]));
    }
    for (int column = 0; column < 4; ++column) {
        SetCell(difficultyTable_, 3, column, QString::number(sums[column]));
    }
    // The rate of the last row comes from the summed counts, not from the rows' rates: 1 won of 1
    // on easy and 0 of 3 on hard give 1 of 4, so 25%, where averaging those two rows would give
    // 50%.
    SetCell(difficultyTable_, 3, 4, WinRate(sums[1], sums[0]));
}

void StatisticsPageController::FillMethods() {
    for (int row = 0; row < 3; ++row) {
        const QString method = kMethods[static_cast<std::size_t>(row)];
        SetCell(methodTable_, row, 0, QString::number(counter_("stats_won_" + method)));
        SetCell(methodTable_, row, 1, QString::number(counter_("stats_lost_" + method)));
    }
}

void StatisticsPageController::FillOnline() {
    // A null table means the online callback is empty, and calling an empty std::function would
    // throw.
    if (onlineTable_ == nullptr) {
        return;
    }
    const StatisticsTotals online = online_();
    const int counts[4] = {online.completed, online.won, online.lost, online.drawn};
    for (int column = 0; column < 4; ++column) {
        SetCell(*onlineTable_, 0, column, QString::number(counts[column]));
    }
    SetCell(*onlineTable_, 0, 4, WinRate(online.won, online.completed));
    // Its columns line up with the difficulty table's above it.
    onlineTable_->verticalHeader()->setFixedWidth(difficultyTable_.verticalHeader()->width());
}

}  // namespace quorvane
