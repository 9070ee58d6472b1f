#include "shell/ignore_ui_raycast_when_inactive.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace quorvane {
namespace {

// QTest clicks hidden widgets too, which is what lets this test see the filter at work.
TEST(IgnoreUiRaycastWhenInactiveTest, TapsInsideCountOnlyWhileTheElementAndItsParentsAreShown) {
    QWidget window;
    auto* page = new QWidget(&window);
    (new QVBoxLayout(&window))->addWidget(page);
    auto* panel = new QWidget(page);  // carries the filter
    (new QVBoxLayout(page))->addWidget(panel);
    auto* button = new QPushButton("Tap", panel);
    (new QVBoxLayout(panel))->addWidget(button);
    auto* filter = new IgnoreUiRaycastWhenInactive(*panel);
    int taps = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++taps; });
    window.show();

    EXPECT_TRUE(filter->IsRaycastLocationValid({}));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    page->hide();  // a hidden parent: neither the panel nor the button is hidden itself
    EXPECT_FALSE(filter->IsRaycastLocationValid({5, 5}));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    page->show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(taps, 2);

    auto* later = new QPushButton("Later", panel);  // added after the filter
    QObject::connect(later, &QPushButton::clicked, [&] { ++taps; });
    panel->hide();
    QTest::mouseClick(later, Qt::LeftButton);
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace quorvane
