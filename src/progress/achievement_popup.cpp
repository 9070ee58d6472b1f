/*
 * Builds one pop-up, fills it and runs its departure on game time. Set writes the texts, icons and
 * bar, or just the spoiler cover. StartDeathTimer then starts Wait, which fires SetTrigger after
 * the display time; that takes a picture of the pop-up and starts ScaleDown. From then on
 * paintEvent draws the picture at scale_, while Wait sits out the shrinking, calls the notifier
 * and deletes the pop-up.
 */
#include "progress/achievement_popup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/frame_loop.h"
#include "platform/log.h"
#include "progress/achievement_display.h"
#include "progress/achievement_manager.h"
#include "progress/achievement_notifier.h"
#include "progress/fill_bar.h"
#include "progress/svg_pixmap.h"

namespace quorvane {
namespace {

// Qt style sheets write the :: of a namespaced class as two dashes. The # selectors match the
// object names set in the constructor, so both must change together.
constexpr auto kPopupStyle =
    "quorvane--AchievementPopup { background: #2b2520; border: 2px solid #e8b94a;"
    " border-radius: 10px; }"
    "QLabel#Title { color: #f6ecd8; font-weight: bold; }"
    "QLabel#Percent { color: #cdbfa6; }"
    "QFrame#SpoilerOverlay { background: #1d1915; border-radius: 8px; }"
    "QLabel#SpoilerText { color: #cdbfa6; font-style: italic; }";

}  // namespace

// Members are initialised in the order the class declares them, so content_ and spoilerOverlay_
// must stay declared before the widgets that take them as parent.
AchievementPopup::AchievementPopup(const AchievementManager& registry, FrameLoop& loop,
                                   QWidget* parent)
    : QFrame(parent),
      registry_(registry),
      loop_(loop),
      content_(new QWidget(this)),
      title_(new QLabel(content_)),
      percent_(new QLabel(content_)),
      icon_(new QLabel(content_)),
      overlayIcon_(nullptr),
      progressBar_(new FillBar(content_)),
      spoilerOverlay_(new QFrame(this)),
      spoilerText_(new QLabel(spoilerOverlay_)) {
    setObjectName("AchievementPopup");
    setStyleSheet(kPopupStyle);
    setFixedWidth(320);
    title_->setObjectName("Title");
    percent_->setObjectName("Percent");
    icon_->setObjectName("Icon");
    icon_->setFixedSize(kIconSize, kIconSize);
    overlayIcon_ = new QLabel(icon_);
    overlayIcon_->setObjectName("OverlayIcon");
    overlayIcon_->setGeometry(0, 0, kIconSize, kIconSize);
    overlayIcon_->hide();
    progressBar_->setObjectName("ProgressBar");
    spoilerOverlay_->setObjectName("SpoilerOverlay");
    spoilerText_->setObjectName("SpoilerText");
    spoilerText_->setAlignment(Qt::AlignCenter);
    spoilerOverlay_->hide();

    auto* texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addWidget(percent_);
    texts->addWidget(progressBar_);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(icon_);
    row->addLayout(texts, 1);
    (new QVBoxLayout(spoilerOverlay_))->addWidget(spoilerText_);

    // The cover shares the content's cell, so it hides all of it.
    auto* cells = new QGridLayout(this);
    cells->setContentsMargins(10, 8, 10, 8);
    cells->addWidget(content_, 0, 0);
    // Sibling widgets stack in creation order; spoilerOverlay_ was made after content_ and so lies
    // on top.
    cells->addWidget(spoilerOverlay_, 0, 0);
}

// Expects a fresh pop-up: it shows the cover or the lock but does not hide them again. For a
// locked spoiler it returns before any title, icon or progress is written.
void AchievementPopup::Set(const AchievementInfromation& Information,
                           const AchievementState& State) {
    const AchievementSettings& settings = registry_.Settings();
    if (Information.Spoiler && !State.Achieved) {
        spoilerOverlay_->show();
        spoilerText_->setText(settings.SpoilerAchievementMessage);
        return;
    }
    title_->setText(Information.DisplayName);
    if (Information.LockOverlay && !State.Achieved) {
        overlayIcon_->show();
        SetIcon(*overlayIcon_, overlayIconPath_, Information.LockedIcon);
        SetIcon(*icon_, iconPath_, AchievedIconFor(Information, settings));
    } else {
        SetIcon(*icon_, iconPath_, IconFor(Information, State, settings));
    }
    const ProgressDisplay shown =
        DescribeProgress(Information, State, settings.ShowExactProgress, /*markAchieved=*/true);
    percent_->setText(shown.text);
    progressBar_->SetFill(shown.fill);
}

void AchievementPopup::SetIcon(QLabel& label, QString& shownPath, const QString& path) {
    shownPath = path;
    label.setPixmap(SvgPixmap(path, kIconSize));
}

void AchievementPopup::StartDeathTimer() {
    loop_.StartRoutine(*this, Wait());
}

// With a DisplayTime of 3 the pop-up lives about 3.1 s. The notifier must be called before the
// delete, since AS is a member; it is null for a pop-up that no notifier made.
Routine AchievementPopup::Wait() {
    co_await loop_.WaitGameSeconds(registry_.Settings().DisplayTime);
    SetTrigger(QStringLiteral("ScaleDown"));
    co_await loop_.WaitGameSeconds(kScaleDownSeconds);
    if (AS != nullptr) {
        AS->CheckBackLog();
    }
    // The loop expects an owner to die inside its routine; nothing of `this` is touched after.
    delete this;
}

void AchievementPopup::SetTrigger(const QString& trigger) {
    if (trigger != QStringLiteral("ScaleDown")) {
        log::Warning("AchievementPopup has no animation " + trigger.toStdString());
        return;
    }
    // The order matters: grab paints through paintEvent, which draws the normal frame while
    // snapshot_ is null, and it needs the children still visible. They are hidden afterwards so
    // that they do not cover the shrinking picture.
    fullHeight_ = height();
    snapshot_ = grab();
    content_->hide();
    spoilerOverlay_->hide();
    loop_.StartRoutine(*this, ScaleDown());
}

// The scale follows elapsed game time, not the number of steps: 0.05 s of 0.1 s gives 0.5, so a
// height of 80 becomes 40. A late step is clamped to 0, which ends the loop.
Routine AchievementPopup::ScaleDown() {
    const double start = loop_.GameTime();
    while (scale_ > 0.0) {
        co_await loop_.WaitGameSeconds(0.0);
        const double elapsed = loop_.GameTime() - start;
        scale_ = std::clamp(1.0 - elapsed / kScaleDownSeconds, 0.0, 1.0);
        setFixedHeight(std::max(1, static_cast<int>(fullHeight_ * scale_)));
        update();
    }
}

void AchievementPopup::paintEvent(QPaintEvent* event) {
    if (snapshot_.isNull()) {
        QFrame::paintEvent(event);
        return;
    }
    // While shrinking, the pop-up as it last looked is drawn smaller about its centre.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture's size is in device pixels, so it is divided by the pixel ratio first: 640 by
    // 160 at ratio 2 and scale 0.5 is drawn 160 by 40.
    const QSizeF size = QSizeF(snapshot_.size()) / snapshot_.devicePixelRatio() * scale_;
    const QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0),
                        size);
    painter.drawPixmap(target, snapshot_, QRectF(snapshot_.rect()));
}

}  // namespace quorvane
