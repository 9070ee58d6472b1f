/*
 * Converts a game to one line of text and back. Reading does not trust the moves: ParseSavedGame
 * splits the fields, checks colour and difficulty, then plays the moves one after another on a
 * fresh Engine. LegalMove looks up each token among the moves the engine allows at that point, so
 * the order of the tokens matters.
 */
#include "play/saved_game.h"

#include <QStringList>
#include <optional>
#include <stdexcept>

#include "rules/bit_board_utils.h"
#include "rules/engine.h"

namespace quorvane {
namespace {

struct Fields {
    QString black;
    QString difficulty;
    QString moves;
};

std::optional<Fields> SplitFields(const QString& text) {
    const QStringList parts = text.split(';');
    // The three fields must come in this order, and an extra ';' makes a fourth part and is
    // refused. The 6, 11 and 6 below are the lengths of the prefixes.
    if (parts.size() != 3 || !parts[0].startsWith("black=") ||
        !parts[1].startsWith("difficulty=") || !parts[2].startsWith("moves=")) {
        return std::nullopt;
    }
    return Fields{parts[0].mid(6), parts[1].mid(11), parts[2].mid(6)};
}

std::optional<Move> LegalMove(const Engine& engine, const QString& token) {
    if (token.size() != 4) {
        return std::nullopt;
    }
    int from = -1;
    int to = -1;
    try {
        from = BitBoardUtils::GetSquareNumber(token.left(2).toStdString());
        to = BitBoardUtils::GetSquareNumber(token.mid(2).toStdString());
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    // Returns the engine's own Move for the side to move, since the token holds only the two
    // squares.
    for (const Move& move : engine.GetAllMoves(engine.GetBoardState().BlacksTurn)) {
        if (move.From == from && move.To == to) {
            return move;
        }
    }
    return std::nullopt;
}

}  // namespace

QString SavedGameText(const SavedGame& game) {
    QStringList moves;
    for (const Move& move : game.moves) {
        moves << QString::fromStdString(BitBoardUtils::GetLabel(move.From) +
                                        BitBoardUtils::GetLabel(move.To));
    }
    // The difficulty is stored as its enum number, so renumbering Difficulty would change the
    // meaning of texts already saved.
    return QString("black=%1;difficulty=%2;moves=%3")
        .arg(game.playBlack ? 1 : 0)
        .arg(static_cast<int>(game.difficulty))
        .arg(moves.join(' '));
}

std::variant<SavedGame, QString> ParseSavedGame(const QString& text) {
    const std::optional<Fields> fields = SplitFields(text);
    if (!fields) {
        return QString("it is not a saved game");
    }
    SavedGame game;
    if (fields->black != "0" && fields->black != "1") {
        return QString("the colour \"%1\" is neither 0 nor 1").arg(fields->black);
    }
    game.playBlack = fields->black == "1";
    bool isNumber = false;
    const int difficulty = fields->difficulty.toInt(&isNumber);
    // toInt returns 0 for text that is no number, which would pass as a valid difficulty without
    // the isNumber check.
    if (!isNumber || difficulty < 0 || difficulty > 2) {
        return QString("the difficulty \"%1\" is not 0, 1 or 2").arg(fields->difficulty);
    }
    game.difficulty = static_cast<Difficulty>(difficulty);

    Engine engine;
    // Skipping empty parts lets an empty "moves=" field give a game without moves instead of one
    // illegal empty token.
    const QStringList tokens = fields->moves.split(' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const std::optional<Move> move = LegalMove(engine, tokens[i]);
        if (!move) {
            return QString("move %1 \"%2\" is not legal there").arg(i + 1).arg(tokens[i]);
        }
        // Advances the position for the next token. A move that ends the game is refused even as
        // the last one, as nothing would be left to resume.
        if (engine.MakeMove(*move) != Engine::RESULT_GAME_NOT_OVER) {
            return QString("the game was already over after move %1").arg(i + 1);
        }
        game.moves.push_back(*move);
    }
    return game;
}

}  // namespace quorvane
