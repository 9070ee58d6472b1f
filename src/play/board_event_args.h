#pragma once

namespace quorvane {

class Square;

// The argument of a board tap. `square` is not owned; it is null when the tap did not come from
// a square.
struct BoardEventArgs {
    Square* square = nullptr;
};

}  // namespace quorvane
