/*
 * Shows a finished game's result over another widget and keeps a control that belongs to the page
 * aligned with it. The card holds an empty slot of the control's size; PlaceContinueControl copies
 * the slot's position to the control, which stays outside the panel. The event filter repeats this
 * when the covered widget or the slot moves or changes size. ShowResult fills in the texts, brings
 * panel and control to the front and then raises the accessibility alert.
 */
#include "play/result_panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "play/result_card.h"

namespace quorvane {
namespace {

// Screen readers read an alert out as soon as it appears.
QAccessibleInterface* MakeResultAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(ResultPanel::staticMetaObject.className())) {
        if (auto* panel = qobject_cast<ResultPanel*>(object)) {
            return new QAccessibleWidget(panel, QAccessible::AlertMessage);
        }
    }
    // Null tells Qt that this factory does not handle the object, so other factories get their
    // turn.
    return nullptr;
}

// The static's initializer runs once, so creating several panels installs the factory a single
// time.
void InstallResultAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(&MakeResultAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace

ResultPanel::ResultPanel(QWidget& over)
    : QFrame(&over),
      over_(over),
      card_(new QFrame(this)),
      title_(new QLabel(card_)),
      detail_(new QLabel(card_)),
      continueSlot_(new QWidget(card_)) {
    InstallResultAccessible();
    cardLayout_ = &BuildResultCard(*this, *card_, *title_, *detail_);
    cardLayout_->addWidget(continueSlot_, 0, Qt::AlignHCenter);
    // Takes no room until SetContinueControl gives the slot a size.
    continueSlot_->setFixedSize(0, 0);
    continueSlot_->installEventFilter(this);
    setAccessibleName(tr("Result"));
    // Taps go through to the board (the game controller hears the first one after the end);
    // the page's Continue control is not a child of the panel, so it stays clickable.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    over_.installEventFilter(this);
    hide();
    FitOver();
}

// A result that is neither side's win gets the no-moves text, whatever winMethod says. A win with
// method NONE leaves the switch and gets the plain "White wins." or "Black wins."
QString ResultPanel::ResultDetail(int result, Engine::WinMethod winMethod) {
    if (result != Engine::RESULT_WHITE_WINS && result != Engine::RESULT_BLACK_WINS) {
        return tr("Neither side can move.");
    }
    const bool whiteWon = result == Engine::RESULT_WHITE_WINS;
    switch (winMethod) {
        case Engine::WinMethod::ELIMINATION:
            return whiteWon ? tr("All black pawns captured.") : tr("All white pawns captured.");
        case Engine::WinMethod::LAST_RANK_REACHED:
            return whiteWon ? tr("A white pawn reached the last rank.")
                            : tr("A black pawn reached the last rank.");
        case Engine::WinMethod::NO_MOVES:
            return whiteWon ? tr("Black has no move left.") : tr("White has no move left.");
        case Engine::WinMethod::NONE:
            break;
    }
    return whiteWon ? tr("White wins.") : tr("Black wins.");
}

void ResultPanel::ShowResult(const GameFinishedEventArgs& e) {
    if (e.isPostGameInteraction) {
        return;
    }
    title_->setText(QString::fromStdString(e.statusText));
    detail_->setText(ResultDetail(e.result, e.winMethod));
    // Set before the alert below, so that the name already holds the new result when the alert
    // goes out.
    setAccessibleName(title_->text() + ' ' + detail_->text());
    FitOver();
    show();
    raise();
    // Must follow raise(): that lifts the panel, and PlaceContinueControl then lifts the control
    // in its turn.
    PlaceContinueControl();
    QAccessibleEvent announcement(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
}

void ResultPanel::SetContinueControl(QWidget& control) {
    continue_ = &control;
    // At least 160 pixels wide: a size hint of 120 x 36 reserves 160 x 36. The hint is read only
    // here, so a later change of it does not resize the slot.
    continueSlot_->setFixedSize(control.sizeHint().expandedTo(QSize(160, 0)));
    PlaceContinueControl();
}

void ResultPanel::PlaceContinueControl() {
    // The QPointer becomes null when the page deletes the control, and without a parent there are
    // no coordinates to map into.
    if (continue_.isNull() || continue_->parentWidget() == nullptr) {
        return;
    }
    // Goes through global coordinates because the slot and the control sit in different parents,
    // while setGeometry expects the control's own parent's coordinates.
    const QPoint topLeft =
        continue_->parentWidget()->mapFromGlobal(continueSlot_->mapToGlobal(QPoint(0, 0)));
    continue_->setGeometry(QRect(topLeft, continueSlot_->size()));
    continue_->raise();
}

QString ResultPanel::title() const {
    return title_->text();
}

QString ResultPanel::detail() const {
    return detail_->text();
}

void ResultPanel::FitOver() {
    setGeometry(over_.rect());
}

bool ResultPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A move leaves the panel's geometry inside over_ unchanged, but the control does not travel
    // with over_ and has to be placed again.
    if (watched == &over_ && (type == QEvent::Resize || type == QEvent::Move)) {
        FitOver();
        PlaceContinueControl();
    } else if (watched == continueSlot_ &&
               (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show)) {
        PlaceContinueControl();
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace quorvane
