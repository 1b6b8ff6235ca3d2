#pragma once
// Tab order as a grid is seen: row by row, left to right, whatever order the widgets were made
// in.
class QGridLayout;

namespace ui {

// Chains the widgets of the grid that take the focus by Tab, after the first of them; a cell
// holding a row of controls (a widget that takes no focus itself) gives its controls in turn.
void TabInGridOrder(QGridLayout* grid);

} // namespace ui
