/*
 * Checks the Tap helper that other tests click with: on a shown widget it makes a button fire and
 * a check box toggle, and on a hidden one it records a nonfatal failure naming the widget and
 * returns false.
 */
#include "support/tap.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace quorvane {
namespace {

TEST(TapTest, ClicksShownWidgetsAndFailsTheTestForHiddenOnes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Continue", &window);
    button->setObjectName("Continue");
    // A wide check box: a click in its centre would land on the text, not the box.
    auto* box = new QCheckBox("Play with the white pawns at the bottom", &window);
    box->setMinimumWidth(600);
    layout->addWidget(button);
    layout->addWidget(box);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    window.show();
    EXPECT_TRUE(Tap(*button));
    EXPECT_TRUE(Tap(*box));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box->isChecked());

    window.hide();
    // Starts true, so the check below proves that Tap itself returned false.
    bool tapped = true;
    EXPECT_NONFATAL_FAILURE(tapped = Tap(*button),
                            "Tapped a widget that is not shown: \"Continue\"");
    EXPECT_FALSE(tapped);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quorvane
