/*
 * Turns achievement indices into pop-ups and decides whether each is shown now or waits.
 * ScheduleAchievementDisplay fills a new pop-up from the registry and either hands it to
 * PlaceInStack or appends it to BackLog_. PlaceInStack starts the leave timer; when the pop-up's
 * time is over it calls CheckBackLog, which places the next one. The stack's layout is the record
 * of what is on screen, and OnScreen reads it back.
 */
#include "progress/achievement_notifier.h"

#include <QEvent>
#include <QVBoxLayout>

#include "platform/frame_loop.h"
#include "progress/achievement_manager.h"
#include "progress/achievement_popup.h"
#include "progress/fireworks_effect.h"

namespace quorvane {

AchievementNotifier::AchievementNotifier(AchievementManager& registry, FrameLoop& loop,
                                         QWidget* parent)
    : QWidget(parent),
      AM(registry),
      loop_(loop),
      StackLocation_(new QWidget(this)),
      explosion_(new FireworksEffect(loop, this)) {
    setObjectName("AchievementNotifier");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    StackLocation_->setObjectName("StackLocation");
    StackLocation_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(StackLocation_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->setAlignment(Qt::AlignTop);
    explosion_->setObjectName("explosion");
    explosion_->hide();
    if (parent != nullptr) {
        // Later resizes and shows of the parent reach this layer through the filter; the direct
        // call sets the first geometry.
        parent->installEventFilter(this);
        FollowParent();
    }
    show();  // a layer made after its host was shown would stay hidden
}

std::vector<AchievementPopup*> AchievementNotifier::OnScreen() const {
    std::vector<AchievementPopup*> shown;
    auto* column = StackLocation_->layout();
    for (int i = 0; i < column->count(); ++i) {
        if (auto* popup = qobject_cast<AchievementPopup*>(column->itemAt(i)->widget())) {
            shown.push_back(popup);
        }
    }
    return shown;
}

QWidget& AchievementNotifier::explosion() const {
    return *explosion_;
}

AchievementPopup* AchievementNotifier::AchievementTemplate() {
    auto* popup = new AchievementPopup(AM, loop_, this);
    popup->hide();
    return popup;
}

// The pop-up is filled here, so one that waits still shows the state it was announced with. With
// NumberOnScreen at 3 and three pop-ups in the layout, the fourth waits.
void AchievementNotifier::ScheduleAchievementDisplay(int Index) {
    if (!AM.AchievementExists(Index) || Index >= static_cast<int>(AM.States().size())) {
        return;  // the registry checks its indices; a stale one shows nothing
    }
    const auto position = static_cast<std::size_t>(Index);
    AchievementPopup* popup = AchievementTemplate();
    popup->AS = this;
    popup->Set(AM.AchievementList()[position], AM.States()[position]);
    if (static_cast<int>(OnScreen().size()) >= AM.Settings().NumberOnScreen) {
        popup->hide();
        BackLog_.push_back(popup);
        return;
    }
    PlaceInStack(*popup);
    if (AM.States()[position].Achieved) {
        loop_.StartRoutine(*this, Fireworks());
    }
}

// A leaving pop-up calls this while it is still in the layout, so the number on screen is not
// checked here.
void AchievementNotifier::CheckBackLog() {
    if (BackLog_.empty()) {
        return;
    }
    AchievementPopup* next = BackLog_.front();
    BackLog_.erase(BackLog_.begin());
    PlaceInStack(*next);
}

// setParent leaves the widget hidden, so show must follow it. Starting the timer here keeps time
// spent in the backlog from counting against DisplayTime.
void AchievementNotifier::PlaceInStack(AchievementPopup& popup) {
    popup.setParent(StackLocation_);
    popup.setAttribute(Qt::WA_TransparentForMouseEvents);
    StackLocation_->layout()->addWidget(&popup);
    popup.show();
    StackLocation_->adjustSize();
    popup.StartDeathTimer();
}

Routine AchievementNotifier::Fireworks() {
    explosion_->show();
    explosion_->raise();
    co_await loop_.WaitGameSeconds(kFireworksSeconds);
    explosion_->hide();
}

bool AchievementNotifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        FollowParent();
    }
    return QWidget::eventFilter(watched, event);
}

// Needs a parent. A host of 800 by 600 puts the stack at x = 800 - 320 - 12 = 468 with height 600
// - 24 = 576; in a host narrower than 332, x stays 0.
void AchievementNotifier::FollowParent() {
    auto* host = parentWidget();
    setGeometry(host->rect());
    explosion_->setGeometry(rect());
    constexpr int kMargin = 12;
    const int stackWidth = 320;
    StackLocation_->setGeometry(std::max(0, width() - stackWidth - kMargin), kMargin, stackWidth,
                                std::max(0, height() - 2 * kMargin));
    raise();
}

}  // namespace quorvane
