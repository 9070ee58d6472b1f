#pragma once
// Keeps the title page's optional controls in step with the flags the navigator sets: the
// resume control ("Resume"), the legal control ("Legal") and the status line ("Status"), and
// hides the "New" badge of the achievements control ("Achievements") once the achievements
// intro has been seen on an earlier run.
//
// The four elements carry the tag "TitleScreen". Initialise() runs once, when the page is
// first shown (or when called earlier); flag changes reach the elements at the next frame, in
// UpdateVisibility(), which the frame loop runs while the page is shown. Throws
// SceneLookupError from Initialise() when an element or the badge is missing. Main thread only.

#include <QObject>
#include <QString>
#include <optional>

class QAbstractButton;
class QLabel;
class QWidget;

namespace quorvane {

class FrameLoop;
class NewWizard;

class TitleController : public QObject {
    Q_OBJECT

  public:
    // page, loop and wizard must outlive the controller, which the page owns.
    TitleController(QWidget& page, FrameLoop& loop, NewWizard& wizard);

    void Initialise();
    [[nodiscard]] bool IsInitialised() const { return initialised_; }

    void Show(bool showResume, const std::optional<QString>& status);
    void SetLegalVisible(bool showLegal);
    [[nodiscard]] bool showResume() const { return showResume_; }
    [[nodiscard]] bool showLegal() const { return showLegal_; }
    [[nodiscard]] bool showStatus() const { return showStatus_; }

    void UpdateVisibility();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FindTaggedElements();

    QWidget& page_;
    NewWizard& wizard_;
    bool initialised_ = false;
    bool showStatus_ = false;
    bool showLegal_ = false;
    bool showResume_ = false;
    QLabel* statusText_ = nullptr;
    QAbstractButton* resumeButton_ = nullptr;
    QAbstractButton* legalButton_ = nullptr;
    QWidget* achievements_ = nullptr;
};

}  // namespace quorvane
