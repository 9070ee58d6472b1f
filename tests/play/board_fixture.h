#pragma once
// A shown 640×640 board on a manual-clock frame loop, built and in the starting position.

#include <gtest/gtest.h>

#include <QLabel>
#include <string>
#include <vector>

#include "play/board.h"
#include "play/grid_container.h"
#include "play/square.h"
#include "support/frame_harness.h"

namespace quorvane {

class BoardTest : public ::testing::Test {
  protected:
    BoardTest() {
        board.resize(640, 640);
        board.show();
    }

    [[nodiscard]] Square& At(int number) const { return *board.allSquares().at(number); }

    [[nodiscard]] QList<QWidget*> GridChildren() const {
        return board.gridContainer().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }

    // The grid in display order: "#n" for square n, the text for a frame label.
    [[nodiscard]] std::vector<std::string> Cells() const {
        std::vector<std::string> cells;
        for (QWidget* child : GridChildren()) {
            if (auto* square = qobject_cast<Square*>(child)) {
                cells.push_back(std::string("#").append(std::to_string(square->number())));
            } else {
                cells.push_back(child->findChild<QLabel*>("Label")->text().toStdString());
            }
        }
        return cells;
    }

    [[nodiscard]] std::vector<std::string> Row(int row) const {
        const std::vector<std::string> cells = Cells();
        return {cells.begin() + row * 10, cells.begin() + row * 10 + 10};
    }

    FrameHarness frames;
    Board board{frames.loop};
};

}  // namespace quorvane
