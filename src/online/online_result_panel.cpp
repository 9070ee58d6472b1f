/*
 * Lays a result card over another widget and keeps it hidden until ShowResult fills it in. An
 * event filter on the covered widget carries later resizes over to the panel.
 */
#include "online/online_result_panel.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "online/online_result_text.h"
#include "play/result_card.h"

namespace quorvane {

OnlineResultPanel::OnlineResultPanel(QWidget& over) : QFrame(&over), over_(over) {
    auto* card = new QFrame(this);
    title_ = new QLabel(card);
    detail_ = new QLabel(card);
    continue_ = new QPushButton(tr("Continue"), card);
    continue_->setObjectName("Continue");
    continue_->setAccessibleName(tr("Continue"));
    BuildResultCard(*this, *card, *title_, *detail_).addWidget(continue_, 0, Qt::AlignHCenter);
    continue_->setMinimumWidth(160);
    setAccessibleName(tr("Result"));
    // The panel sits in no layout, so Qt would not resize it along with its parent.
    over_.installEventFilter(this);
    hide();
    setGeometry(over_.rect());
}

void OnlineResultPanel::ShowResult(const OnlineResultText& text) {
    title_->setText(text.title);
    detail_->setText(text.detail);
    setAccessibleName(text.Sentence());
    setGeometry(over_.rect());
    show();
    // Siblings created after the panel would otherwise be drawn over it.
    raise();
    // Sent last, so the accessible name already holds the new sentence when a screen reader asks
    // for it.
    QAccessibleEvent announcement(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
}

QString OnlineResultPanel::title() const {
    return title_->text();
}

QString OnlineResultPanel::detail() const {
    return detail_->text();
}

bool OnlineResultPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &over_ && event->type() == QEvent::Resize) {
        // A child's geometry is in its parent's coordinates, so rect(), which starts at 0,0, fits
        // exactly.
        setGeometry(over_.rect());
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace quorvane
