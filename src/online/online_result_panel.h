#pragma once
// The end of an online game over the board: a card with the headline, how the game was
// decided and the "Continue" control, on a dimmed board. It covers the widget it is created
// on, follows its size, and is announced to assistive technology when shown. Hidden from
// construction; owned by that widget through Qt. Main thread only.

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

namespace quorvane {

struct OnlineResultText;

class OnlineResultPanel : public QFrame {
    Q_OBJECT

  public:
    explicit OnlineResultPanel(QWidget& over);

    void ShowResult(const OnlineResultText& text);

    [[nodiscard]] QPushButton& continueButton() const { return *continue_; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString detail() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& over_;
    QLabel* title_;
    QLabel* detail_;
    QPushButton* continue_;
};

}  // namespace quorvane
