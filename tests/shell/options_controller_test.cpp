/*
 * Checks how the options page turns its toggles into a colour and a difficulty, and how stored
 * choices come back. Each test builds a bare page of named radio buttons with a settings store in
 * memory and hands both to a controller, which finds the toggles by name. Choices flow both ways:
 * construction sets the toggles from the store, and NewGame reads them. With no navigator in the
 * scene, NewGame is expected to end in a SceneLookupError, so the tests look at what it did before
 * that.
 */
#include "shell/options_controller.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/memory_settings_store.h"
#include "platform/scene.h"
#include "support/frame_harness.h"

namespace quorvane {
namespace {

// The toggles are independent check states here, as the code must not rely on the groups.
struct OptionsPage {
    OptionsPage() {
        auto* layout = new QVBoxLayout(&page);
        for (const char* name : {"White", "Black", "Easy", "Medium", "Hard"}) {
            auto* toggle = new QRadioButton(name, &page);
            toggle->setObjectName(name);
            toggle->setAutoExclusive(false);
            layout->addWidget(toggle);
        }
    }
    void Set(const char* name, bool on) { FindByName<QAbstractButton>(page, name).setChecked(on); }

    MemorySettingsStore store;
    QWidget page;
};

struct DifficultyCase {
    bool easy;
    bool medium;
    Difficulty expected;
};

TEST(OptionsControllerTest, MediumIsTestedFirstAndHardIsWhatRemains) {
    // Easy and Medium can both be checked because the toggles are not exclusive. The second row
    // pins that Medium wins then, and the last that Hard follows from neither being checked,
    // without the Hard toggle being set.
    const DifficultyCase cases[] = {
        {false, true, Difficulty::DIFFICULTY_MEDIUM},
        {true, true, Difficulty::DIFFICULTY_MEDIUM},
        {true, false, Difficulty::DIFFICULTY_EASY},
        {false, false, Difficulty::DIFFICULTY_HARD},
    };
    for (const DifficultyCase& c : cases) {
        OptionsPage options;
        auto* controller = new OptionsController(options.page, options.store);
        options.Set("Easy", c.easy);
        options.Set("Medium", c.medium);
        options.Set("Black", false);
        // No navigator in this scene: the choice is read, then the look-up fails by name.
        EXPECT_THROW(controller->NewGame(), SceneLookupError);
        EXPECT_EQ(controller->difficulty(), c.expected) << c.easy << c.medium;
        EXPECT_FALSE(controller->isBlack());
        EXPECT_FALSE(options.store.HasKey(OptionsController::KEY_DIFFICULTY))
            << "nothing is remembered for a game that did not start";
    }
}

TEST(OptionsControllerTest, AMissingToggleFailsBeforeAnyGameStarts) {
    OptionsPage options;
    auto* controller = new OptionsController(options.page, options.store);
    // Deleting the widget also takes it out of its parent page, so a later look-up by that name
    // finds nothing.
    delete &FindByName(options.page, "Medium");
    try {
        controller->NewGame();
        ADD_FAILURE() << "no error";
    } catch (const SceneLookupError& error) {
        EXPECT_NE(std::string(error.what()).find("\"Medium\""), std::string::npos);
    }
}

TEST(OptionsControllerTest, ThePageOpensWithTheLastChoiceAndIgnoresStoredNonsense) {
    OptionsPage remembered;
    remembered.store.SetInt(OptionsController::KEY_PLAY_BLACK, 1);
    // A stored 0 stands for Easy.
    remembered.store.SetInt(OptionsController::KEY_DIFFICULTY, 0);
    new OptionsController(remembered.page, remembered.store);
    EXPECT_TRUE(FindByName<QAbstractButton>(remembered.page, "Black").isChecked());
    EXPECT_TRUE(FindByName<QAbstractButton>(remembered.page, "Easy").isChecked());

    OptionsPage nonsense;
    // 7 is neither 0 nor 1, and a word is no difficulty number. Both count as no choice, so the
    // toggles stay unchecked, as they were built.
    nonsense.store.SetInt(OptionsController::KEY_PLAY_BLACK, 7);
    nonsense.store.SetString(OptionsController::KEY_DIFFICULTY, "hardest");
    new OptionsController(nonsense.page, nonsense.store);
    for (const char* name : {"White", "Black", "Easy", "Medium", "Hard"}) {
        EXPECT_FALSE(FindByName<QAbstractButton>(nonsense.page, name).isChecked()) << name;
    }
}

}  // namespace
}  // namespace quorvane
