#include "app/main_window.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/app_services.h"
#include "app/new_game_dialog.h"
#include "online/online_page.h"
#include "platform/multiplayer/server_address.h"
#include "play/board.h"
#include "play/game.h"
#include "progress/achievement_notifier.h"
#include "progress/achievements_page_controller.h"
#include "progress/achievenment_list_ingame.h"
#include "rules/game_outcome.h"

namespace quorvane {
namespace {

QLabel* MakeCaption(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

MainWindow::MainWindow(AppServices& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      loop_(services.frameLoop()),
      board_(new Board(loop_)),
      upText_(nullptr),
      downText_(nullptr),
      status_(nullptr),
      newGame_(nullptr) {
    setWindowTitle(tr("Quorvane"));
    auto* page = new QWidget(this);
    page->setObjectName("GameBoardPage");
    upText_ = MakeCaption("UpColor", page);
    downText_ = MakeCaption("DownColor", page);
    status_ = new QLabel(page);
    status_->setObjectName("DownStatus");
    status_->setAlignment(Qt::AlignCenter);
    newGame_ = new QPushButton(tr("New game"), page);
    newGame_->setObjectName("NewGame");
    board_->setParent(page);
    board_->setObjectName("Board");

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(upText_);
    layout->addWidget(board_, 1);
    layout->addWidget(downText_);
    layout->addWidget(status_);
    layout->addWidget(newGame_, 0, Qt::AlignHCenter);
    auto* pages = new QStackedWidget(this);
    pages->addWidget(page);
    auto* achievementsPage = new AchievementsPageController(services.achievements(), loop_, pages);
    pages->addWidget(achievementsPage);
    setCentralWidget(pages);
    auto* showAchievements = new QPushButton(tr("Achievements"), page);
    showAchievements->setObjectName("Achievements");
    layout->addWidget(showAchievements, 0, Qt::AlignHCenter);
    connect(showAchievements, &QPushButton::clicked, pages,
            [pages, achievementsPage] { pages->setCurrentWidget(achievementsPage); });
    connect(achievementsPage, &AchievementsPageController::BackRequested, pages,
            [pages, page] { pages->setCurrentWidget(page); });
    auto* onlinePage =
        new OnlinePage(multiplayer::ResolveServerUrl(services.settings()), loop_, pages);
    pages->addWidget(onlinePage);
    auto* playOnline = new QPushButton(tr("Play online"), page);
    playOnline->setObjectName("PlayOnline");
    layout->addWidget(playOnline, 0, Qt::AlignHCenter);
    connect(playOnline, &QPushButton::clicked, pages,
            [pages, onlinePage] { pages->setCurrentWidget(onlinePage); });
    connect(onlinePage, &OnlinePage::BackRequested, pages,
            [pages, page] { pages->setCurrentWidget(page); });
    services.achievements().SetStack(new AchievementNotifier(services.achievements(), loop_, this));
    (void)new AchievenmentListIngame(services.achievements(), loop_, this);
    resize(560, 700);

    game_ = std::make_unique<Game>(*board_);
    (void)game_->TurnChanged.Subscribe(
        [this](Game&, const TurnChangeEventArgs& e) { OnTurnChanged(e); });
    (void)game_->GameFinished.Subscribe(
        [this](Game&, const GameFinishedEventArgs& e) { OnGameFinished(e); });
    (void)loop_.AddFrameStep(*page, [this] { game_->FrameStep(); });
    connect(newGame_, &QPushButton::clicked, this, &MainWindow::AskForNewGame);
    services.SetWindow(this);
    auto* privacy = new QPushButton(tr("Privacy"), page);
    privacy->setObjectName("Privacy");
    layout->addWidget(privacy, 0, Qt::AlignHCenter);
    connect(privacy, &QPushButton::clicked, this, [this] {
        services_.ads().HideBanner();
        services_.legal().ShowGDPRConsentDialogAndWait();
    });
}

// The controller goes first: it joins the computer's search while the board still exists.
MainWindow::~MainWindow() {
    game_.reset();
    services_.achievements().SetStack(nullptr);
    services_.SetWindow(nullptr);
}

void MainWindow::StartGame(bool playBlack, Difficulty difficulty) {
    playBlack_ = playBlack;
    difficulty_ = difficulty;
    game_->NewGameInit(playBlack, difficulty);
    services_.tracker().OnNewGame(playBlack, difficulty);
    services_.ads().ShowBanner();
    upText_->setText(playBlack ? tr("AI (White)") : tr("AI (Black)"));
    downText_->setText(playBlack ? tr("You (Black)") : tr("You (White)"));
}

void MainWindow::AskForNewGame() {
    NewGameDialog dialog(playBlack_, difficulty_, this);
    if (dialog.exec() == QDialog::Accepted) {
        StartGame(dialog.playBlack(), dialog.difficulty());
    }
}

void MainWindow::OnTurnChanged(const TurnChangeEventArgs& e) {
    status_->setText(e.isAIsTurn ? QString::fromStdString(e.statusText) + tr(" — thinking…")
                                 : QString::fromStdString(e.statusText));
}

void MainWindow::OnGameFinished(const GameFinishedEventArgs& e) {
    if (e.isPostGameInteraction) {
        return;
    }
    services_.tracker().OnGameFinished(e.result, 0);
    services_.stats().OnGameFinished(e.aiDifficulty, e.userWasBlack, e.result, e.winMethod);
    upText_->setText(QString::fromStdString(e.statusText));
    status_->setText(HowTheGameEnded(e));
}

QString MainWindow::HowTheGameEnded(const GameFinishedEventArgs& e) {
    const GameOutcome outcome = GameOutcome::Of(e.result, e.winMethod);
    if (!outcome.SomeoneWon()) {
        return tr("Neither side can move.");
    }
    const QString winner = outcome.WhiteWon() ? tr("White") : tr("Black");
    switch (outcome.winMethod) {
        case Engine::WinMethod::ELIMINATION:
            return tr("%1 took every enemy pawn.").arg(winner);
        case Engine::WinMethod::LAST_RANK_REACHED:
            return tr("%1 reached the last rank.").arg(winner);
        case Engine::WinMethod::NO_MOVES:
            return tr("%1 wins: the other side has no move.").arg(winner);
        case Engine::WinMethod::NONE:
            break;
    }
    return tr("%1 wins.").arg(winner);
}

}  // namespace quorvane
