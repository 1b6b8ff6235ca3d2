/*
 * Drives a ProgramPage through its list, pickers, tabs, menus and file dialogs, and checks the
 * program text, the selection and the signals that follow. The fixture builds a new page for each
 * test, so a test begins with the startup program and tab 11, the run page, in front. An insertion
 * goes in before the current line of the list, so the current row and the tab in front decide what
 * OK or Button1pClick does. File dialogs take their results from dialogs.answers, which has to be
 * filled before the menu call.
 */
#include "editor/fixed_pitch_font.h"
#include "editor/program_file.h"
#include "editor/program_list_widget.h"
#include "editor/program_page.h"
#include "qstring_printer.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"
#include "ui/data_directory.h"

#include <QCompleter>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Lines = std::vector<std::string>;

// Members are built in the order of declaration and destroyed in reverse. dialogs therefore stands
// before the page that asks for files, and the spies stand after the page because they connect to
// its signals on construction.
class ProgramPageTest : public testing::Test {
protected:
    // Reads the text as displayed, which differs from the stored text in its indentation: a line
    // stored as " \tAusgang 0 = T" shows as "     Ausgang 0 = T". Use page.ProgramText() to check
    // the stored line.
    Lines Shown() const {
        Lines out;
        for (int i = 0; i < page.ListBox1p->count(); ++i)
            out.push_back(page.ListBox1p->item(i)->text().toStdString());
        return out;
    }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int i = 0; i < page.ListBox1p->count(); ++i)
            if (page.ListBox1p->item(i)->isSelected()) rows.push_back(i);
        return rows;
    }
    // Searches by object name through the whole page, so a picker on a tab that is not in front is
    // found too. A missing name records a failure and returns null, as EXPECT_NE does not end the
    // test.
    QComboBox* Picker(const char* name) const {
        auto* picker = page.findChild<QComboBox*>(name);
        EXPECT_NE(picker, nullptr) << name;
        return picker;
    }
    // Looks below the given tab only, because several tabs have a button with this caption. The
    // "&" is part of the text that is compared.
    QPushButton* OkOf(QWidget* tab) const {
        for (auto* button : tab->findChildren<QPushButton*>())
            if (button->text() == "&OK") return button;
        ADD_FAILURE() << "no OK button";
        return nullptr;
    }
    // Sets the selection and the current row apart from each other. NoUpdate keeps setCurrentRow
    // from selecting the row it moves to, so a test can have a current line outside the selection,
    // as Select({1}, 2) does.
    void Select(std::vector<int> rows, int current) {
        page.ListBox1p->clearSelection();
        page.ListBox1p->setCurrentRow(current, QItemSelectionModel::NoUpdate);
        for (int row : rows)
            page.ListBox1p->item(row)->setSelected(true);
    }
    void WriteProgram(const std::string& path, const Lines& program) {
        std::string error;
        ASSERT_TRUE(editor::SaveProgramFile(path, program, error)) << error;
    }

    ScriptedDialogs dialogs;
    TempDir dir;
    editor::ProgramPage page;
    QSignalSpy titles{&page, &editor::ProgramPage::TitleChanged};
    QSignalSpy replaced{&page, &editor::ProgramPage::ProgramReplaced};
    QSignalSpy startStop{&page, &editor::ProgramPage::StartStopRequested};
};

TEST_F(ProgramPageTest, StartsWithTheExampleOnTheRunPage) {
    EXPECT_EQ(Shown(), editor::StartupProgram());
    EXPECT_EQ(page.ListBox1p->currentRow(), 1);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_TRUE(editor::HasOneAdvance(page.ListBox1p->font()));
    EXPECT_EQ(page.ListBox1p->selectionMode(), QAbstractItemView::ExtendedSelection);

    ASSERT_EQ(page.PageControl2->count(), 12);
    EXPECT_EQ(page.PageControl2->tabText(1), "Ausgänge");
    EXPECT_EQ(page.PageControl2->tabText(9), "Wiederhole ... Bis");
    EXPECT_EQ(page.PageControl2->currentIndex(), 11);
    EXPECT_EQ(page.PageControl3->count(), 8);
    EXPECT_EQ(page.PageControl4->count(), 7);
    EXPECT_EQ(page.PageControl3->currentIndex(), 0);
    EXPECT_EQ(page.PageControl4->currentIndex(), 0);

    struct Start {
        const char* name;
        const char* text;
        bool editable;
    };
    for (const Start& s : {Start{"CC0001", "0", false},
                           {"CC0002", "O", false},
                           {"CC0101", "OIOI", true},
                           {"ComboBox2p", "1", true},
                           {"ComboBox1p", "2.0", true},
                           {"ComboBox5", "255", true},
                           {"ComboBox6", "128", true},
                           {"CF1002", "3", true},
                           {"ComboBox28", "2", true},
                           {"CF11", "O", false}}) {
        QComboBox* picker = Picker(s.name);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->currentText(), s.text) << s.name;
        EXPECT_EQ(picker->isEditable(), s.editable) << s.name;
    }
    EXPECT_EQ(Picker("ComboBox25")->property("tag").toInt(), 2);

    const auto* run = page.TabSheetRUN;
    EXPECT_EQ(run->ButtonRUN->text(), "&Start");
    EXPECT_EQ(run->Slider1->minimum(), 0);
    EXPECT_EQ(run->Slider1->maximum(), 7);
    EXPECT_EQ(run->Slider1->value(), 5);
    EXPECT_EQ(run->CheckBox2p->text(), "Markier&t");
    EXPECT_TRUE(run->CheckBox2p->isChecked());
    EXPECT_EQ(run->CheckBoxMenu->text(), "Men&ü");
    EXPECT_FALSE(run->CheckBoxMenu->isChecked());
    EXPECT_TRUE(run->Memo1p->isReadOnly());
    EXPECT_FALSE(page.MenuItem2->menuAction()->isVisible());
}

TEST_F(ProgramPageTest, BuildsTheExampleByClicksAndEnter) {
    page.PageControl2->setCurrentIndex(9);
    page.PageControl3->setCurrentIndex(0);
    // One click inserts two lines, " Wiederhole" and " Bis Tastendruck", at rows 1 and 2. The
    // closing line becomes current, so whatever is inserted next goes inside the loop and pushes
    // it down: to row 3, then to row 4.
    QTest::mouseClick(OkOf(page.PageControl3->currentWidget()), Qt::LeftButton);
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});

    page.PageControl2->setCurrentIndex(0);
    Picker("CC0002")->setCurrentText("T");
    QTest::mouseClick(OkOf(page.PageControl2->currentWidget()), Qt::LeftButton);

    page.PageControl2->setCurrentIndex(3);
    // The comma is taken as a decimal sign and comes out as a point: "2,5" gives "Warte 2.5
    // Sekunden".
    Picker("ComboBox1p")->setEditText("2,5");
    QTest::keyClick(Picker("ComboBox1p"), Qt::Key_Return);

    EXPECT_EQ(Shown(),
              (Lines{"PROGRAMM", " Wiederhole", "     Ausgang 0 = T", "     Warte 2.5 Sekunden",
                     " Bis Tastendruck", " Schreibe Hallo Welt, Analog A = A-Eingang", "ENDE."}));
    EXPECT_EQ(page.ProgramText()[2], " \tAusgang 0 = T");
    EXPECT_EQ(page.ListBox1p->currentRow(), 4);
    EXPECT_EQ(SelectedRows(), std::vector<int>{4});
    EXPECT_EQ(Picker("ComboBox1p")->count(), 5); // Enter did not add the typed text
}

TEST_F(ProgramPageTest, TypedTextInAFreePickerIsTakenAsTyped) {
    // "E" must not be completed to "Eingänge".
    page.show();
    // A widget gets the keyboard focus only in an active window, so this has to succeed before
    // setFocus and the typed keys.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.PageControl2->setCurrentIndex(8);
    QComboBox* text = Picker("ComboBox3");
    text->setFocus();
    text->clearEditText();
    QTest::keyClicks(text->lineEdit(), "E");
    QTest::keyClick(text, Qt::Key_Return);
    // The iterators come from separate calls, so ProgramText has to hand out one and the same
    // container, not a copy per call.
    EXPECT_NE(std::find(page.ProgramText().begin(), page.ProgramText().end(), " Schreibe E"),
              page.ProgramText().end());
}

// Qt gives an editable combo box a completer that completes in line, which could turn a typed "E"
// into a longer item. It has to be gone from the box and from its line edit.
TEST_F(ProgramPageTest, EveryFreePickerIsEditableAndCompletesNothing) {
    int free = 0;
    for (QComboBox* picker : page.findChildren<QComboBox*>()) {
        if (!picker->lineEdit()) continue;
        ++free;
        EXPECT_TRUE(picker->isEditable()) << picker->objectName().toStdString();
        EXPECT_EQ(picker->completer(), nullptr) << picker->objectName().toStdString();
        EXPECT_EQ(picker->lineEdit()->completer(), nullptr) << picker->objectName().toStdString();
    }
    // Keeps the test from passing only because the loop met no free picker.
    EXPECT_GE(free, 5);
    // Nothing that would complete is left lying around on the page either.
    EXPECT_TRUE(page.findChildren<QCompleter*>().isEmpty());
}

TEST_F(ProgramPageTest, EnterInAFixedPickerAndOnTheRunPage) {
    page.PageControl2->setCurrentIndex(0);
    // Enter in one picker inserts the whole statement of the tab, built from the start values of
    // both pickers: "0" from CC0001 and "O" from CC0002.
    QTest::keyClick(Picker("CC0001"), Qt::Key_Enter);
    EXPECT_EQ(page.ProgramText()[1], " Ausgang 0 = O");
    page.PageControl2->setCurrentIndex(11);
    // The run page has no statement to insert, so the program stays at four lines: three of the
    // startup program and the one added above.
    page.Button1pClick();
    EXPECT_EQ(page.ProgramText().size(), 4u);
}

TEST_F(ProgramPageTest, DeleteKeyRemovesTheSelectedRunAndKeepsTheLastLine) {
    const std::string path = dir.File("p.tvp");
    WriteProgram(path, {"PROGRAMM", " A", " B", " C", " D", "ENDE."});
    ASSERT_TRUE(page.LoadProgramFile(QString::fromStdString(path)));
    // Rows 3 to 5 are " C", " D" and "ENDE.". The first two go; "ENDE." stays although it is
    // selected, and moves up to row 3, which is then current.
    Select({3, 4, 5}, 3);
    QTest::keyClick(page.ListBox1p, Qt::Key_Delete);
    EXPECT_EQ(page.ProgramText(), (Lines{"PROGRAMM", " A", " B", "ENDE."}));
    EXPECT_EQ(Shown(), page.ProgramText());
    EXPECT_EQ(page.ListBox1p->currentRow(), 3);

    Select({1}, 2); // the current line is not selected: nothing goes
    QTest::keyClick(page.ListBox1p, Qt::Key_Delete);
    EXPECT_EQ(page.ProgramText().size(), 4u);
    EXPECT_EQ(startStop.count(), 0);
}

// Delete is held while F5 goes down and up (stopping the program, which keeps the selection):
// both keys still act, each on its own release.
TEST_F(ProgramPageTest, KeysHeldTogetherActEachOnTheirRelease) {
    const std::string path = dir.File("p.tvp");
    WriteProgram(path, {"PROGRAMM", " A", " B", "ENDE."});
    ASSERT_TRUE(page.LoadProgramFile(QString::fromStdString(path)));
    // The first of two start/stop requests: this one starts the program, and the F5 pressed while
    // Delete is down stops it, which gives the count of 2 below.
    QTest::keyClick(page.ListBox1p, Qt::Key_F5);
    ASSERT_EQ(page.TabSheetRUN->ButtonRUN->text(), "&Stop");
    // Has to come after the start, because starting a run selects row 0 and would drop this
    // selection.
    Select({1}, 1);
    QTest::keyPress(page.ListBox1p, Qt::Key_Delete);
    QTest::keyPress(page.ListBox1p, Qt::Key_F5);
    QTest::keyRelease(page.ListBox1p, Qt::Key_F5);
    EXPECT_EQ(startStop.count(), 2);
    EXPECT_EQ(page.TabSheetRUN->ButtonRUN->text(), "&Start");
    // The deletion waits for this release. The selection has outlived the stop, so " A" in row 1
    // goes.
    QTest::keyRelease(page.ListBox1p, Qt::Key_Delete);
    EXPECT_EQ(page.ProgramText(), (Lines{"PROGRAMM", " B", "ENDE."}));
    QTest::keyRelease(page.ListBox1p, Qt::Key_Delete); // no press of its own: nothing
    EXPECT_EQ(page.ProgramText().size(), 3u);
}

TEST_F(ProgramPageTest, ReturnAndSpaceOnAFocusedOkInsert) {
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.PageControl2->setCurrentIndex(4); // "Uhr Start"
    QPushButton* ok = OkOf(page.PageControl2->currentWidget());
    ok->setFocus();
    // A QPushButton answers Space by itself, but Return and Enter only when it is a default or
    // auto-default button, which it is not by default outside a dialog. Three keys must give three
    // inserted lines.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(ok, key);
    EXPECT_EQ(page.ProgramText(), (Lines{"PROGRAMM", " Uhr Start", " Uhr Start", " Uhr Start",
                                         " Schreibe Hallo Welt, Analog A = A-Eingang", "ENDE."}));
}

TEST_F(ProgramPageTest, F5AndTheStartStopItemsAskForButtonRunClick) {
    QTest::keyClick(page.ListBox1p, Qt::Key_F5);
    EXPECT_EQ(startStop.count(), 1);
    QTest::mouseClick(page.TabSheetRUN->ButtonRUN, Qt::LeftButton);
    EXPECT_EQ(startStop.count(), 2);
    page.PageControl2->setCurrentIndex(0);
    page.PopupMenu1->actions().last()->trigger();
    EXPECT_EQ(page.PageControl2->currentIndex(), 11);
    EXPECT_EQ(startStop.count(), 3);
    page.PageControl2->setCurrentIndex(0);
    // Index 13 counts the separators as entries. MenusCarryTheirItems lists the order; a new entry
    // above START/STOP would shift this number.
    page.MenuItem2->actions()[13]->trigger();
    EXPECT_EQ(page.PageControl2->currentIndex(), 0); // the menu item keeps the page
    EXPECT_EQ(startStop.count(), 4);
}

// With the program menu shown, F5 in the list is both the menu's shortcut and a key release in
// the list: it must still start or stop only once.
TEST_F(ProgramPageTest, F5InTheListActsOnceWithTheMenuShown) {
    QMainWindow window;
    // The menu's shortcuts work through the window whose menu bar holds it. Only with this set up
    // can one F5 reach both the shortcut and the list.
    window.menuBar()->addMenu(page.MenuItem2);
    // setCentralWidget makes the window the owner of the page, although the page is a member of
    // the fixture. takeCentralWidget at the end takes it back; otherwise the window's destructor
    // would delete the page and the fixture would destroy it again.
    window.setCentralWidget(&page);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    page.TabSheetRUN->CheckBoxMenu->setChecked(true);
    EXPECT_TRUE(page.MenuItem2->menuAction()->isVisible());
    page.ListBox1p->setFocus();
    QTest::keyClick(page.ListBox1p, Qt::Key_F5);
    EXPECT_EQ(startStop.count(), 1);
    QTest::keyClick(page.TabSheetRUN->Memo1p, Qt::Key_F5); // the menu's shortcut elsewhere
    EXPECT_EQ(startStop.count(), 2);
    page.TabSheetRUN->CheckBoxMenu->setChecked(false);
    EXPECT_FALSE(page.MenuItem2->menuAction()->isVisible());
    QTest::keyClick(page.ListBox1p, Qt::Key_F5);
    EXPECT_EQ(startStop.count(), 3);
    QTest::keyClick(page.TabSheetRUN->Memo1p, Qt::Key_F5); // hidden menu: no shortcut
    EXPECT_EQ(startStop.count(), 3);
    window.takeCentralWidget();
}

TEST_F(ProgramPageTest, DoubleClickLoadsALineIntoItsPage) {
    const std::string path = dir.File("p.tvp");
    WriteProgram(path, {"PROGRAMM", " Wiederhole", " \tAusgang 3 = T", " Bis Tastendruck",
                        " Schreibe Zahl", "ENDE."});
    ASSERT_TRUE(page.LoadProgramFile(QString::fromStdString(path)));
    // Clicks the centre of a row. The rectangle is in viewport coordinates, so the events go to
    // viewport() and not to the list. The list also has to be laid out first, hence the resize and
    // show before the first call.
    auto doubleClick = [&](int row) {
        Select({row}, row);
        const QRect rect = page.ListBox1p->visualItemRect(page.ListBox1p->item(row));
        // Qt's item views want the press of a double click first.
        QTest::mouseClick(page.ListBox1p->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(page.ListBox1p->viewport(), Qt::LeftButton, {}, rect.center());
    };
    page.resize(500, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    doubleClick(2);
    EXPECT_EQ(page.PageControl2->currentIndex(), 0);
    EXPECT_EQ(Picker("CC0001")->currentText(), "3");
    EXPECT_EQ(Picker("CC0002")->currentText(), "T");

    // Tab 5 is neither the output tab 0 nor the loop tab 9, so a switch would show if PROGRAMM,
    // Wiederhole, Bis or ENDE. opened a page.
    page.PageControl2->setCurrentIndex(5);
    for (int row : {0, 1, 3, 5}) {
        doubleClick(row);
        EXPECT_EQ(page.PageControl2->currentIndex(), 5) << row;
    }
    doubleClick(4);
    EXPECT_EQ(page.PageControl2->currentIndex(), 8);
    EXPECT_EQ(Picker("ComboBox3")->currentText(), "Zahl");
}

TEST_F(ProgramPageTest, SaveOpenAndClearThroughTheDialogs) {
    const QString base = QString::fromStdString(dir.File("ampel"));
    dialogs.answers = {base};
    page.MenuSpeichernClick();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Speichern unter");
    EXPECT_EQ(dialogs.requests[0].filter, "Programme (*.tvp)");
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "tvp");
    EXPECT_EQ(dialogs.requests[0].initialPath, "ohnename");
    EXPECT_EQ(TempDir::Read(dir.File("ampel.tvp")),
              editor::ProgramFileText(editor::StartupProgram()));
    ASSERT_EQ(titles.count(), 1);
    // takeFirst removes the signal from the spy, so the next takeFirst reads the title set by the
    // next action.
    EXPECT_EQ(titles.takeFirst()[0].toString(), "Trovela - " + base + ".tvp");

    page.MenuClearClick();
    EXPECT_EQ(Shown(), editor::ClearedProgram());
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(page.ListBox1p->currentRow(), 1);
    EXPECT_EQ(titles.takeFirst()[0].toString(), "Trovela - OhneName");
    // Clearing counts as replacing the program, saving did not; the load below brings the count to
    // 2.
    EXPECT_EQ(replaced.count(), 1);

    // Leaves the run page, so that the check for tab 11 below proves that loading brings it back.
    page.PageControl2->setCurrentIndex(2);
    dialogs.answers = {base + ".tvp"};
    page.MenuLadenClick();
    EXPECT_EQ(dialogs.requests[1].title, "Programm laden");
    EXPECT_EQ(dialogs.requests[1].filter, "Programme (*.tvp);;Arduino-Dateien (*.hex)");
    EXPECT_EQ(dialogs.requests[1].initialPath, "");
    EXPECT_EQ(dialogs.requests[1].startFolder, ui::ExamplesDirectory());
    EXPECT_EQ(dialogs.requests[0].startFolder, ""); // saving starts where the user saved last
    EXPECT_EQ(page.ProgramText(), editor::StartupProgram());
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(page.ListBox1p->currentRow(), 0);
    EXPECT_EQ(page.PageControl2->currentIndex(), 11);
    EXPECT_EQ(titles.takeFirst()[0].toString(), "Trovela - " + base + ".tvp");
    EXPECT_EQ(replaced.count(), 2);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(ProgramPageTest, FailedAndForeignFilesChangeNeitherProgramNorTitle) {
    const std::string foreign = dir.File("fremd.hex");
    TempDir::Write(foreign, ":00000001FF\n");
    page.PageControl2->setCurrentIndex(2);
    dialogs.answers = {QString::fromStdString(foreign)};
    page.MenuLadenClick();
    EXPECT_EQ(page.PageControl2->currentIndex(), 11); // ignored, but the run page shows
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.warnings.empty());

    page.PageControl2->setCurrentIndex(2);
    const QString missing = QString::fromStdString(dir.File("fehlt.tvp"));
    const QString unwritable = QString::fromStdString(dir.File("fehlt/neu.tvp"));
    // The answers are used up in call order: missing for the first load, unwritable for the first
    // save, and the last two for the load and save that are cancelled.
    dialogs.answers = {missing, unwritable, QString(), QString()};
    page.MenuLadenClick();
    EXPECT_EQ(page.PageControl2->currentIndex(), 2);
    page.MenuSpeichernClick();
    page.MenuLadenClick(); // cancelled
    page.MenuSpeichernClick();
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(dialogs.warnings.size(), 2u);
    EXPECT_EQ(dialogs.warnings[0], missing + ": nicht vorhanden");
    EXPECT_EQ(dialogs.warnings[1], unwritable + ": nicht vorhanden");
    EXPECT_FALSE(page.LoadProgramFile(QString::fromStdString(foreign)));
    EXPECT_EQ(dialogs.warnings.size(), 2u);
    // Dropped or named on the command line: a pipe is refused at once, not waited on.
    const std::string pipe = dir.File("rohr.tvp");
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here. A
    // load that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(page.LoadProgramFile(QString::fromStdString(pipe)));
    ASSERT_EQ(dialogs.warnings.size(), 3u);
    EXPECT_EQ(dialogs.warnings[2], QString::fromStdString(pipe) + ": keine gewöhnliche Datei");
    EXPECT_EQ(page.ProgramText(), editor::StartupProgram());
    EXPECT_EQ(page.PageControl2->currentIndex(), 2);
    EXPECT_EQ(titles.count(), 0);
    EXPECT_EQ(replaced.count(), 0);
}

// A program longer than the list is high, the list scrolled away from the current line, then
// an edit: the current line must be in view afterwards.
TEST_F(ProgramPageTest, TheCurrentLineStaysInViewAfterEveryEdit) {
    Lines program(60, " Zahl + 1");
    program.front() = "PROGRAMM";
    program.back() = "ENDE.";
    const std::string path = dir.File("lang.tvp");
    WriteProgram(path, program);
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QListWidget* list = page.ListBox1p;
    // contains wants the whole row inside the viewport, so a line cut off at the edge counts as
    // out of view.
    auto inView = [list] {
        const QListWidgetItem* item = list->currentItem();
        return item && list->viewport()->rect().contains(list->visualItemRect(item));
    };
    // The edits work on row 50. An insertion goes in before it and pushes it to 51; a deletion
    // leaves row 50 current, now holding the line that followed; a load goes back to row 0, which
    // is why that case scrolls to the end first.
    const struct {
        const char* name;
        int scrollTo; // the line shown before the edit, far from the current one
        std::function<void()> edit;
        int current; // afterwards
    } cases[] = {
        {"insertion", 0,
         [&] {
             page.PageControl2->setCurrentIndex(4);
             page.Button1pClick();
         },
         51},
        {"deletion", 0, [&] { QTest::keyClick(list, Qt::Key_Delete); }, 50},
        {"load", 59, [&] { page.LoadProgramFile(QString::fromStdString(path)); }, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(page.LoadProgramFile(QString::fromStdString(path)));
        Select({50}, 50);
        list->scrollToItem(list->item(c.scrollTo));
        // Without this check, a list that happened to show row 50 anyway would pass with no
        // scrolling by the page.
        ASSERT_FALSE(inView()) << c.name;
        c.edit();
        EXPECT_EQ(list->currentRow(), c.current) << c.name;
        EXPECT_TRUE(inView()) << c.name;
    }
}

TEST_F(ProgramPageTest, MenusCarryTheirItems) {
    QStringList popup;
    for (const QAction* a : page.PopupMenu1->actions())
        popup << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(popup.join('|'),
              "-|Rückgängig|Wiederholen|-|Zeile löschen|-|Öffnen...|Speichern...|-|Alles löschen|-|"
              "START/STOP");
    QStringList main;
    // The joined text fixes the order as well as the wording, and other tests rely on that order
    // through actions()[13] and last(). An entry without a shortcut, such as "&Zeile löschen ",
    // ends in the space added here.
    for (const QAction* a : page.MenuItem2->actions())
        main << (a->isSeparator() ? "-" : a->text() + " " + a->shortcut().toString());
    EXPECT_EQ(main.join('|'),
              "&Rückgängig Ctrl+Z|&Wiederholen Ctrl+Y|-|A&usschneiden Ctrl+X|&Kopieren Ctrl+C|"
              "&Einfügen Ctrl+V|&Zeile löschen |-|Ö&ffnen... Ctrl+O|&Speichern... Ctrl+S|-|"
              "Alles löschen    Ctrl+N|-|START/STOP F5|Erweitert Ctrl+Shift+X");
    // shortcut() above gives only the first key of an action, so the last one for redo is checked
    // here.
    EXPECT_EQ(page.MenuRedo->shortcuts().last(), QKeySequence("Ctrl+Shift+Z"));
    EXPECT_EQ(page.MenuItem2->title(), "Programm-&Menü");
    // actions() returns hidden entries too, so Erweitert is in the text above although it is not
    // visible.
    EXPECT_FALSE(page.MenuErweitert->isVisible());
}

} // namespace
