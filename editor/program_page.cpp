/*
 * Connects the program list, the statement pages and the menus to the program held in lists_. An
 * edit takes three steps: ReadSelection copies the user's selection from the widget into lists_, a
 * function on ProgramLists changes the data, and ShowLists brings the widget in line again.
 * Replacing the whole program skips the first step, but also resets the interpreter's position and
 * announces the change. The start and stop commands from button, menus and key meet in the signal
 * StartStopRequested, which the run page host handles.
 */
#include "program_page.h"

#include "editor/line_to_pickers.h"
#include "editor/program_file.h"
#include "editor/program_list_widget.h"
#include "editor/tab_rows.h"
#include "lang/interpreter_state.h"
#include "ui/data_directory.h"
#include "ui/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace editor {

namespace {

QString Utf8(std::string_view text) {
    // The length is passed along because a string_view need not end in a null character.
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

} // namespace

ProgramPage::ProgramPage(QWidget* parent)
    : QWidget(parent), ListBox1p(new ProgramListWidget(this)), PageControl2(new QTabWidget(this)),
      PageControl3(nullptr), PageControl4(nullptr), TabSheetRUN(new RunPage(PageControl2)),
      Runner(new RunPageHost(*TabSheetRUN, *ListBox1p, lists_.real, this)),
      PopupMenu1(new QMenu(this)), MenuItem2(new QMenu(QStringLiteral("Programm-&Menü"), this)),
      MenuErweitert(nullptr) {
    setObjectName("TabSheet6");
    PageControl2->setObjectName("PageControl2");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1p, 2);
    BuildPages();
    // The statement pages keep room for their help texts and the run page for its slider.
    layout->addWidget(WithTabRows(PageControl2, this), 3);
    BuildMenus();

    connect(ListBox1p, &ProgramListWidget::KeyUp, this, &ProgramPage::ListBox1pKeyUp);
    connect(ListBox1p, &QListWidget::itemDoubleClicked, this, &ProgramPage::ListBox1pDblClick);
    connect(TabSheetRUN->ButtonRUN, &QPushButton::clicked, this, &ProgramPage::StartStopRequested);
    connect(this, &ProgramPage::StartStopRequested, Runner, &RunPageHost::ButtonRUNClick);
    connect(Runner, &RunPageHost::StatusText, this, &ProgramPage::StatusText);
    connect(Runner, &RunPageHost::RecorderClickRequested, this,
            &ProgramPage::RecorderClickRequested);
    connect(Runner, &RunPageHost::VoltageRangeReapplyRequested, this,
            &ProgramPage::VoltageRangeReapplyRequested);
    connect(TabSheetRUN->CheckBoxMenu, &QCheckBox::toggled, this, &ProgramPage::CheckBoxMenuChange);

    // The data comes first, then the widget that shows it. Index 1 makes the example statement
    // current, so a first insertion lands between "PROGRAMM" and that statement.
    SetProgram(lists_, StartupProgram(), 1);
    ShowLists();
    RestartInterpreterLine();
    PageControl2->setCurrentIndex(kPageRun);
}

// Adds the tabs in the order of the kPage constants. The loop, if and run pages come last and get
// no entry in statementPages_, so for pages 0 to 8 the tab index is also the index into that
// vector; Button1pClick and ListBox1pDblClick rely on this.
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
            // Only the widgets named in the entry are connected, not the entry itself, so it does
            // no harm when the vector moves its entries while growing.
            ConnectBuilder(statementPages_.back());
            page = statementPages_.back().page;
        }
        PageControl2->addTab(page, Utf8(spec.caption));
    }
}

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
    for (QComboBox* picker : built.pickers) {
        // A page may lack one of the pickers, and its slot is then null.
        if (!picker) continue;
        picker->installEventFilter(this);
        // lineEdit() is null for a combo box that is not editable.
        if (picker->lineEdit()) picker->lineEdit()->installEventFilter(this);
    }
}

// Null fields carry meaning: no caption makes a separator, no keys leaves the action without a
// shortcut, and no handler leaves it unconnected.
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
    // Qt otherwise hides separators at the start or end of a menu, and this one starts with a
    // separator.
    PopupMenu1->setSeparatorsCollapsible(false);
    AddItems(PopupMenu1, {{nullptr},
                          {"Zeile löschen", nullptr, &ProgramPage::DeleteLinesClick},
                          {nullptr},
                          {"Öffnen...", nullptr, &ProgramPage::MenuLadenClick},
                          {"Speichern...", nullptr, &ProgramPage::MenuSpeichernClick},
                          {nullptr},
                          {"Alles löschen", nullptr, &ProgramPage::MenuClearClick},
                          {nullptr},
                          {"START/STOP", nullptr, &ProgramPage::MenuItemRUNClick}});
    ListBox1p->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1p, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area such as this list the reported position is relative to the viewport,
        // not to the widget's frame.
        PopupMenu1->popup(ListBox1p->viewport()->mapToGlobal(at));
    });

    MenuItem2->setObjectName("MenuItem2");
    AddItems(MenuItem2, {{"&Zeile löschen", "Ctrl+X", &ProgramPage::DeleteLinesClick},
                         {nullptr},
                         {"Ö&ffnen...", "Ctrl+O", &ProgramPage::MenuLadenClick},
                         {"&Speichern...", "Ctrl+S", &ProgramPage::MenuSpeichernClick},
                         {nullptr},
                         {"Alles löschen   ", "Ctrl+N", &ProgramPage::MenuClearClick},
                         {nullptr},
                         {"START/STOP", "F5", &ProgramPage::StartStopRequested},
                         {"Erweitert", "Ctrl+Shift+X", nullptr}});
    // Finds the entry by its place, so "Erweitert" has to stay last in the table above.
    MenuErweitert = MenuItem2->actions().last();
    MenuErweitert->setObjectName("MenuErweitert");
    MenuErweitert->setVisible(false);
    // The whole menu stays hidden until CheckBoxMenu is ticked.
    MenuItem2->menuAction()->setVisible(false);
}

bool ProgramPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1pClick();
            // True consumes the key press, so the watched widget does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProgramPage::Button1pClick() {
    // Must come first: the insertion goes in front of lists_.current, which is out of date once
    // the user has moved in the list.
    ReadSelection();
    const int page = PageControl2->currentIndex();
    int conditionPage = -1;
    const BuilderPage* built = nullptr;
    if (page == kPageLoop || page == kPageIf) {
        const auto& pages = page == kPageLoop ? loopPages_ : ifPages_;
        conditionPage = (page == kPageLoop ? PageControl3 : PageControl4)->currentIndex();
        if (conditionPage >= 0) built = &pages[static_cast<std::size_t>(conditionPage)];
    } else if (page >= 0 && page < kPageLoop) {
        // The run page passes neither test, so built stays null and both texts stay empty.
        built = &statementPages_[static_cast<std::size_t>(page)];
    }
    const QByteArray p1 = built ? PickerText(built->pickers[0]).toUtf8() : QByteArray();
    const QByteArray p2 = built ? PickerText(built->pickers[1]).toUtf8() : QByteArray();
    // InsertFromPage takes views; the temporary strings behind them live until this statement
    // ends.
    InsertFromPage(lists_, page, conditionPage, p1.toStdString(), p2.toStdString());
    ShowLists();
}

void ProgramPage::ListBox1pKeyUp(int key) {
    if (key == Qt::Key_F5) emit StartStopRequested();
    if (key == Qt::Key_Delete) DeleteLinesClick();
}

void ProgramPage::DeleteLinesClick() {
    ReadSelection();
    DeleteLines(lists_);
    ShowLists();
}

void ProgramPage::ListBox1pDblClick() {
    ReadSelection();
    const PickerLoad load = LineToPickers(lists_.display, lists_.current);
    if (load.page < 0) return;
    PageControl2->setCurrentIndex(load.page);
    // The block pages are only brought to the front; they have no entry in statementPages_ to
    // fill.
    if (load.page >= kPageLoop) return;
    const BuilderPage& built = statementPages_[static_cast<std::size_t>(load.page)];
    // Tags count from 1 and the picker slots from 0, so tag 2 fills pickers[1].
    for (const PickerWord& word : load.words)
        SetPicker(built.pickers[static_cast<std::size_t>(word.picker->tag - 1)], *word.picker,
                  word.text, word.item);
}

void ProgramPage::MenuSpeichernClick() {
    const auto chosen = ui::CurrentDialogs().SavePath(SaveDialog1());
    if (!chosen) return;
    const std::string path = WithDefaultExtension(chosen->toStdString(), ".tvp");
    std::string error;
    // Saves the real lines, because the display copy has blanks in place of the TABs. After a
    // failure the title keeps the old name.
    if (!SaveProgramFile(path, lists_.real, error)) return ReportError(error);
    emit TitleChanged(Utf8(TitleForFile(path)));
}

void ProgramPage::MenuLadenClick() {
    const auto chosen = ui::CurrentDialogs().OpenPath(OpenDialog1());
    if (!chosen) return;
    std::vector<std::string> program;
    std::string error;
    const std::string path = chosen->toStdString();
    // The qualifier is needed because the member function of the same name hides the free one.
    // There are three outcomes: a program replaces the current one, a read error is reported and
    // leaves the active page alone, and a file that is no program is passed over silently, though
    // the run page still comes up.
    if (editor::LoadProgramFile(path, program, error)) {
        ReplaceProgram(std::move(program), 0);
        emit TitleChanged(Utf8(TitleForFile(path)));
    } else if (!error.empty()) {
        return ReportError(error);
    }
    PageControl2->setCurrentIndex(kPageRun);
}

bool ProgramPage::LoadProgramFile(const QString& path) {
    std::vector<std::string> program;
    std::string error;
    if (!editor::LoadProgramFile(path.toStdString(), program, error)) {
        if (!error.empty()) ReportError(error);
        return false;
    }
    ReplaceProgram(std::move(program), 0);
    emit TitleChanged(Utf8(TitleForFile(path.toStdString())));
    return true;
}

void ProgramPage::MenuClearClick() {
    // Index 1 is "ENDE.", so the first new statement goes between the two lines.
    ReplaceProgram(ClearedProgram(), 1);
    emit TitleChanged(Utf8(kTitleNoName));
}

void ProgramPage::MenuItemRUNClick() {
    PageControl2->setCurrentIndex(kPageRun);
    emit StartStopRequested();
}

void ProgramPage::CheckBoxMenuChange() {
    MenuItem2->menuAction()->setVisible(TabSheetRUN->CheckBoxMenu->isChecked());
}

void ProgramPage::ReplaceProgram(std::vector<std::string> program, int current) {
    SetProgram(lists_, std::move(program), current);
    ShowLists();
    RestartInterpreterLine();
    // Sent last, so that receivers find the list and the interpreter position already up to date.
    emit ProgramReplaced();
}

// Drops the positions that belonged to the replaced program; the state is reached through
// lang::Interpreter() and not owned by this page.
void ProgramPage::RestartInterpreterLine() {
    lang::InterpreterState& state = lang::Interpreter();
    state.ProgramCounter = 0;
    state.MarkedLine = 0;
}

void ProgramPage::ReportError(const std::string& error) {
    ui::CurrentDialogs().Warning(QStringLiteral("Trovela"), Utf8(error));
}

// Copies one flag per row and the current row, which is -1 when there is none. Handlers that act
// on the selection call this before they change lists_.
void ProgramPage::ReadSelection() {
    const int n = ListBox1p->count();
    lists_.selected.assign(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i)
        lists_.selected[static_cast<std::size_t>(i)] = ListBox1p->item(i)->isSelected();
    lists_.current = ListBox1p->currentRow();
}

// Keeps the equal rows at the start (head) and end (tail) and replaces what lies between. If B is
// inserted into P, A, E to give P, B, A, E, head is 1 and tail is 2, so no row is removed and only
// row 1 is inserted.
void ProgramPage::ShowLists() {
    // Only the lines that changed are replaced, so a deletion keeps the list's scroll position.
    const int shown = ListBox1p->count();
    const int wanted = static_cast<int>(lists_.display.size());
    int head = 0;
    while (head < shown && head < wanted &&
           ListBox1p->item(head)->text() == Utf8(lists_.display[static_cast<std::size_t>(head)]))
        ++head;
    int tail = 0;
    // Subtracting head keeps a row from being counted twice. Going from P, A, E to P, A, A, E,
    // head is 2 and tail must stop at 1, or the two would cover more rows than the list has.
    while (tail < shown - head && tail < wanted - head &&
           ListBox1p->item(shown - 1 - tail)->text() ==
               Utf8(lists_.display[static_cast<std::size_t>(wanted - 1 - tail)]))
        ++tail;
    // Runs backwards so that the rows still to be removed keep their numbers. takeItem hands the
    // item over to the caller, hence the delete.
    for (int i = shown - tail - 1; i >= head; --i)
        delete ListBox1p->takeItem(i);
    for (int i = head; i < wanted - tail; ++i)
        ListBox1p->insertItem(i, Utf8(lists_.display[static_cast<std::size_t>(i)]));

    // NoUpdate moves the current row without touching the selection, which the loop below sets row
    // by row.
    ListBox1p->setCurrentRow(lists_.current, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < wanted; ++i)
        ListBox1p->item(i)->setSelected(i < static_cast<int>(lists_.selected.size()) &&
                                        lists_.selected[static_cast<std::size_t>(i)]);
    // The row number of the current line often stays the same across an edit, so the view
    // would not follow by itself.
    if (QListWidgetItem* item = ListBox1p->item(lists_.current)) ListBox1p->scrollToItem(item);
}

} // namespace editor
