/*
 * Builds the achievements page once and refreshes its contents at each visit. The constructor puts
 * a header above a scrolling column of rows, and creates the fireworks layer and the intro panel
 * as hidden children outside the layout, so resizeEvent has to place them by hand. A visit starts
 * in showEvent: Rebuild replaces the rows from the registry, then Fireworks runs as a routine on
 * the frame loop. ShowIntro and DismissIntro change only the panel's visibility; nothing here
 * remembers that it was seen, so the caller decides when it appears.
 */
#include "progress/achievements_page_controller.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/frame_loop.h"
#include "platform/log.h"
#include "progress/achievement_manager.h"
#include "progress/achievement_ui.h"
#include "progress/fireworks_effect.h"

namespace quorvane {
namespace {

// Only the intro panel has a style sheet: one on the page would be applied anew to every row
// built at each visit, which costs more than the rest of the visit together.
constexpr auto kIntroStyle =
    "QFrame#intro { background: #2b2520; border: 2px solid #e8b94a; border-radius: 12px; }"
    "QFrame#intro QLabel { color: #f6ecd8; }";

}  // namespace

// `contentHolder_` starts without a parent because the scroll area takes ownership of it in
// setWidget below. `intro_` starts null and is filled at the end of the body, before any resize
// event can use it.
AchievementsPageController::AchievementsPageController(const AchievementManager& registry,
                                                       FrameLoop& loop, QWidget* parent)
    : QWidget(parent),
      registry_(registry),
      loop_(loop),
      scroll_(new QScrollArea(this)),
      contentHolder_(new QWidget),
      back_(new QPushButton(tr("Back"), this)),
      explosion_(new FireworksEffect(loop, this)),
      intro_(nullptr) {
    setObjectName("AchievementsPage");
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xe9, 0xdc, 0xc3));
    colours.setColor(QPalette::WindowText, QColor(0x2b, 0x25, 0x20));
    setPalette(colours);
    // A child widget does not paint its palette's Window colour by itself; without this the
    // parent's background would show.
    setAutoFillBackground(true);
    auto* title = new QLabel(tr("Achievements"), this);
    title->setObjectName("PageTitle");
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    back_->setObjectName("Back");
    connect(back_, &QPushButton::clicked, this, &AchievementsPageController::BackRequested);

    contentHolder_->setObjectName("contentHolder");
    auto* rows = new QVBoxLayout(contentHolder_);
    rows->setSpacing(8);
    // The resizable content widget is stretched to at least the viewport's height; top alignment
    // keeps a few rows together instead of spreading them over it.
    rows->setAlignment(Qt::AlignTop);
    scroll_->setObjectName("AchievementList");
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(contentHolder_);
    scroll_->viewport()->setAutoFillBackground(false);
    // This has to come after setWidget, which turns automatic filling on for the widget it is
    // given. With both fills off, the page's own colour shows behind the rows.
    contentHolder_->setAutoFillBackground(false);

    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(back_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(scroll_, 1);

    explosion_->setObjectName("explosion");
    // Children that are not hidden explicitly would appear together with the page when it is first
    // shown.
    explosion_->hide();
    intro_ = BuildIntro();
    intro_->hide();
}

QWidget* AchievementsPageController::BuildIntro() {
    auto* panel = new QFrame(this);
    // The name must match the `QFrame#intro` selector in `kIntroStyle`, or the panel loses its
    // background and border.
    panel->setObjectName("intro");
    panel->setStyleSheet(kIntroStyle);
    auto* text = new QLabel(
        tr("<b>Achievements</b><br><br>Every game you finish counts. Play games, win them at "
           "each difficulty and try different ways to win: your progress is kept here, and "
           "new achievements pop up as you reach them."),
        panel);
    text->setWordWrap(true);
    auto* ok = new QPushButton(tr("Got it"), panel);
    ok->setObjectName("DismissIntro");
    connect(ok, &QPushButton::clicked, this, &AchievementsPageController::DismissIntro);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignRight);
    return panel;
}

QWidget& AchievementsPageController::explosion() const {
    return *explosion_;
}

QList<AchievementUI*> AchievementsPageController::Rows() const {
    // The content widget's children are the only record of the rows, so deleting a row needs no
    // further bookkeeping. The search stays at direct children and does not descend into the rows.
    return contentHolder_->findChildren<AchievementUI*>(Qt::FindDirectChildrenOnly);
}

void AchievementsPageController::ShowIntro() {
    log::Info("New wizard to be shown");
    intro_->show();
    intro_->raise();
}

void AchievementsPageController::DismissIntro() {
    intro_->hide();
}

void AchievementsPageController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window brought back from the task bar shows its pages again; that is no visit.
    if (event->spontaneous()) {
        return;
    }
    Rebuild();
    loop_.StartRoutine(*this, Fireworks());
}

void AchievementsPageController::Rebuild() {
    // Rows() returns a separate list, so deleting while looping does not disturb the iteration. A
    // deleted row also leaves the layout.
    for (AchievementUI* row : Rows()) {
        delete row;
    }
    const auto& definitions = registry_.AchievementList();
    const auto& states = registry_.States();
    auto* rows = contentHolder_->layout();
    // Definitions and states are paired by index, and the shorter list ends the loop: 20
    // definitions with 18 states give 18 rows.
    for (std::size_t i = 0; i < definitions.size() && i < states.size(); ++i) {
        auto* row = new AchievementUI(registry_, contentHolder_);
        row->Set(definitions[i], states[i]);
        rows->addWidget(row);
        row->show();  // a layout shows new children of a shown page only later
    }
    scroll_->verticalScrollBar()->setValue(0);
}

// Runs across frames: it shows the effect, suspends, and hides it when resumed, so showEvent need
// not wait for it.
Routine AchievementsPageController::Fireworks() {
    explosion_->show();
    explosion_->raise();
    // Raising the effect has just put it over everything on the page, so an open intro has to be
    // raised again to stay readable.
    if (intro_->isVisible()) {
        intro_->raise();
    }
    co_await loop_.WaitGameSeconds(kFireworksSeconds);
    explosion_->hide();
}

void AchievementsPageController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    explosion_->setGeometry(rect());
    // Leaves 20 pixels on each side up to a limit of 420: a page 400 wide gives a panel of 360,
    // one 800 wide gives 420.
    const int panelWidth = std::min(width() - 40, 420);
    intro_->setFixedWidth(panelWidth);
    // The intro text wraps, so its height depends on the width. The width is therefore fixed
    // first, then the height is fitted, and only then can the panel be centred.
    intro_->adjustSize();
    intro_->move((width() - intro_->width()) / 2, (height() - intro_->height()) / 2);
}

}  // namespace quorvane
