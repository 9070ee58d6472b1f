#pragma once
// Scores of the expert search, in hundredths of a pawn from the side to move. A proven win is
// kWin minus the plies to it, so that a nearer win scores higher; anything beyond
// kWinThreshold in size is proven.

namespace quorvane::expert_score {

inline constexpr int kInfinity = 32000;
inline constexpr int kWin = 31000;
inline constexpr int kMaxPly = 128;
inline constexpr int kWinThreshold = kWin - 2 * kMaxPly;

[[nodiscard]] constexpr int WinIn(int plies) {
    return kWin - plies;
}
[[nodiscard]] constexpr int LossIn(int plies) {
    return -kWin + plies;
}
[[nodiscard]] constexpr bool IsProven(int score) {
    return score >= kWinThreshold || score <= -kWinThreshold;
}
// For a proven score: the plies until the game ends.
[[nodiscard]] constexpr int PliesToEnd(int score) {
    return score > 0 ? kWin - score : kWin + score;
}

}  // namespace quorvane::expert_score
