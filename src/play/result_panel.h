#pragma once
// The end of a game, unmistakable: a panel over the board with the result ("You won!"), how the
// game was decided ("All black pawns captured.") and the page's control to go on. It covers the
// widget it is created on, follows that widget's size, and is announced to assistive technology
// when shown. Mouse events pass through it to the board. Hidden from construction. Main thread
// only.

#include <QFrame>
#include <QPointer>
#include <QString>

#include "play/game_finished_event_args.h"
#include "rules/engine.h"

class QLabel;
class QVBoxLayout;

namespace quorvane {

class ResultPanel : public QFrame {
    Q_OBJECT

  public:
    // Owned by `over` through Qt.
    explicit ResultPanel(QWidget& over);

    // Shows the result of a finished game; a post-game notice is ignored.
    void ShowResult(const GameFinishedEventArgs& e);

    // Places the page's control for going on in the panel, below the texts. The control keeps
    // its parent (the page still finds it among its children) and its visibility, which the
    // page decides; the panel only puts it in place over itself, whenever it moves or shows.
    void SetContinueControl(QWidget& control);

    // How the game was decided, from the board's point of view: "All black pawns captured.",
    // "A white pawn reached the last rank.", "Black has no move left.", "Neither side can move."
    [[nodiscard]] static QString ResultDetail(int result, Engine::WinMethod winMethod);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString detail() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FitOver();
    void PlaceContinueControl();

    QWidget& over_;
    QFrame* card_;
    QLabel* title_;
    QLabel* detail_;
    QVBoxLayout* cardLayout_ = nullptr;
    QWidget* continueSlot_;
    QPointer<QWidget> continue_;
};

}  // namespace quorvane
