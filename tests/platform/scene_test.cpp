/*
 * Checks how widgets are looked up by name, tag and path, and when one counts as active, on a
 * small tree built anew for each test. The tree repeats the names "Status" and "Panel" on
 * different branches, so a lookup that stops too early or ignores the type returns the wrong
 * widget. Failed lookups throw SceneLookupError, and MessageOf() turns that into text that most
 * checks compare in full.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <string>

namespace quorvane {
namespace {

// GameBoardPage
//   Panel            (tag "menu")
//     Menu           QPushButton
//     Status         QLabel (tag "title")
//   Status           QPushButton (tag "title"), same name on a second branch
//   Lobby
//     Panel
//       Start        QPushButton
class SceneTest : public ::testing::Test {
  protected:
    SceneTest() {
        page.setObjectName("GameBoardPage");
        panel->setObjectName("Panel");
        panel->setProperty("tag", "menu");
        menu->setObjectName("Menu");
        panelStatus->setObjectName("Status");
        panelStatus->setProperty("tag", "title");
        pageStatus->setObjectName("Status");
        pageStatus->setProperty("tag", "title");
        lobby->setObjectName("Lobby");
        lobbyPanel->setObjectName("Panel");
        start->setObjectName("Start");
    }

    // Declared first because the members below take it as their parent while they are initialised.
    // They are deleted by their parents, and their order here sets the order of siblings in the
    // tree.
    QWidget page;
    QWidget* panel = new QWidget(&page);
    QPushButton* menu = new QPushButton(panel);
    QLabel* panelStatus = new QLabel(panel);
    QPushButton* pageStatus = new QPushButton(&page);
    QWidget* lobby = new QWidget(&page);
    QWidget* lobbyPanel = new QWidget(lobby);
    QPushButton* start = new QPushButton(lobbyPanel);
};

std::string MessageOf(const std::function<void()>& lookUp) {
    try {
        lookUp();
    } catch (const SceneLookupError& error) {
        return error.what();
    }
    // Makes an unexpected success show up as readable text in the failed comparison.
    return "<no error>";
}

TEST_F(SceneTest, FindByNameSearchesAllDepthsAndChecksTheType) {
    EXPECT_EQ(&FindByName(page, "Menu"), menu);
    EXPECT_EQ(&FindByName<QPushButton>(page, "Start"), start);
    // Both widgets are named "Status"; the requested type decides which one is returned.
    EXPECT_EQ(&FindByName<QLabel>(page, "Status"), panelStatus);
    EXPECT_EQ(&FindByName<QPushButton>(page, "Status"), pageStatus);

    EXPECT_EQ(MessageOf([&] { static_cast<void>(FindByName(page, "Continue")); }),
              R"(No element named "Continue" under "GameBoardPage")");
    EXPECT_EQ(MessageOf([&] { static_cast<void>(FindByName<QLabel>(page, "Menu")); }),
              R"(The element named "Menu" under "GameBoardPage" is a QPushButton, not a QLabel)");
    QWidget unnamed;
    EXPECT_EQ(MessageOf([&] { static_cast<void>(FindByName(unnamed, "Menu")); }),
              R"(No element named "Menu" under an unnamed QWidget)");
}

TEST_F(SceneTest, FindByTagTakesTheFirstInTreeOrder) {
    // Panel was created before the second Status, so its child comes first although it lies
    // deeper. A search level by level would return pageStatus.
    EXPECT_EQ(&FindByTag(page, "title"), panelStatus);
    EXPECT_EQ(FindAllByTag(page, "title"), (QList<QWidget*>{panelStatus, pageStatus}));
    EXPECT_EQ(&FindByTag(page, "menu"), panel);
    // An untagged widget must not match an empty tag.
    EXPECT_TRUE(FindAllByTag(page, "").isEmpty());
    EXPECT_EQ(MessageOf([&] { static_cast<void>(FindByTag(page, "TitleTag")); }),
              R"(No element tagged "TitleTag" under "GameBoardPage")");
}

TEST_F(SceneTest, FindByPathGoesThroughDirectChildrenOnly) {
    EXPECT_EQ(&FindByPath(page, "Panel/Menu"), menu);
    EXPECT_EQ(&FindByPath<QPushButton>(page, "Lobby/Panel/Start"), start);
    EXPECT_EQ(&FindByPath(page, "Panel"), panel);

    // FindByName() does find Menu from the page, but a path has to name Panel on the way.
    EXPECT_EQ(
        MessageOf([&] { static_cast<void>(FindByPath(page, "Menu")); }),
        R"(No element at path "Menu" under "GameBoardPage": "GameBoardPage" has no child named "Menu")");
    // The message names the step where the walk stopped, "Panel", and not just the starting
    // widget.
    EXPECT_EQ(
        MessageOf([&] { static_cast<void>(FindByPath(page, "Lobby/Panel/Join")); }),
        R"(No element at path "Lobby/Panel/Join" under "GameBoardPage": "Panel" has no child named "Join")");
    // Lobby/Panel exists, so skipping the empty segment would wrongly succeed.
    EXPECT_NE(MessageOf([&] { static_cast<void>(FindByPath(page, "Lobby//Panel")); }),
              "<no error>");
    EXPECT_EQ(
        MessageOf([&] { static_cast<void>(FindByPath<QLabel>(page, "Panel/Menu")); }),
        R"(The element at path "Panel/Menu" under "GameBoardPage" is a QPushButton, not a QLabel)");
}

TEST_F(SceneTest, ActiveInHierarchyNeedsEveryAncestorShown) {
    EXPECT_FALSE(IsActiveInHierarchy(*menu));
    page.show();
    EXPECT_TRUE(IsActiveInHierarchy(*menu));
    // Menu's own state is untouched; hiding its parent is enough, while the other branch stays
    // active.
    panel->hide();
    EXPECT_FALSE(IsActiveInHierarchy(*menu));
    EXPECT_TRUE(IsActiveInHierarchy(*pageStatus));
}

}  // namespace
}  // namespace quorvane
