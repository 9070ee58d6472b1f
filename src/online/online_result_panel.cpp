#include "online/online_result_panel.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "online/online_result_text.h"

namespace quorvane {

OnlineResultPanel::OnlineResultPanel(QWidget& over) : QFrame(&over), over_(over) {
    setObjectName("ResultPanel");
    auto* card = new QFrame(this);
    card->setObjectName("ResultCard");
    title_ = new QLabel(card);
    title_->setObjectName("ResultTitle");
    detail_ = new QLabel(card);
    detail_->setObjectName("ResultDetail");
    continue_ = new QPushButton(tr("Continue"), card);
    continue_->setObjectName("Continue");
    continue_->setAccessibleName(tr("Continue"));
    // The same card as after a game against the computer: paper on a dimmed board.
    setStyleSheet(
        "#ResultPanel { background: rgba(20, 12, 6, 120); }"
        "#ResultCard { background: #FBF3E4; border: 3px solid #4A3020; border-radius: 14px; }"
        "#ResultTitle { color: #2B1A0E; font-weight: bold; }"
        "#ResultDetail { color: #4A3020; }");
    QFont big = title_->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    title_->setFont(big);
    QFont medium = detail_->font();
    medium.setPointSizeF(medium.pointSizeF() * 1.25);
    detail_->setFont(medium);
    title_->setAlignment(Qt::AlignCenter);
    detail_->setAlignment(Qt::AlignCenter);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(28, 22, 28, 22);
    cardLayout->setSpacing(12);
    cardLayout->addWidget(title_);
    cardLayout->addWidget(detail_);
    cardLayout->addWidget(continue_, 0, Qt::AlignHCenter);
    continue_->setMinimumWidth(160);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(card, 0, Qt::AlignCenter);
    layout->addStretch(1);
    setAccessibleName(tr("Result"));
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
    raise();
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
        setGeometry(over_.rect());
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace quorvane
