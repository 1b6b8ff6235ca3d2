#pragma once
// One page of the statement builder made from its catalogue entry: the keyword and separator
// labels, the pickers in line order, "&OK" and the help text.
#include "editor/picker_catalogue.h"

#include <QComboBox>
#include <QPushButton>
#include <array>

namespace editor {

struct BuilderPage {
    QWidget* page = nullptr;
    std::array<QComboBox*, 2> pickers{}; // by tag: [0] tag 1, [1] tag 2; nullptr where absent
    QPushButton* ok = nullptr;
};

BuilderPage MakeBuilderPage(const PageSpec& spec, QWidget* parent);

// What a picker shows; free pickers may hold typed text.
QString PickerText(const QComboBox* picker);

// A double-clicked word arriving in a picker: free pickers take the text, fixed ones the item.
void SetPicker(QComboBox* picker, const PickerSpec& spec, const std::string& text, int item);

} // namespace editor
