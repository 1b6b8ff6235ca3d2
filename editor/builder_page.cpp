#include "builder_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace editor {

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QComboBox* MakePicker(const PickerSpec& spec, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(Utf8(spec.name));
    picker->setProperty("tag", spec.tag);
    picker->setEditable(spec.kind == PickerKind::Free);
    // Enter builds the statement; it must not also add the typed text to the list.
    picker->setInsertPolicy(QComboBox::NoInsert);
    // A free picker takes any text as typed: completing "E" to "Eingänge" would build another
    // statement than the one the pupil typed.
    if (spec.kind == PickerKind::Free) picker->setCompleter(nullptr);
    for (std::string_view item : spec.items)
        picker->addItem(Utf8(item));
    if (spec.kind == PickerKind::Free)
        picker->setEditText(Utf8(spec.start));
    else
        picker->setCurrentIndex(0);
    return picker;
}

QString Trimmed(std::string_view text) {
    return Utf8(text).trimmed();
}

} // namespace

BuilderPage MakeBuilderPage(const PageSpec& spec) {
    BuilderPage built;
    built.page = new QWidget;
    auto* column = new QVBoxLayout(built.page);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    bool first = true;
    for (const Piece& piece : spec.pieces) {
        if (piece.tag > 0) {
            const PickerSpec* picker = PickerWithTag(spec, piece.tag);
            built.pickers[static_cast<std::size_t>(piece.tag - 1)] =
                MakePicker(*picker, built.page);
            row->addWidget(built.pickers[static_cast<std::size_t>(piece.tag - 1)], 1);
        } else if (const QString text =
                       first && !spec.label.empty() ? Utf8(spec.label) : Trimmed(piece.text);
                   !text.isEmpty()) {
            row->addWidget(new QLabel(text, built.page));
        }
        first = false;
    }
    row->addStretch();
    built.ok = new QPushButton(QStringLiteral("&OK"), built.page);
    row->addWidget(built.ok);
    QStringList help;
    for (std::string_view line : spec.help)
        help << Utf8(line);
    if (!help.isEmpty()) column->addWidget(new QLabel(help.join('\n'), built.page));
    column->addStretch();
    return built;
}

QString PickerText(const QComboBox* picker) {
    return picker ? picker->currentText() : QString();
}

void SetPicker(QComboBox* picker, const PickerSpec& spec, const std::string& text, int item) {
    if (spec.kind == PickerKind::Free)
        picker->setEditText(QString::fromStdString(text));
    else
        picker->setCurrentIndex(item);
}

} // namespace editor
