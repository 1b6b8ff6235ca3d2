#include "builder_page.h"

#include "ui/spoken_label.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <limits>

namespace editor {

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A line edit that comes with a completer keeps QComboBox::setLineEdit from building its default
// one on the item model, which a free picker drops at once; the page's pickers share one stand-in.
QLineEdit* EditWithoutDefaultCompleter(QComboBox* picker, QCompleter*& standIn) {
    if (!standIn) {
        standIn = new QCompleter(picker->parent());
        standIn->setCompletionMode(QCompleter::InlineCompletion); // no popup list either
    }
    auto* edit = new QLineEdit(picker);
    edit->setCompleter(standIn);
    // A double click loads a whole "Schreibe" line, however long: the default limit of 32,767
    // characters would silently cut it and OK would insert the cut copy.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QComboBox* MakePicker(const PickerSpec& spec, QWidget* parent, QCompleter*& standIn) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(Utf8(spec.name));
    picker->setProperty("tag", spec.tag);
    // An own line edit makes the picker editable without building its popup up front, which
    // setEditable does and which a score of pickers would pay for at every start.
    if (spec.kind == PickerKind::Free)
        picker->setLineEdit(EditWithoutDefaultCompleter(picker, standIn));
    // Enter builds the statement; it must not also add the typed text to the list.
    picker->setInsertPolicy(QComboBox::NoInsert);
    // A free picker takes any text as typed: completing "E" to "Eingänge" would build another
    // statement than the one the pupil typed.
    if (spec.kind == PickerKind::Free) picker->setCompleter(nullptr);
    // All items in one insertion: the picker updates itself once, not once an item.
    QStringList items;
    for (std::string_view item : spec.items)
        items << Utf8(item);
    picker->addItems(items);
    if (spec.kind == PickerKind::Free)
        picker->setEditText(Utf8(spec.start));
    else
        picker->setCurrentIndex(0);
    return picker;
}

bool IsOperator(std::string_view item) {
    return item.size() == 1 && !std::isalnum(static_cast<unsigned char>(item[0]));
}

// What a picker is for, in the words a screen reader says after the page's caption: the
// pickers show only their value, and "0" or "=" alone tells nobody what they choose.
QString PickerPurpose(const PageSpec& spec, const PickerSpec& picker) {
    if (std::all_of(picker.items.begin(), picker.items.end(), IsOperator)) return "Operator";
    const auto at = std::find_if(spec.pieces.begin(), spec.pieces.end(),
                                 [&](const Piece& piece) { return piece.tag == picker.tag; });
    const auto next = at == spec.pieces.end() ? at : std::next(at);
    if (next != spec.pieces.end() && next->tag == 0) {
        const QString after = Utf8(next->text).trimmed();
        if (after == "Sekunden") return after;
        if (after == "=") return "Nummer";
    }
    const auto before = at == spec.pieces.begin() ? at : std::prev(at);
    if (at != spec.pieces.begin() && before->tag == 0 && Utf8(before->text).trimmed() == "=" &&
        before != spec.pieces.begin() && std::prev(before)->tag > 0)
        return "Zustand";
    return "Wert";
}

void Name(QComboBox* picker, const QString& name) {
    picker->setAccessibleName(name);
    // A free picker's line edit is a control of its own for a screen reader.
    if (picker->lineEdit()) picker->lineEdit()->setAccessibleName(name);
}

QString Trimmed(std::string_view text) {
    return Utf8(text).trimmed();
}

} // namespace

BuilderPage MakeBuilderPage(const PageSpec& spec, QWidget* parent) {
    BuilderPage built;
    built.page = new QWidget(parent);
    auto* column = new QVBoxLayout(built.page);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    bool first = true;
    QLabel* keyword = nullptr;
    QCompleter* standIn = nullptr;
    for (const Piece& piece : spec.pieces) {
        if (piece.tag > 0) {
            const PickerSpec* pickerSpec = PickerWithTag(spec, piece.tag);
            QComboBox* picker = MakePicker(*pickerSpec, built.page, standIn);
            built.pickers[static_cast<std::size_t>(piece.tag - 1)] = picker;
            const QString name = Utf8(spec.caption) + ": " + PickerPurpose(spec, *pickerSpec);
            Name(picker, name);
            // Screen readers on Linux name a picker by the label whose buddy it is; the
            // statement's keyword names its first picker, an invisible label each further one.
            if (keyword && !keyword->buddy())
                keyword->setBuddy(picker);
            else
                ui::NameBySpokenLabel(picker, name);
            row->addWidget(picker, 1);
        } else if (const QString text =
                       first && !spec.label.empty() ? Utf8(spec.label) : Trimmed(piece.text);
                   !text.isEmpty()) {
            auto* label = new QLabel(text, built.page);
            if (first) keyword = label;
            row->addWidget(label);
        }
        first = false;
    }
    delete standIn; // every picker has let go of it
    row->addStretch();
    built.ok = new QPushButton(QStringLiteral("&OK"), built.page);
    built.ok->setAccessibleDescription(QStringLiteral("Anweisung einfügen"));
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
