#pragma once
// What the player reads at the end of an online game: a headline ("You won!", "You lost.",
// "Draw.") and how the game was decided, told from the player's side with the opponent's nick
// name ("alice resigned.", "You lost on time.", "Draw agreed."). Pure.

#include <QString>

#include "online/online_game.h"

namespace quorvane {

struct OnlineResultText {
    QString title;
    QString detail;

    [[nodiscard]] QString Sentence() const { return title + ' ' + detail; }
};

// `outcomeForYou` as OnlineGame::OutcomeForYou: 1 won, -1 lost, 0 drawn.
[[nodiscard]] OnlineResultText ResultTextFor(int outcomeForYou, OnlineGame::Reason reason,
                                             const QString& opponent);

}  // namespace quorvane
