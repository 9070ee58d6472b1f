#pragma once
// The loading page's status text, which the start-up sequence sets. The text element belongs to
// the page design (element named "LoadingStatus") and must outlive the controller.

#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace quorvane {

class LoadingController : public QObject {
    Q_OBJECT

  public:
    // Throws SceneLookupError when the page has no "LoadingStatus" text.
    explicit LoadingController(QWidget& page);

    [[nodiscard]] QString Status() const;
    void SetStatus(const QString& status);

  private:
    QLabel& statusText_;
};

}  // namespace quorvane
