#include "shell/ignore_ui_raycast_when_inactive.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace quorvane {
namespace {

TEST(IgnoreUiRaycastWhenInactiveTest, TapsCountOnlyWhileTheElementAndItsParentsAreShown) {
    QWidget window;
    auto* page = new QWidget(&window);
    (new QVBoxLayout(&window))->addWidget(page);
    auto* button = new QPushButton("Tap", page);
    (new QVBoxLayout(page))->addWidget(button);
    auto* filter = new IgnoreUiRaycastWhenInactive(*button);
    int taps = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++taps; });
    window.show();

    EXPECT_TRUE(filter->IsRaycastLocationValid({}));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    page->hide();  // a hidden parent: the button itself is not hidden
    EXPECT_FALSE(filter->IsRaycastLocationValid({5, 5}));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    page->show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace quorvane
