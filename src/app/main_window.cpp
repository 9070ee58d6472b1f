#include "app/main_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QVBoxLayout>

#include "app/window_fit.h"
#include "app/window_shortcuts.h"
#include "platform/frame_loop.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "play/dispatcher.h"
#include "play/game_element.h"
#include "play/game_page_tools.h"
#include "play/game_recorder.h"
#include "play/resume_store.h"
#include "shell/ignore_ui_raycast_when_inactive.h"
#include "shell/loading_controller.h"
#include "shell/navigator.h"
#include "shell/options_controller.h"
#include "shell/page_bindings.h"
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

MainWindow::MainWindow(WindowServices services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      resume_(std::make_unique<ResumeStore>(services_.settings)) {
    setWindowTitle("Quorvane");
    setWindowIcon(QIcon(":/art/icon.svg"));
    setStyleSheet(StyleSheet());
    BuildScene();
    BuildControllers();
    resize(560, 800);
    RestoreGeometry();
}

MainWindow::~MainWindow() = default;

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
    achievementStack_ = new QWidget(pages_);
    achievementStack_->setObjectName("AchievementStack");
    achievementStack_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* popUps = new QVBoxLayout(achievementStack_);
    popUps->setAlignment(Qt::AlignTop);
    pages_->installEventFilter(this);

    bannerSlot_ = new QWidget(scene);
    bannerSlot_->setObjectName("BannerSlot");
    auto* banner = new QVBoxLayout(bannerSlot_);
    banner->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(scene);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages_, 1);
    layout->addWidget(bannerSlot_);
    setCentralWidget(scene);
}

void MainWindow::BuildControllers() {
    gameElement_ = &FindByName<GameElement>(*pages_, "Game");
    gameElement_->Attach(services_.loop, Dispatcher::Instance());
    // Taps on the board count only while the game page is shown.
    new IgnoreUiRaycastWhenInactive(*gameElement_);
    recorder_ = std::make_unique<GameRecorder>(gameElement_->game(), *resume_);

    new LoadingController(page("LoadingPage"));
    new TitleController(page("TitlePage"), services_.loop, services_.wizard);
    auto* options = new OptionsController(page("OptionsPage"), services_.settings);
    new GameBoardController(page("GameBoardPage"), services_.tracker, services_.stats);
    auto* tools = new GamePageTools(page("GameBoardPage"), *gameElement_, gameElement_->board(),
                                    gameElement_->game(), &services_.settings);
    connect(tools, &GamePageTools::stateTextChanged, this,
            [this](const QString& state) { setWindowTitle(WindowTitle(state)); });
    SettingsStore& settings = services_.settings;
    new StatisticsPageController(
        page("StatisticsPage"), [&settings](const QString& key) { return settings.GetInt(key, 0); },
        services_.statisticsTotals);

    navigator_ = new Navigator(
        *pages_, Navigator::Services{services_.loop, services_.tracker, services_.ads,
                                     services_.wizard, *resume_, services_.makeLegal, [this] {
                                         if (showAchievementsIntro_) {
                                             showAchievementsIntro_();
                                         }
                                     }});
    BindPageControls(*this, *navigator_, *options);
    BindWindowShortcuts(*this, *navigator_);
}

QWidget& MainWindow::page(const char* name) const {
    return FindByPath(*pages_, name);
}

Game& MainWindow::game() const {
    return gameElement_->game();
}

void MainWindow::SetAchievementsContent(QWidget* content, std::function<void()> showIntro) {
    QWidget& holder = FindByPath(page("AchievementsPage"), "AchievementsContent");
    holder.layout()->addWidget(content);
    showAchievementsIntro_ = std::move(showIntro);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The pages have had their own first show (children first); now the start-up may begin.
    if (!started_) {
        started_ = true;
        FitToScreen(*this, geometryRestored_);
        navigator_->StartAsync();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    SaveGeometry();
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pages_ && event->type() == QEvent::Resize) {
        PlaceAchievementStack();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The pop-ups stand in a column at the top of the scene, over every page.
void MainWindow::PlaceAchievementStack() {
    const int width = std::min(pages_->width(), 420);
    achievementStack_->setGeometry((pages_->width() - width) / 2, 0, width, pages_->height() / 2);
    achievementStack_->raise();
}

void MainWindow::RestoreGeometry() {
    const QString stored = services_.settings.GetString(KEY_WINDOW_GEOMETRY, QString());
    geometryRestored_ =
        !stored.isEmpty() && restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
}

void MainWindow::SaveGeometry() {
    services_.settings.SetString(KEY_WINDOW_GEOMETRY,
                                 QString::fromLatin1(saveGeometry().toBase64()));
    (void)services_.settings.Save();
}

}  // namespace quorvane
