/*
 * Derives the Tab chain from cell positions: collects the grid's widgets, sorts them by row and
 * column, expands each into its stops and links neighbouring stops.
 */
#include "ui/grid_tab_order.h"

#include <QGridLayout>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <vector>

namespace ui {

namespace {

bool TakesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// A cell's stops: the widget, or the controls inside a row of them in the order they were made.
std::vector<QWidget*> StopsOf(QWidget* w) {
    if (TakesTab(w)) return {w};
    std::vector<QWidget*> stops;
    // The search is recursive, so controls nested deeper count too.
    for (QWidget* child : w->findChildren<QWidget*>())
        if (TakesTab(child)) stops.push_back(child);
    return stops;
}

} // namespace

void TabInGridOrder(QGridLayout* grid) {
    struct Cell {
        int row, column;
        QWidget* widget;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* w = grid->itemAt(i)->widget();
        // Spacers and nested layouts have no widget and are left out.
        if (!w) continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        cells.push_back({row, column, w});
    }
    // Only the top left cell of a span counts: (1,0), (0,1), (0,0) become (0,0), (0,1), (1,0).
    // Widgets sharing a cell keep their order in the layout.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    std::vector<QWidget*> stops;
    for (const Cell& cell : cells)
        for (QWidget* stop : StopsOf(cell.widget))
            stops.push_back(stop);
    // Starting at 1 makes an empty or single-stop list a no-op.
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

} // namespace ui
