#pragma once
// Reports the first time the title page is drawn after the start-up sequence has ended: one
// line "Title page drawn" on standard output (for the start-up benchmark), and, when asked,
// ends the program right after. Only created when the environment variable
// QUORVANE_REPORT_TITLE_DRAWN is set; "exit" as its value also ends the program.

#include <QObject>

class QWidget;

namespace quorvane {

class Navigator;

class TitleDrawnReporter : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kEnvironmentVariable = "QUORVANE_REPORT_TITLE_DRAWN";

    TitleDrawnReporter(QWidget& titlePage, const Navigator& navigator, bool exitAfter);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const Navigator& navigator_;
    bool exitAfter_;
    bool reported_ = false;
};

}  // namespace quorvane
