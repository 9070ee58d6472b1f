#pragma once
// The statistics page: the counters per difficulty (finished, won, lost, drawn, win rate) in
// "DifficultyTable", the win methods (won and lost by each) in "MethodTable", and the totals
// in "Totals", and, when it is given the online record, the games against people in
// "OnlineTable" (one row, the columns of the difficulty table). The figures are read afresh
// each time the page is shown, from the look-ups it is given. Throws SceneLookupError at
// construction when an element it needs is missing. The page owns the controller. Main thread
// only.

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QTableWidget;
class QWidget;

namespace quorvane {

struct StatisticsTotals {
    int completed = 0;
    int won = 0;
    int lost = 0;
    int drawn = 0;
};

class StatisticsPageController : public QObject {
    Q_OBJECT

  public:
    // The stored counter under a statistics key ("stats_won_easy", ...).
    using CounterLookup = std::function<int(const QString& key)>;
    using TotalsLookup = std::function<StatisticsTotals()>;

    // `online` may be empty: the page then shows no online record.
    StatisticsPageController(QWidget& page, CounterLookup counter, TotalsLookup totals,
                             TotalsLookup online = {});

    void Refresh();

    // "62%" for 5 of 8; "–" when nothing was finished.
    [[nodiscard]] static QString WinRate(int won, int finished);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillDifficulties();
    void FillMethods();
    void FillOnline();

    QWidget& page_;
    CounterLookup counter_;
    TotalsLookup totals_;
    TotalsLookup online_;
    QTableWidget& difficultyTable_;
    QTableWidget& methodTable_;
    QLabel& totalsText_;
    QTableWidget* onlineTable_ = nullptr;
};

}  // namespace quorvane
