/*
 * Checks a container that arranges its child widgets in rows of square cells, using the order of
 * the child list and centring the whole grid. Changes to the children take effect through a posted
 * LayoutRequest, so the tests deliver that event themselves before they look at positions.
 */
#include "play/grid_container.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <vector>

namespace quorvane {
namespace {

class GridContainerTest : public ::testing::Test {
  protected:
    GridContainerTest() {
        for (int i = 0; i < 7; ++i) {
            cells.push_back(new QWidget(&grid));
        }
        grid.resize(310, 200);
        grid.show();
    }

    GridContainer grid{3};
    std::vector<QWidget*> cells;
};

TEST_F(GridContainerTest, LaysChildrenOutInOrderInSquareCentredCells) {
    // Seven children in rows of three need three rows: 200 / 3 limits the cell to 66.
    EXPECT_EQ(grid.cellSize(), 66);
    // Three cells take 198 pixels, leaving margins of (310 - 198) / 2 = 56 and (200 - 198) / 2 =
    // 1.
    EXPECT_EQ(grid.gridRect(), QRect(56, 1, 198, 198));
    EXPECT_EQ(cells[0]->geometry(), QRect(56, 1, 66, 66));
    // Index 4 is row 1, column 1: 56 + 66 = 122 across and 1 + 66 = 67 down.
    EXPECT_EQ(cells[4]->geometry(), QRect(122, 67, 66, 66));
    EXPECT_EQ(cells[6]->geometry(), QRect(56, 133, 66, 66));
}

TEST_F(GridContainerTest, FollowsReorderedAddedAndRemovedChildren) {
    const QRect first = cells[0]->geometry();
    cells[6]->raise();  // already last: nothing moves
    // Raising a widget moves it to the end of its parent's child list, so cell 0 takes the last
    // place and cell 1 becomes first.
    cells[0]->raise();
    QCoreApplication::sendPostedEvents(&grid, QEvent::LayoutRequest);
    EXPECT_EQ(cells[1]->geometry(), first);
    EXPECT_EQ(cells[0]->geometry(), QRect(56, 133, 66, 66));

    auto* extra = new QWidget(&grid);
    QCoreApplication::sendPostedEvents(&grid, QEvent::LayoutRequest);
    EXPECT_EQ(extra->geometry(), QRect(122, 133, 66, 66));

    // Deleting a child also removes it from its parent; the pointer in cells must not be used
    // afterwards.
    delete cells[1];
    QCoreApplication::sendPostedEvents(&grid, QEvent::LayoutRequest);
    EXPECT_EQ(cells[2]->geometry(), first);
}

TEST_F(GridContainerTest, ReportsTheCellSizeWhenItChanges) {
    QSignalSpy spy(&grid, &GridContainer::cellSizeChanged);
    // The width now sets the limit: 90 / 3 = 30, against 300 / 3 = 100 for the height.
    grid.resize(90, 300);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 30);
    grid.resize(91, 400);  // still 30 wide
    EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace quorvane
