/*
 * Checks that showing the statistics page fills two tables and a totals line from a counter
 * look-up and a totals callback. The test supplies empty widgets under fixed object names, shows
 * the page and reads the cells back as text. A second show must pick up a counter that changed in
 * between.
 */
#include "shell/statistics_page_controller.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLabel>
#include <QTableWidget>

namespace quorvane {
namespace {

TEST(StatisticsPageControllerTest, FillsTheTablesFromTheCountersEachTimeThePageShows) {
    QWidget page;
    auto* difficulties = new QTableWidget(4, 5, &page);
    difficulties->setObjectName("DifficultyTable");
    auto* methods = new QTableWidget(3, 2, &page);
    methods->setObjectName("MethodTable");
    (new QLabel(&page))->setObjectName("Totals");
    // A key left out reads as 0 through value(), so medium has no finished games.
    QHash<QString, int> counters{{"stats_finished_easy", 8}, {"stats_won_easy", 5},
                                 {"stats_lost_easy", 2},     {"stats_draw_easy", 1},
                                 {"stats_finished_hard", 3}, {"stats_lost_hard", 3},
                                 {"stats_won_last_rank", 4}, {"stats_lost_no_moves", 2}};
    new StatisticsPageController(
        page, [&](const QString& key) { return counters.value(key); },
        [] {
            return StatisticsTotals{11, 5, 5, 1};
        });
    page.show();

    // item() is null for a cell that was never filled, so read only filled cells through this.
    auto cell = [](QTableWidget* table, int row, int column) {
        return table->item(row, column)->text();
    };
    EXPECT_EQ(cell(difficulties, 0, 0), "8");
    // 5 won of 8 finished is 62.5%, rounded up.
    EXPECT_EQ(cell(difficulties, 0, 4), "63%");
    EXPECT_EQ(cell(difficulties, 1, 4), "–");  // nothing finished at medium
    EXPECT_EQ(cell(difficulties, 2, 2), "3");
    // Row 3 covers all difficulties: 8 + 3 = 11 finished, and 5 won of 11 is 45.45%.
    EXPECT_EQ(cell(difficulties, 3, 0), "11");
    EXPECT_EQ(cell(difficulties, 3, 4), "45%");
    EXPECT_EQ(cell(methods, 1, 0), "4");
    EXPECT_EQ(cell(methods, 2, 1), "2");
    EXPECT_EQ(page.findChild<QLabel*>("Totals")->text(),
              "Games finished: 11    won: 5    lost: 5    drawn: 1");

    // The look-up captured the hash by reference, so it sees this change.
    counters["stats_won_no_moves"] = 1;
    page.hide();
    page.show();
    EXPECT_EQ(cell(methods, 2, 0), "1");
}

}  // namespace
}  // namespace quorvane
