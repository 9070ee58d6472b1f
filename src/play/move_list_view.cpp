/*
 * Mirrors a list of moves in the rows of a QListWidget, two moves to a row. ShowMoves first fits
 * the number of rows to the moves, then rewrites the rows whose text differs, and last moves the
 * selection and the scroll position to the final row. The text comes from the static PairText and
 * CoordinateText, which need no widget.
 */
#include "play/move_list_view.h"

#include <QFont>

namespace quorvane {

MoveListView::MoveListView(QWidget* parent) : QListWidget(parent) {
    setObjectName("MoveList");
    setAccessibleName(tr("Moves"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::TabFocus);
    setUniformItemSizes(true);
    QFont mono = font();
    mono.setFamily("DejaVu Sans Mono");
    mono.setStyleHint(QFont::Monospace);
    setFont(mono);
    // Paper and wood, like the rest of the page; the last move's row in the board's gold.
    setStyleSheet(
        "QListWidget { background: #F6EEDC; color: #2E2622; border: 1px solid #A8744C;"
        " border-radius: 6px; }"
        "QListWidget::item:selected { background: #F2D77E; color: #2E2622; }");
}

// Wide enough for a two-digit pair number and two moves in the view's own font, plus 40 pixels.
QSize MoveListView::sizeHint() const {
    return {fontMetrics().horizontalAdvance("00. e2xe4 d7xd5") + 40, 120};
}

QString MoveListView::CoordinateText(const Move& move) {
    const std::string_view label = move.Label();  // "W: e2-e4"
    // Skips the three characters "W: "; a label of three characters or fewer is kept whole.
    const std::string_view squares = label.size() > 3 ? label.substr(3) : label;
    return QString::fromLatin1(squares.data(), static_cast<qsizetype>(squares.size()));
}

// 2 * index must be below moves.size(). With 5 moves, index 2 reads moves[4] and finds no
// moves[5], so the row ends after White's move.
QString MoveListView::PairText(std::span<const Move> moves, std::size_t index) {
    QString text = QString::number(index + 1) + ". " + CoordinateText(moves[2 * index]);
    if (2 * index + 1 < moves.size()) {
        text += ' ' + CoordinateText(moves[2 * index + 1]);
    }
    return text;
}

void MoveListView::ShowMoves(std::span<const Move> moves) {
    const std::size_t rows = (moves.size() + 1) / 2;
    while (static_cast<std::size_t>(count()) > rows) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete takeItem(count() - 1);
    }
    while (static_cast<std::size_t>(count()) < rows) {
        addItem(QString());
    }
    for (std::size_t i = 0; i < rows; ++i) {
        QListWidgetItem& row = *item(static_cast<int>(i));
        const QString text = PairText(moves, i);
        if (row.text() != text) {
            row.setText(text);
        }
        QFont font = row.font();
        // Set on each row, because the row that was last before may now be an earlier one and must
        // lose its bold.
        font.setBold(i + 1 == rows);
        row.setFont(font);
    }
    if (rows == 0) {
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(static_cast<int>(rows) - 1);
    scrollToItem(item(static_cast<int>(rows) - 1));
}

}  // namespace quorvane
