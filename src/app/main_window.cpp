#include "app/main_window.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/new_game_dialog.h"
#include "play/board.h"
#include "play/game.h"
#include "play/hint_controller.h"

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

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      loop_(clock_, this),
      board_(new Board(loop_)),
      upText_(nullptr),
      downText_(nullptr),
      status_(nullptr),
      newGame_(nullptr),
      hintButton_(nullptr) {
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
    hintButton_ = new QPushButton(tr("Hint"), page);
    hintButton_->setObjectName("Hint");
    board_->setParent(page);
    board_->setObjectName("Board");

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(upText_);
    layout->addWidget(board_, 1);
    layout->addWidget(downText_);
    layout->addWidget(status_);
    layout->addWidget(newGame_, 0, Qt::AlignHCenter);
    layout->addWidget(hintButton_, 0, Qt::AlignHCenter);
    setCentralWidget(page);
    resize(560, 700);

    game_ = std::make_unique<Game>(*board_);
    // Before the first game subscribes to the board, so a tap clears the hint first.
    hint_ = std::make_unique<HintController>(*game_, *board_);
    connect(hintButton_, &QPushButton::clicked, this, [this] { hint_->RequestHint(); });
    connect(new QShortcut(Qt::Key_H, this), &QShortcut::activated, this,
            [this] { hint_->RequestHint(); });
    (void)game_->TurnChanged.Subscribe(
        [this](Game&, const TurnChangeEventArgs& e) { OnTurnChanged(e); });
    (void)game_->GameFinished.Subscribe(
        [this](Game&, const GameFinishedEventArgs& e) { OnGameFinished(e); });
    (void)loop_.AddFrameStep(*page, [this] { game_->FrameStep(); });
    connect(newGame_, &QPushButton::clicked, this, &MainWindow::AskForNewGame);
    loop_.Start();
}

// The controller goes first: it joins the computer's search while the board still exists.
MainWindow::~MainWindow() {
    hint_.reset();
    game_.reset();
}

void MainWindow::StartGame(bool playBlack, Difficulty difficulty) {
    playBlack_ = playBlack;
    difficulty_ = difficulty;
    game_->NewGameInit(playBlack, difficulty);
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
    hintButton_->setEnabled(!e.isAIsTurn);
    status_->setText(e.isAIsTurn ? QString::fromStdString(e.statusText) + tr(" — thinking…")
                                 : QString::fromStdString(e.statusText));
}

void MainWindow::OnGameFinished(const GameFinishedEventArgs& e) {
    if (e.isPostGameInteraction) {
        return;
    }
    upText_->setText(QString::fromStdString(e.statusText));
    status_->setText(HowTheGameEnded(e));
}

QString MainWindow::HowTheGameEnded(const GameFinishedEventArgs& e) {
    if (e.result != Engine::RESULT_WHITE_WINS && e.result != Engine::RESULT_BLACK_WINS) {
        return tr("Neither side can move.");
    }
    const QString winner = e.result == Engine::RESULT_WHITE_WINS ? tr("White") : tr("Black");
    switch (e.winMethod) {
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
