/*
 * Builds the programming page and turns its buttons, menus, keys and file dialogs into changes of
 * one ProgramLists value. A change runs through Edit: the selection is read from the list widget,
 * a plain function alters the lists, the history records the result, and the widget is brought in
 * line again. Undo and redo take a shorter path, since the history rewrites the lists itself and
 * only the redraw is left to do. List rows and lists_ have to agree index for index between calls,
 * because ReadSelection copies the flags back by position.
 */
#include "program_page.h"

#include "editor/line_to_pickers.h"
#include "editor/program_clipboard.h"
#include "editor/program_file.h"
#include "editor/program_list_widget.h"
#include "editor/tab_rows.h"
#include "lang/interpreter_state.h"
#include "ui/data_directory.h"
#include "ui/dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace editor {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

ui::FileRequest SaveDialog1() {
    return {QStringLiteral("Speichern unter"), QStringLiteral("Programme (*.tvp)"),
            QStringLiteral("tvp"), QStringLiteral("ohnename"), QString()};
}

// Pupils find the example programs first, until they open a file of their own.
ui::FileRequest OpenDialog1() {
    return {QStringLiteral("Programm laden"),
            QStringLiteral("Programme (*.tvp);;Arduino-Dateien (*.hex)"), QStringLiteral("tvp"),
            QString(), ui::ExamplesDirectory()};
}

// The place of "Rückgängig" in PopupMenu1, "Wiederholen" after it.
constexpr int kPopupUndo = 1;

} // namespace

// Members are initialised in declaration order, whatever the order here. PageControl2 must stay
// declared ahead of TabSheetRUN, and TabSheetRUN and ListBox1p ahead of Runner, since the later
// ones are built from the earlier.
ProgramPage::ProgramPage(QWidget* parent)
    : QWidget(parent), ListBox1p(new ProgramListWidget(this)), PageControl2(new QTabWidget(this)),
      PageControl3(nullptr), PageControl4(nullptr), TabSheetRUN(new RunPage(PageControl2)),
      Runner(new RunPageHost(*TabSheetRUN, *ListBox1p, lists_.real, this)),
      PopupMenu1(new QMenu(this)), MenuItem2(new QMenu(QStringLiteral("Programm-&Menü"), this)),
      MenuErweitert(nullptr), MenuUndo(nullptr), MenuRedo(nullptr) {
    setObjectName("TabSheet6");
    PageControl2->setObjectName("PageControl2");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1p, 2);
    BuildPages();
    // The statement pages keep room for their help texts and the run page for its slider.
    layout->addWidget(WithTabRows(PageControl2, this), 3);
    // AfterHistoryMove below dereferences MenuUndo, MenuRedo and the popup's actions, so the menus
    // have to exist by then.
    BuildMenus();

    connect(ListBox1p, &ProgramListWidget::KeyUp, this, &ProgramPage::ListBox1pKeyUp);
    connect(ListBox1p, &QListWidget::itemDoubleClicked, this, &ProgramPage::ListBox1pDblClick);
    connect(TabSheetRUN->ButtonRUN, &QPushButton::clicked, this, &ProgramPage::StartStopRequested);
    // Qt calls slots in the order they were connected. Being connected in the constructor, Runner
    // acts before any slot the page's owner attaches later.
    connect(this, &ProgramPage::StartStopRequested, Runner, &RunPageHost::ButtonRUNClick);
    connect(Runner, &RunPageHost::StatusText, this, &ProgramPage::StatusText);
    connect(Runner, &RunPageHost::RecorderClickRequested, this,
            &ProgramPage::RecorderClickRequested);
    connect(Runner, &RunPageHost::VoltageRangeReapplyRequested, this,
            &ProgramPage::VoltageRangeReapplyRequested);
    connect(TabSheetRUN->CheckBoxMenu, &QCheckBox::toggled, this, &ProgramPage::CheckBoxMenuChange);

    SetProgram(lists_, StartupProgram(), 1);
    history_.Reset(lists_.real);
    ShowLists();
    AfterHistoryMove();
    RestartInterpreterLine();
    PageControl2->setCurrentIndex(kPageRun);
}

// Tabs are added in loop order, so a tab's index is its page number. InsertFromPage and
// ListBox1pDblClick use that number to index statementPages_, which holds only if the plain
// statement pages all come before kPageLoop, without a gap.
void ProgramPage::BuildPages() {
    const auto& specs = StatementPages();
    for (int i = 0; i < kPageCount; ++i) {
        const PageSpec& spec = specs[static_cast<std::size_t>(i)];
        QWidget* page = nullptr;
        if (i == kPageLoop) {
            PageControl3 = BuildConditionPages(LoopConditionPages(), loopPages_);
            PageControl3->setObjectName("PageControl3");
            page = WithTabRows(PageControl3, PageControl2);
        } else if (i == kPageIf) {
            PageControl4 = BuildConditionPages(IfConditionPages(), ifPages_);
            PageControl4->setObjectName("PageControl4");
            page = WithTabRows(PageControl4, PageControl2);
        } else if (i == kPageRun) {
            page = TabSheetRUN;
        } else {
            // Made inside their tab widget, the pages take its font once instead of on insertion.
            statementPages_.push_back(MakeBuilderPage(spec, PageControl2));
            // The reference serves for this call only; the next push_back may move the elements.
            // What lasts are the connections and filters on the widgets themselves.
            ConnectBuilder(statementPages_.back());
            page = statementPages_.back().page;
        }
        PageControl2->addTab(page, Utf8(spec.caption));
    }
}

// Each spec adds one entry to `built` and one tab, so the tab index finds its BuilderPage again in
// InsertFromPage. `built` must be empty on entry for that.
QTabWidget* ProgramPage::BuildConditionPages(const std::vector<PageSpec>& specs,
                                             std::vector<BuilderPage>& built) {
    auto* pages = new QTabWidget(PageControl2);
    for (const PageSpec& spec : specs) {
        built.push_back(MakeBuilderPage(spec, pages));
        ConnectBuilder(built.back());
        pages->addTab(built.back().page, Utf8(spec.caption));
    }
    return pages;
}

void ProgramPage::ConnectBuilder(const BuilderPage& built) {
    connect(built.ok, &QPushButton::clicked, this, &ProgramPage::Button1pClick);
    // Return on the focused button builds the statement as Space does (the filter below).
    built.ok->installEventFilter(this);
    // A picker slot may be null on pages that need fewer of them. An editable combo box has a line
    // edit as a separate widget, which gets the filter too; lineEdit() is null for the others.
    for (QComboBox* picker : built.pickers) {
        if (!picker) continue;
        picker->installEventFilter(this);
        if (picker->lineEdit()) picker->lineEdit()->installEventFilter(this);
    }
}

// A null caption makes a separator, null keys leave the item without a shortcut, and a null
// handler leaves it unconnected. The handler may also be a signal, as for the F5 item: triggering
// the action then emits it.
void ProgramPage::AddItems(QMenu* menu, std::initializer_list<MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (!entry.caption) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
        if (entry.keys) action->setShortcut(QKeySequence(QString::fromLatin1(entry.keys)));
        if (entry.handler) connect(action, &QAction::triggered, this, entry.handler);
    }
}

void ProgramPage::BuildMenus() {
    PopupMenu1->setObjectName("PopupMenu1");
    // The popup begins with a separator, which Qt would otherwise hide at the edge of a menu.
    PopupMenu1->setSeparatorsCollapsible(false);
    // Separators count as actions: the leading one is index 0, "Rückgängig" 1 and "Wiederholen" 2.
    // AfterHistoryMove finds the two through kPopupUndo, so an entry put in front of them has to
    // change that constant.
    AddItems(PopupMenu1, {{nullptr},
                          {"Rückgängig", nullptr, &ProgramPage::UndoClick},
                          {"Wiederholen", nullptr, &ProgramPage::RedoClick},
                          {nullptr},
                          {"Zeile löschen", nullptr, &ProgramPage::DeleteLinesClick},
                          {nullptr},
                          {"Öffnen...", nullptr, &ProgramPage::MenuLadenClick},
                          {"Speichern...", nullptr, &ProgramPage::MenuSpeichernClick},
                          {nullptr},
                          {"Alles löschen", nullptr, &ProgramPage::MenuClearClick},
                          {nullptr},
                          {"START/STOP", nullptr, &ProgramPage::MenuItemRUNClick}});
    ListBox1p->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in the coordinates of its viewport, hence the mapping
    // through viewport() and not through the list itself.
    connect(ListBox1p, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(ListBox1p->viewport()->mapToGlobal(at));
    });

    MenuItem2->setObjectName("MenuItem2");
    AddItems(MenuItem2, {{"&Rückgängig", "Ctrl+Z", &ProgramPage::UndoClick},
                         {"&Wiederholen", "Ctrl+Y", &ProgramPage::RedoClick},
                         {nullptr},
                         {"A&usschneiden", "Ctrl+X", &ProgramPage::CutClick},
                         {"&Kopieren", "Ctrl+C", &ProgramPage::CopyClick},
                         {"&Einfügen", "Ctrl+V", &ProgramPage::PasteClick},
                         {"&Zeile löschen", nullptr, &ProgramPage::DeleteLinesClick},
                         {nullptr},
                         {"Ö&ffnen...", "Ctrl+O", &ProgramPage::MenuLadenClick},
                         {"&Speichern...", "Ctrl+S", &ProgramPage::MenuSpeichernClick},
                         {nullptr},
                         {"Alles löschen   ", "Ctrl+N", &ProgramPage::MenuClearClick},
                         {nullptr},
                         {"START/STOP", "F5", &ProgramPage::StartStopRequested},
                         {"Erweitert", "Ctrl+Shift+X", nullptr}});
    // The entries are picked by place: undo first, redo second, "Erweitert" last. New entries
    // belong in between.
    const QList<QAction*> items = MenuItem2->actions();
    MenuErweitert = items.last();
    MenuErweitert->setObjectName("MenuErweitert");
    MenuErweitert->setVisible(false);
    MenuItem2->menuAction()->setVisible(false);
    MenuUndo = items[0];
    MenuRedo = items[1];
    // setShortcuts replaces the key set by AddItems, so Ctrl+Y is named again. Standing first, it
    // stays the primary shortcut, and the one the filter below sees.
    MenuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The editing and file keys work on this page whether or not the menu is shown: the page
    // carries the same actions. F5 stays the list's key release, and "Erweitert" the window's.
    for (QAction* action : items)
        if (!action->shortcut().isEmpty() && action->shortcut() != QKeySequence(Qt::Key_F5) &&
            action != MenuErweitert)
            addAction(action);
}

// Serves the OK buttons, the pickers and their line edits alike. `watched` is not needed to find
// the page, as Button1pClick goes by the current tabs. Returning true ends the event here, so the
// widget does not also handle the key.
bool ProgramPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1pClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The selection is read first because the user may have moved it since the last redraw, and the
// plain functions work from lists_ alone. `before` keeps the current line from ahead of the
// change, which may overwrite it. Commit is called even when the change left the text as it was.
template <typename Change>
void ProgramPage::Edit(Change change) {
    ReadSelection();
    const int before = lists_.current;
    change();
    history_.Commit(lists_, before);
    ShowLists();
    AfterHistoryMove();
}

void ProgramPage::AfterHistoryMove() {
    // The popup's "Rückgängig" and "Wiederholen" follow the menu's.
    const QList<QAction*> popup = PopupMenu1->actions();
    for (QAction* action : {MenuUndo, popup[kPopupUndo]})
        action->setEnabled(history_.CanUndo());
    for (QAction* action : {MenuRedo, popup[kPopupUndo + 1]})
        action->setEnabled(history_.CanRedo());
    ShowModified();
}

// Emits on a change of state only: after a save the first edit sends true, a second edit sends
// nothing. The flag is stored before the signal, so a slot that leads back here finds it up to
// date.
void ProgramPage::ShowModified() {
    if (history_.Modified() == shownModified_) return;
    shownModified_ = history_.Modified();
    emit ModifiedChanged(shownModified_);
}

// Undo and redo replace whole runs of lines; a running program keeps the text it runs.
void ProgramPage::UndoClick() {
    // The running test stands first, so while a program runs Undo is not called at all and the
    // history keeps its place.
    if (Runner->Running() || !history_.Undo(lists_)) return;
    ShowLists();
    AfterHistoryMove();
}

void ProgramPage::RedoClick() {
    if (Runner->Running() || !history_.Redo(lists_)) return;
    ShowLists();
    AfterHistoryMove();
}

void ProgramPage::CopyClick() {
    ReadSelection();
    const std::string text = SelectedLinesText(lists_);
    // With nothing to copy, the clipboard keeps its earlier contents.
    if (!text.empty()) QGuiApplication::clipboard()->setText(Utf8(text));
}

void ProgramPage::CutClick() {
    std::string text;
    // Edit ignores what the change returns, so the cut lines come out through the captured `text`.
    Edit([&] { text = CutSelectedLines(lists_); });
    if (!text.empty()) QGuiApplication::clipboard()->setText(Utf8(text));
}

void ProgramPage::PasteClick() {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    Edit([&] { PasteLines(lists_, LinesFromText(text.toStdString())); });
}

void ProgramPage::Button1pClick() {
    Edit([this] { InsertFromPage(); });
}

// Finds the pickers that belong to the visible page. On page 9 with condition tab 2 it takes
// loopPages_[2], on page 3 statementPages_[3]. If no builder page fits, `built` stays null and
// both texts are empty.
void ProgramPage::InsertFromPage() {
    const int page = PageControl2->currentIndex();
    int conditionPage = -1;
    const BuilderPage* built = nullptr;
    if (page == kPageLoop || page == kPageIf) {
        const auto& pages = page == kPageLoop ? loopPages_ : ifPages_;
        conditionPage = (page == kPageLoop ? PageControl3 : PageControl4)->currentIndex();
        if (conditionPage >= 0) built = &pages[static_cast<std::size_t>(conditionPage)];
    } else if (page >= 0 && page < kPageLoop) {
        built = &statementPages_[static_cast<std::size_t>(page)];
    }
    const QByteArray p1 = built ? PickerText(built->pickers[0]).toUtf8() : QByteArray();
    const QByteArray p2 = built ? PickerText(built->pickers[1]).toUtf8() : QByteArray();
    // The qualifier is needed because the member of the same name hides the free function. The
    // temporary strings live until the call returns, so the string_view parameters stay valid.
    editor::InsertFromPage(lists_, page, conditionPage, p1.toStdString(), p2.toStdString());
}

void ProgramPage::ListBox1pKeyUp(int key) {
    if (key == Qt::Key_F5) emit StartStopRequested();
    if (key == Qt::Key_Delete) DeleteLinesClick();
}

// Deletion starts at the current row and does not look upwards. In a ten-line program with rows 2
// to 4 selected and row 3 current, rows 3 and 4 go and row 2 stays.
void ProgramPage::DeleteLinesClick() {
    Edit([this] { DeleteLines(lists_); });
}

void ProgramPage::ListBox1pDblClick() {
    ReadSelection();
    const PickerLoad load = LineToPickers(lists_.display, lists_.current);
    if (load.page < 0) return;
    PageControl2->setCurrentIndex(load.page);
    // For the block pages only the tab is brought forward; their pickers keep what they showed.
    if (load.page >= kPageLoop) return;
    const BuilderPage& built = statementPages_[static_cast<std::size_t>(load.page)];
    // Tags count from 1 and the picker array from 0, so tag 1 fills pickers[0].
    for (const PickerWord& word : load.words)
        SetPicker(built.pickers[static_cast<std::size_t>(word.picker->tag - 1)], *word.picker,
                  word.text, word.item);
}

void ProgramPage::MenuSpeichernClick() {
    SaveProgram();
}

bool ProgramPage::SaveProgram() {
    const auto chosen = ui::CurrentDialogs().SavePath(SaveDialog1());
    if (!chosen) return false;
    const std::string path = WithDefaultExtension(chosen->toStdString(), ".tvp");
    std::string error;
    if (!SaveProgramFile(path, lists_.real, error)) {
        ReportError(error);
        return false;
    }
    // Reached only after the file was written. A failed save leaves the program modified, and
    // MayClose then keeps the window open.
    history_.MarkSaved();
    ShowModified();
    emit TitleChanged(Utf8(TitleForFile(path)));
    ShowLegacyNote(false);
    return true;
}

bool ProgramPage::MayClose() {
    if (!history_.Modified()) return true;
    switch (ui::CurrentDialogs().AskSaveChanges(
        QStringLiteral("Trovela"),
        QStringLiteral("Das Programm wurde geändert. Änderungen speichern?"))) {
    case ui::SaveChoice::Save:
        return SaveProgram();
    case ui::SaveChoice::Discard:
        return true;
    case ui::SaveChoice::Cancel:
        break;
    }
    return false;
}

void ProgramPage::MenuLadenClick() {
    const auto chosen = ui::CurrentDialogs().OpenPath(OpenDialog1());
    if (!chosen) return;
    std::string error;
    // Only a reported read error stops here. A file that is no program returns false with `error`
    // empty, and the run page is still shown with the old program.
    if (!LoadFile(chosen->toStdString(), error) && !error.empty()) return;
    PageControl2->setCurrentIndex(kPageRun);
}

bool ProgramPage::LoadProgramFile(const QString& path) {
    std::string error;
    // The error text can be dropped, since LoadFile has already shown it to the user.
    return LoadFile(path.toStdString(), error);
}

bool ProgramPage::LoadFile(const std::string& path, std::string& error) {
    // Reading goes into a local vector, so a failure leaves the current program untouched.
    std::vector<std::string> program;
    bool windows1252 = false;
    if (!editor::LoadProgramFile(path, program, error, &windows1252)) {
        if (!error.empty()) ReportError(error);
        return false;
    }
    ReplaceProgram(std::move(program), 0);
    // ReplaceProgram records the load as an ordinary edit, so the new text may count as modified
    // until this mark makes it the saved state. The order cannot be swapped.
    history_.MarkSaved();
    ShowModified();
    emit TitleChanged(Utf8(TitleForFile(path)));
    ShowLegacyNote(windows1252);
    return true;
}

// The flag limits clearing to the case where this note was put up before. Without it, each save or
// load would wipe whatever message Runner had sent.
void ProgramPage::ShowLegacyNote(bool show) {
    if (show) {
        emit StatusText(Utf8(kReadAsWindows1252));
    } else if (legacyNoteShown_) {
        emit StatusText(QString());
    }
    legacyNoteShown_ = show;
}

void ProgramPage::MenuClearClick() {
    ReplaceProgram(ClearedProgram(), 1);
    emit TitleChanged(Utf8(kTitleNoName));
    ShowLegacyNote(false);
}

void ProgramPage::MenuItemRUNClick() {
    // Unlike F5, the popup's item brings the run page to the front first.
    PageControl2->setCurrentIndex(kPageRun);
    emit StartStopRequested();
}

void ProgramPage::CheckBoxMenuChange() {
    MenuItem2->menuAction()->setVisible(TabSheetRUN->CheckBoxMenu->isChecked());
}

void ProgramPage::ReplaceProgram(std::vector<std::string> program, int current) {
    // SetProgram replaces the selection that Edit has just read. Moving from `program` inside the
    // lambda works because Edit calls the change exactly once.
    Edit([&] { SetProgram(lists_, std::move(program), current); });
    RestartInterpreterLine();
    emit ProgramReplaced();
}

void ProgramPage::RestartInterpreterLine() {
    lang::InterpreterState& state = lang::Interpreter();
    // A counter kept from the old program could lie past the end of a shorter one.
    state.ProgramCounter = 0;
    state.MarkedLine = 0;
}

void ProgramPage::ReportError(const std::string& error) {
    ui::CurrentDialogs().Warning(QStringLiteral("Trovela"), Utf8(error));
}

void ProgramPage::ReadSelection() {
    const int n = ListBox1p->count();
    lists_.selected.assign(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i)
        lists_.selected[static_cast<std::size_t>(i)] = ListBox1p->item(i)->isSelected();
    // currentRow() is -1 without a current item. An insertion then goes in front of the last line:
    // with the three start-up lines, at index 2, before "ENDE.".
    lists_.current = ListBox1p->currentRow();
}

void ProgramPage::ShowLists() {
    // Only the lines that changed are replaced, so a deletion keeps the list's scroll position.
    const int shown = ListBox1p->count();
    const int wanted = static_cast<int>(lists_.display.size());
    int head = 0;
    while (head < shown && head < wanted &&
           ListBox1p->item(head)->text() == Utf8(lists_.display[static_cast<std::size_t>(head)]))
        ++head;
    // The common tail may not reach into the common head. Going from A B B C to A B C gives head 2
    // and tail 1, so row 2 is removed. Without the limit the tail would be 2, nothing would be
    // removed, and four rows would stand for three lines.
    int tail = 0;
    while (tail < shown - head && tail < wanted - head &&
           ListBox1p->item(shown - 1 - tail)->text() ==
               Utf8(lists_.display[static_cast<std::size_t>(wanted - 1 - tail)]))
        ++tail;
    // Going backwards keeps the lower row numbers valid. takeItem hands ownership to the caller,
    // hence the delete.
    for (int i = shown - tail - 1; i >= head; --i)
        delete ListBox1p->takeItem(i);
    QStringList inserted;
    for (int i = head; i < wanted - tail; ++i)
        inserted << Utf8(lists_.display[static_cast<std::size_t>(i)]);
    ListBox1p->insertItems(head, inserted); // one model update for thousands of lines

    // NoUpdate moves the current row without touching the selection, which the loop below sets
    // from the flags. A row beyond the end of `selected` is shown unselected.
    ListBox1p->setCurrentRow(lists_.current, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < wanted; ++i)
        ListBox1p->item(i)->setSelected(i < static_cast<int>(lists_.selected.size()) &&
                                        lists_.selected[static_cast<std::size_t>(i)]);
    // The row number of the current line often stays the same across an edit, so the view
    // would not follow by itself.
    if (QListWidgetItem* item = ListBox1p->item(lists_.current)) ListBox1p->scrollToItem(item);
}

} // namespace editor
