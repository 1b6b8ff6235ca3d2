#pragma once
// Tab order as a grid is seen: row by row, left to right, whatever order the widgets were made
// in.
class QGridLayout;

namespace ui {

// Chains the widgets of the grid that take the focus by Tab, after the first of them.
void TabInGridOrder(QGridLayout* grid);

} // namespace ui
