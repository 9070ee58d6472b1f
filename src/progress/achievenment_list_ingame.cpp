/*
 * Lays a menu of achievements over the parent and toggles it with a key caught through an
 * application-wide event filter. The constructor shows the outer widget and from then on only
 * `menu_` is hidden, so Open and Close must switch the menu and the mouse transparency together.
 * Both opening and a change of the filter box lead to List, which rebuilds the entries and totals
 * from the registry as it stands then; an open list does not follow later progress. The same event
 * filter keeps the overlay at its parent's size.
 */
#include "progress/achievenment_list_ingame.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/log.h"
#include "progress/achievement_display.h"
#include "progress/achievement_manager.h"
#include "progress/achievement_popup.h"

namespace quorvane {
namespace {

// Any text other than the two names, "All" included, lets every achievement pass. The names are
// compared with the filter box's own item texts, so both places must keep the same untranslated
// strings.
[[nodiscard]] bool PassesFilter(const QString& filter, const AchievementState& state) {
    if (filter == QStringLiteral("Achieved")) {
        return state.Achieved;
    }
    if (filter == QStringLiteral("Unachieved")) {
        return !state.Achieved;
    }
    return true;
}

}  // namespace

// `menu_` is initialised before the widgets that take it as parent, which relies on the order of
// the member declarations. `content_` gets its owner later, in setWidget.
AchievenmentListIngame::AchievenmentListIngame(const AchievementManager& registry, FrameLoop& loop,
                                               QWidget* parent)
    : QWidget(parent),
      registry_(registry),
      loop_(loop),
      menu_(new QFrame(this)),
      filter_(new QComboBox(menu_)),
      countText_(new QLabel(menu_)),
      completeText_(new QLabel(menu_)),
      scroll_(new QScrollArea(menu_)),
      content_(new QWidget) {
    setObjectName("AchievenmentListIngame");
    OpenMenuKey = registry.Settings().OpenMenuKey;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    menu_->setObjectName("Menu");
    // The selectors are kept narrow so that the style does not spread: the text colour reaches
    // only labels directly inside the menu, not those within the list entries.
    menu_->setStyleSheet(
        "QFrame#Menu { background: #1d1915; border: 2px solid #e8b94a; border-radius: 12px; }"
        "QFrame#Menu > QLabel { color: #f6ecd8; }");
    filter_->setObjectName("Filter");
    filter_->addItems(
        {QStringLiteral("All"), QStringLiteral("Achieved"), QStringLiteral("Unachieved")});
    countText_->setObjectName("CountText");
    completeText_->setObjectName("CompleteText");
    content_->setObjectName("Content");
    auto* entries = new QVBoxLayout(content_);
    entries->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(content_);
    scroll_->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which switches automatic filling on; otherwise the content would
    // cover the menu's dark background.
    content_->setAutoFillBackground(false);

    auto* header = new QHBoxLayout;
    header->addWidget(countText_);
    header->addWidget(completeText_, 1);
    header->addWidget(filter_);
    auto* layout = new QVBoxLayout(menu_);
    layout->addLayout(header);
    layout->addWidget(scroll_, 1);
    menu_->hide();

    // Connected only after the items were added, because adding the first item to an empty box
    // already changes its current text and would run List during construction.
    connect(filter_, &QComboBox::currentTextChanged, this, &AchievenmentListIngame::List);
    qApp->installEventFilter(this);
    if (parent != nullptr) {
        FollowParent();
    }
    show();  // only the menu inside hides; see-through and tap-through while it does
}

AchievenmentListIngame::~AchievenmentListIngame() {
    // Removed before the base class deletes the child widgets, so that no event reaches this
    // filter while the object is being taken apart.
    qApp->removeEventFilter(this);
}

bool AchievenmentListIngame::IsOpen() const {
    // isHidden reads the menu's own flag. isVisible would also be false whenever a parent is
    // hidden, and an open list would then count as closed.
    return !menu_->isHidden();
}

void AchievenmentListIngame::Open() {
    // The attribute covers child widgets too, so the menu could not be tapped while it is set.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    FollowParent();
    menu_->show();
    raise();
    // Setting an index that is already current emits no signal, so with "All" selected the list
    // has to be built directly. In the other case the change calls List, and calling it here as
    // well would build everything twice.
    if (filter_->currentText() == QStringLiteral("All")) {
        List(QStringLiteral("All"));
    } else {
        filter_->setCurrentIndex(0);  // lists through the change
    }
}

void AchievenmentListIngame::Close() {
    menu_->hide();
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QList<AchievementPopup*> AchievenmentListIngame::Entries() const {
    return content_->findChildren<AchievementPopup*>(Qt::FindDirectChildrenOnly);
}

void AchievenmentListIngame::List(const QString& filter) {
    for (AchievementPopup* entry : Entries()) {
        delete entry;
    }
    const auto& definitions = registry_.AchievementList();
    const auto& states = registry_.States();
    // The count and the percentage describe the whole registry whatever the filter: with 3 of 20
    // achieved, the text stays "3 / 20" even when only the unachieved ones are listed.
    countText_->setText(QString::number(registry_.GetAchievedCount()) + QStringLiteral(" / ") +
                        QString::number(states.size()));
    completeText_->setText(QStringLiteral("Complete (") +
                           FormatProgressNumber(registry_.GetAchievedPercentage()) +
                           QStringLiteral("%)"));
    for (std::size_t i = 0; i < definitions.size() && i < states.size(); ++i) {
        if (!PassesFilter(filter, states[i])) {
            continue;
        }
        auto* entry = new AchievementPopup(registry_, loop_, content_);
        entry->Set(definitions[i], states[i]);
        content_->layout()->addWidget(entry);
        entry->show();  // a layout shows new children of a shown list only later
    }
    scroll_->verticalScrollBar()->setValue(0);
}

bool AchievenmentListIngame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt passes a key press through the native window object before the focused widget, and an
        // application filter sees both. Accepting only widgets makes one press toggle once.
        // Auto-repeat is skipped so that a held key does not flicker the menu, and the window
        // comparison ignores keys typed in other windows.
        auto* target = qobject_cast<QWidget*>(watched);
        if (key->key() == OpenMenuKey && !key->isAutoRepeat() && target != nullptr &&
            target->window() == window()) {
            IsOpen() ? Close() : Open();
            // Consumes the press, so the focused widget does not act on it too.
            return true;
        }
    }
    // The parent already has its new size when the resize event is delivered. The event is only
    // observed here and goes on to the parent.
    if (watched == parent() && event->type() == QEvent::Resize) {
        FollowParent();
    }
    return QWidget::eventFilter(watched, event);
}

void AchievenmentListIngame::FollowParent() {
    if (parentWidget() == nullptr) {
        return;
    }
    setGeometry(parentWidget()->rect());
    // Keeps 12 pixels free on each side up to a width of 380: an overlay 360 wide gives 336 at x =
    // 12, one 800 wide gives 380 at x = 210. The height is held at zero or more when the overlay
    // is lower than 24 pixels.
    const int menuWidth = std::min(width() - 24, 380);
    menu_->setGeometry((width() - menuWidth) / 2, 12, menuWidth, std::max(0, height() - 24));
}

}  // namespace quorvane
