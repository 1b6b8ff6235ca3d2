#include "ui/grid_tab_order.h"

#include <QGridLayout>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <vector>

namespace ui {

void TabInGridOrder(QGridLayout* grid) {
    struct Cell {
        int row, column;
        QWidget* widget;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* w = grid->itemAt(i)->widget();
        if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        cells.push_back({row, column, w});
    }
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    for (std::size_t i = 1; i < cells.size(); ++i)
        QWidget::setTabOrder(cells[i - 1].widget, cells[i].widget);
}

} // namespace ui
