#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/app_services.h"
#include "app/window_fit.h"
#include "app/window_shortcuts.h"
#include "online/online_page.h"
#include "platform/frame_loop.h"
#include "platform/multiplayer/server_address.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "play/dispatcher.h"
#include "play/game_board_controller.h"
#include "play/game_element.h"
#include "play/game_page_tools.h"
#include "play/game_recorder.h"
#include "play/hint_controller.h"
#include "play/resume_store.h"
#include "progress/achievement_notifier.h"
#include "progress/achievements_page_controller.h"
#include "progress/achievenment_list_ingame.h"
#include "shell/help_page_controller.h"
#include "shell/ignore_ui_raycast_when_inactive.h"
#include "shell/loading_controller.h"
#include "shell/navigator.h"
#include "shell/options_controller.h"
#include "shell/page_bindings.h"
#include "shell/statistics_page_controller.h"
#include "shell/title_controller.h"
#include "ui_achievements_page.h"
#include "ui_game_board_page.h"
#include "ui_help_page.h"
#include "ui_loading_page.h"
#include "ui_options_page.h"
#include "ui_statistics_page.h"
#include "ui_title_page.h"

namespace quorvane {
namespace {

template <class Design>
QWidget* MakePage(QWidget* parent) {
    auto* page = new QWidget(parent);
    Design design;
    design.setupUi(page);
    // Pages fill the scene; the style sheet paints their ground.
    page->setAttribute(Qt::WA_StyledBackground);
    return page;
}

QString StyleSheet() {
    QFile file(":/style/quorvane.qss");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

MainWindow::MainWindow(AppServices& services, AdvertControl& ads, ConsentFactory makeLegal,
                       QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      ads_(ads),
      makeLegal_(std::move(makeLegal)),
      resume_(std::make_unique<ResumeStore>(services.settings())) {
    setWindowTitle("Quorvane");
    setWindowIcon(QIcon(":/art/icon.svg"));
    setStyleSheet(StyleSheet());
    // The consent dialog and the adverts are shown over this window; the banner docks at its
    // bottom edge.
    services_.SetWindow(this);
    BuildScene();
    BuildAchievements();
    BuildControllers();
    resize(560, 800);
    RestoreGeometry();
}

// The registry outlives the window; it must not announce into pop-ups that are gone.
MainWindow::~MainWindow() {
    services_.achievements().SetStack(nullptr);
    services_.SetWindow(nullptr);
}

void MainWindow::BuildScene() {
    auto* scene = new QWidget(this);
    scene->setObjectName("Scene");
    scene->setAttribute(Qt::WA_StyledBackground);
    pages_ = new QWidget(scene);
    pages_->setObjectName("Pages");
    auto* stack = new QGridLayout(pages_);
    stack->setContentsMargins(0, 0, 0, 0);
    // Every page lies in the same place; the loading page on top of the title page.
    for (QWidget* page :
         {MakePage<Ui::TitlePage>(pages_), MakePage<Ui::OptionsPage>(pages_),
          MakePage<Ui::GameBoardPage>(pages_), MakePage<Ui::HelpPage>(pages_),
          MakePage<Ui::AchievementsPage>(pages_), MakePage<Ui::StatisticsPage>(pages_),
          MakePage<Ui::LoadingPage>(pages_)}) {
        stack->addWidget(page, 0, 0);
    }
    // Online play stays outside the page flow (no navigation leads there): "Play online" on the
    // title page, in the window's context menu or Ctrl+O lays the page over the current one; its
    // "Back" takes it away.
    online_ = new OnlinePage(
        multiplayer::ResolveServerUrl(services_.settings()),
        OnlinePage::Services{services_.frameLoop(), services_.clock(), &services_.settings(),
                             &services_.onlineStats(), &services_.tracker()},
        pages_);
    auto* online = online_;
    online->hide();
    stack->addWidget(online, 0, 0);
    auto* playOnline = new QAction(tr("Play online"), this);
    playOnline->setObjectName("PlayOnline");
    playOnline->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addAction(playOnline);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(playOnline, &QAction::triggered, online, [online] {
        online->show();
        online->raise();
    });
    connect(online, &OnlinePage::BackRequested, online, &QWidget::hide);
    connect(&FindByName<QPushButton>(FindByName(*pages_, "TitlePage"), "Online"),
            &QPushButton::clicked, playOnline, &QAction::trigger);
    // The start-up leaves only the title and loading pages shown; hiding the others before the
    // window first shows spares laying out and polishing pages nobody sees yet.
    for (const char* name :
         {"OptionsPage", "GameBoardPage", "HelpPage", "AchievementsPage", "StatisticsPage"}) {
        FindByName(*pages_, name).hide();
    }

    auto* layout = new QVBoxLayout(scene);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages_, 1);
    setCentralWidget(scene);
}

void MainWindow::BuildAchievements() {
    QWidget& holder = FindByPath(page("AchievementsPage"), "AchievementsContent");
    achievementsPage_ =
        new AchievementsPageController(services_.achievements(), services_.frameLoop(), &holder);
    holder.layout()->addWidget(achievementsPage_);
    // The pop-ups lie over every page, the banner excepted.
    services_.achievements().SetStack(
        new AchievementNotifier(services_.achievements(), services_.frameLoop(), pages_));
    (void)new AchievenmentListIngame(services_.achievements(), services_.frameLoop(), this);
}

void MainWindow::BuildControllers() {
    gameElement_ = &FindByName<GameElement>(*pages_, "Game");
    FrameLoop& loop = services_.frameLoop();
    SettingsStore& settings = services_.settings();
    gameElement_->Attach(loop, Dispatcher::Instance());
    // Taps on the board count only while the game page is shown.
    new IgnoreUiRaycastWhenInactive(*gameElement_);
    recorder_ = std::make_unique<GameRecorder>(gameElement_->game(), *resume_);
    // Before the first game subscribes to the board, so that a tap clears the hint first.
    hint_ = std::make_unique<HintController>(gameElement_->game(), gameElement_->board());
    const auto askForHint = [this] { hint_->RequestHint(); };
    connect(&FindByName<QAbstractButton>(page("GameBoardPage"), "Hint"), &QAbstractButton::clicked,
            this, askForHint);
    connect(new QShortcut(Qt::Key_H, &page("GameBoardPage")), &QShortcut::activated, this,
            askForHint);

    new LoadingController(page("LoadingPage"));
    new HelpPageController(page("HelpPage"));
    new TitleController(page("TitlePage"), loop, services_.newWizard());
    auto* options = new OptionsController(page("OptionsPage"), settings);
    new GameBoardController(page("GameBoardPage"), services_.tracker());
    auto* tools = new GamePageTools(page("GameBoardPage"), *gameElement_, gameElement_->board(),
                                    gameElement_->game(), &settings);
    connect(tools, &GamePageTools::stateTextChanged, this,
            [this](const QString& state) { setWindowTitle(WindowTitle(state)); });
    Stats& stats = services_.stats();
    OnlineStats& online = services_.onlineStats();
    new StatisticsPageController(
        page("StatisticsPage"),
        [&stats](const QString& key) { return stats.Counter(key.toStdString()); },
        [&stats] {
            return StatisticsTotals{stats.GamesCompleted(), stats.GamesWon(), stats.GamesLost(),
                                    stats.GamesDrawn()};
        },
        [&online] {
            return StatisticsTotals{online.finished(), online.won(), online.lost(), online.drawn()};
        });

    AchievementsPageController* achievements = achievementsPage_;
    navigator_ =
        new Navigator(*pages_, Navigator::Services{loop, services_.tracker(), ads_,
                                                   services_.newWizard(), *resume_, makeLegal_,
                                                   [achievements] { achievements->ShowIntro(); }});
    BindPageControls(*this, *navigator_, *options);
    BindWindowShortcuts(*this, *navigator_);
}

QWidget& MainWindow::page(const char* name) const {
    return FindByPath(*pages_, name);
}

Game& MainWindow::game() const {
    return gameElement_->game();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The pages have had their own first show (children first); now the start-up may begin.
    if (!started_) {
        started_ = true;
        FitToScreen(*this, geometryRestored_);
        navigator_->StartAsync();
        // Stopped during an online game, the application goes back to it while the server
        // still holds the seat.
        if (online_->HasSavedGame()) {
            online_->show();
            online_->raise();
            (void)online_->ResumeSavedGame();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    SaveGeometry();
    QMainWindow::closeEvent(event);
}

void MainWindow::RestoreGeometry() {
    const QString stored = services_.settings().GetString(KEY_WINDOW_GEOMETRY, QString());
    geometryRestored_ =
        !stored.isEmpty() && restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
}

void MainWindow::SaveGeometry() {
    services_.settings().SetString(KEY_WINDOW_GEOMETRY,
                                   QString::fromLatin1(saveGeometry().toBase64()));
    (void)services_.settings().Save();
}

}  // namespace quorvane
