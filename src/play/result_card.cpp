#include "play/result_card.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvane {

QVBoxLayout& BuildResultCard(QFrame& panel, QFrame& card, QLabel& title, QLabel& detail) {
    panel.setObjectName("ResultPanel");
    card.setObjectName("ResultCard");
    title.setObjectName("ResultTitle");
    detail.setObjectName("ResultDetail");
    // The board stays visible but dimmed behind the card.
    panel.setStyleSheet(
        "#ResultPanel { background: rgba(20, 12, 6, 120); }"
        "#ResultCard { background: #FBF3E4; border: 3px solid #4A3020; border-radius: 14px; }"
        "#ResultTitle { color: #2B1A0E; font-weight: bold; }"
        "#ResultDetail { color: #4A3020; }");
    QFont big = title.font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    title.setFont(big);
    QFont medium = detail.font();
    medium.setPointSizeF(medium.pointSizeF() * 1.25);
    detail.setFont(medium);
    title.setAlignment(Qt::AlignCenter);
    detail.setAlignment(Qt::AlignCenter);
    // One line: a wrapped label inside a centred card is sized too short for its last line.
    detail.setWordWrap(false);
    auto* cardLayout = new QVBoxLayout(&card);
    cardLayout->setContentsMargins(28, 22, 28, 22);
    cardLayout->setSpacing(12);
    cardLayout->addWidget(&title);
    cardLayout->addWidget(&detail);
    auto* layout = new QVBoxLayout(&panel);
    layout->addStretch(1);
    layout->addWidget(&card, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return *cardLayout;
}

}  // namespace quorvane
