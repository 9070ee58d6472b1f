#pragma once
// The look of a game's result over its board, shared by the games against the computer and
// against a person: the board dimmed under `panel`, and centred on it a paper `card` with the
// result's `title` above its `detail`. Names the four widgets ("ResultPanel", "ResultCard",
// "ResultTitle", "ResultDetail") for the style, lays them out, and returns the card's layout
// for the control that goes below the texts.

class QFrame;
class QLabel;
class QVBoxLayout;

namespace quorvane {

QVBoxLayout& BuildResultCard(QFrame& panel, QFrame& card, QLabel& title, QLabel& detail);

}  // namespace quorvane
