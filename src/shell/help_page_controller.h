#pragma once
// The help page: its text ("HelpText", a text browser) loads the document named by the
// element's "contentSource" property the first time the page is shown, so that its diagrams
// cost nothing at start-up. Throws SceneLookupError at construction without "HelpText". The
// page owns the controller. Main thread only.

#include <QObject>

class QTextBrowser;
class QWidget;

namespace quorvane {

class HelpPageController : public QObject {
    Q_OBJECT

  public:
    explicit HelpPageController(QWidget& page);

    [[nodiscard]] bool IsLoaded() const { return loaded_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Load();

    QWidget& page_;
    QTextBrowser& text_;
    bool loaded_ = false;
};

}  // namespace quorvane
