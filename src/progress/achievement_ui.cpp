/*
 * Shows one achievement as a row with icon, title, description, progress text and bar. The
 * constructor builds and lays out the widgets empty; Set then fills them from a definition and a
 * state, using the registry's settings for the icon and the progress. The row keeps no link to the
 * state, so Set must be called again after a change.
 */
#include "progress/achievement_ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include "progress/achievement_display.h"
#include "progress/achievement_manager.h"
#include "progress/fill_bar.h"
#include "progress/svg_pixmap.h"

namespace quorvane {

AchievementUI::AchievementUI(const AchievementManager& registry, QWidget* parent)
    : QFrame(parent),
      registry_(registry),
      title_(new QLabel(this)),
      description_(new QLabel(this)),
      progressText_(new QLabel(this)),
      icon_(new QLabel(this)),
      progressBar_(new FillBar(this)) {
    setObjectName("AchievementRow");
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    QPalette muted = description_->palette();
    muted.setColor(QPalette::WindowText, QColor(0x5a, 0x4e, 0x42));
    description_->setPalette(muted);
    progressText_->setPalette(muted);
    title_->setObjectName("Title");
    description_->setObjectName("Description");
    description_->setWordWrap(true);
    progressText_->setObjectName("ProgressText");
    progressText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    icon_->setObjectName("Icon");
    icon_->setFixedSize(kIconSize, kIconSize);
    progressBar_->setObjectName("ProgressBar");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(12);
    // The icon spans all three rows at the left. The description and the bar span both columns
    // beside it, and the title's column takes the spare width.
    grid->addWidget(icon_, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(title_, 0, 1);
    grid->addWidget(progressText_, 0, 2);
    grid->addWidget(description_, 1, 1, 1, 2);
    grid->addWidget(progressBar_, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
}

void AchievementUI::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd6, 0xc6, 0xa6), 1.0));
    painter.setBrush(QColor(0xf8, 0xf1, 0xe3));
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole border inside
    // the widget: at width 320 the path runs from 0.5 to 319.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// Each call overwrites every text, the icon and the bar, so a row can be refreshed in place.
void AchievementUI::Set(const AchievementInfromation& info, const AchievementState& state) {
    const AchievementSettings& settings = registry_.Settings();
    title_->setText(info.DisplayName);
    description_->setText(info.Description);
    iconPath_ = IconFor(info, state, settings);
    icon_->setPixmap(SvgPixmap(iconPath_, kIconSize));
    const ProgressDisplay shown =
        DescribeProgress(info, state, settings.ShowExactProgress, /*markAchieved=*/false);
    progressText_->setText(shown.text);
    progressBar_->SetFill(shown.fill);
}

}  // namespace quorvane
