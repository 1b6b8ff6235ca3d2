// Undo, clipboard, unsaved changes and the editor's keys on a shown program page.
#include "editor/program_file.h"
#include "editor/program_list_widget.h"
#include "editor/program_page.h"
#include "qstring_printer.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

class ProgramEditingTest : public testing::Test {
protected:
    void SetUp() override {
        page.resize(500, 400);
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        ASSERT_FALSE(page.MenuItem2->menuAction()->isVisible());
        page.ListBox1p->setFocus();
    }
    void Select(std::vector<int> rows, int current) {
        page.ListBox1p->clearSelection();
        page.ListBox1p->setCurrentRow(current, QItemSelectionModel::NoUpdate);
        for (int row : rows)
            page.ListBox1p->item(row)->setSelected(true);
    }
    void Keys(QKeySequence keys) {
        const QKeyCombination key = keys[0];
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }
    void Insert(int statementPage) {
        page.PageControl2->setCurrentIndex(statementPage);
        page.Button1pClick();
    }
    std::string Load(const Lines& program, const char* name = "p.tvp") {
        const std::string path = dir.File(name);
        std::string error;
        EXPECT_TRUE(editor::SaveProgramFile(path, program, error)) << error;
        EXPECT_TRUE(page.LoadProgramFile(QString::fromStdString(path)));
        return path;
    }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }

    ScriptedDialogs dialogs;
    TempDir dir;
    editor::ProgramPage page;
    QSignalSpy modified{&page, &editor::ProgramPage::ModifiedChanged};
    QSignalSpy statuses{&page, &editor::ProgramPage::StatusText};
};

const Lines kStartup = editor::StartupProgram();

// With the program menu hidden, the keys undo and redo insertions and deletions; so do the
// popup's items.
TEST_F(ProgramEditingTest, KeysAndPopupUndoAndRedoWithTheMenuHidden) {
    Insert(4); // "Uhr Start" in front of line 1
    Select({1}, 1);
    page.ListBox1p->setFocus();
    QTest::keyClick(page.ListBox1p, Qt::Key_Delete);
    const Lines edited = page.ProgramText();
    ASSERT_EQ(edited, kStartup);

    Keys(QKeySequence("Ctrl+Z"));
    EXPECT_EQ(page.ProgramText(), (Lines{"PROGRAMM", " Uhr Start", kStartup[1], "ENDE."}));
    EXPECT_EQ(page.ListBox1p->currentRow(), 1);
    Keys(QKeySequence("Ctrl+Z"));
    EXPECT_EQ(page.ProgramText(), kStartup);
    EXPECT_FALSE(page.MenuUndo->isEnabled());
    Keys(QKeySequence("Ctrl+Y"));
    EXPECT_EQ(page.ProgramText().size(), 4u);
    Keys(QKeySequence("Ctrl+Shift+Z"));
    EXPECT_EQ(page.ProgramText(), edited);
    EXPECT_FALSE(page.MenuRedo->isEnabled());

    const QList<QAction*> popup = page.PopupMenu1->actions();
    ASSERT_EQ(popup[1]->text(), "Rückgängig");
    EXPECT_FALSE(popup[2]->isEnabled());
    popup[1]->trigger();
    EXPECT_TRUE(popup[2]->isEnabled());
    EXPECT_EQ(page.ProgramText().size(), 4u);
    popup[2]->trigger();
    EXPECT_EQ(page.ProgramText(), edited);
}

// "Alles löschen", a loaded file and a file read on the command line are steps like any edit.
TEST_F(ProgramEditingTest, ClearingAndOpeningAreUndone) {
    const Lines other{"PROGRAMM", " SignalTon", "ENDE."};
    Load(other);
    page.MenuClearClick();
    ASSERT_EQ(page.ProgramText(), editor::ClearedProgram());
    page.UndoClick();
    EXPECT_EQ(page.ProgramText(), other);
    page.UndoClick();
    EXPECT_EQ(page.ProgramText(), kStartup);
    page.RedoClick();
    page.RedoClick();
    EXPECT_EQ(page.ProgramText(), editor::ClearedProgram());
}

TEST_F(ProgramEditingTest, SelectAllAndDeleteOfThousandsOfLinesIsOneStep) {
    Lines big{"PROGRAMM"};
    for (int i = 0; i < 5000; ++i)
        big.push_back(" Zahl + " + std::to_string(i % 100));
    big.push_back("ENDE.");
    Load(big);
    page.ListBox1p->setCurrentRow(1);
    Keys(QKeySequence::SelectAll);
    QTest::keyClick(page.ListBox1p, Qt::Key_Delete);
    ASSERT_EQ(page.ProgramText(), (Lines{"PROGRAMM", "ENDE."}));
    Keys(QKeySequence("Ctrl+Z"));
    EXPECT_EQ(page.ProgramText(), big);
    EXPECT_EQ(page.ListBox1p->count(), 5002);
    EXPECT_EQ(page.ListBox1p->currentRow(), 1);
}

// Copy takes the lines as the file holds them; cut removes them; paste puts them behind the
// current line, and is undone as one step.
TEST_F(ProgramEditingTest, ClipboardKeysCopyCutAndPasteLines) {
    Load({"PROGRAMM", " Wiederhole", " \tAusgang 0 = T", " Bis Tastendruck", "ENDE."});
    Select({1, 2, 3}, 3);
    Keys(QKeySequence("Ctrl+C"));
    EXPECT_EQ(Clipboard(), " Wiederhole\n \tAusgang 0 = T\n Bis Tastendruck\n");
    Select({2}, 2);
    Keys(QKeySequence("Ctrl+X"));
    EXPECT_EQ(Clipboard(), " \tAusgang 0 = T\n");
    EXPECT_EQ(page.ProgramText(), (Lines{"PROGRAMM", " Wiederhole", " Bis Tastendruck", "ENDE."}));

    QGuiApplication::clipboard()->setText(
        "PROGRAMM\r\n \tWarte 1 Sekunden\r\n Uhr\tStart\nENDE.\n");
    Select({0}, 0);
    Keys(QKeySequence("Ctrl+V"));
    EXPECT_EQ(page.ProgramText(), (Lines{"PROGRAMM", " \tWarte 1 Sekunden", " Uhr Start",
                                         " Wiederhole", " Bis Tastendruck", "ENDE."}));
    EXPECT_EQ(page.ListBox1p->item(1)->text(), "     Warte 1 Sekunden");
    EXPECT_EQ(page.ListBox1p->currentRow(), 2);
    Keys(QKeySequence("Ctrl+Z"));
    EXPECT_EQ(page.ProgramText(), (Lines{"PROGRAMM", " Wiederhole", " Bis Tastendruck", "ENDE."}));

    // In a picker's text field the keys stay the field's own.
    page.PageControl2->setCurrentIndex(8);
    QLineEdit* field = page.findChild<QComboBox*>("ComboBox3")->lineEdit();
    field->setFocus();
    field->selectAll();
    Keys(QKeySequence("Ctrl+C"));
    EXPECT_EQ(Clipboard(), "Zahl");
    EXPECT_EQ(page.ProgramText().size(), 4u);
}

TEST_F(ProgramEditingTest, FileKeysWorkWithTheMenuHidden) {
    Keys(QKeySequence("Ctrl+S"));
    EXPECT_EQ(dialogs.requests.size(), 1u);
    Keys(QKeySequence("Ctrl+O"));
    EXPECT_EQ(dialogs.requests.size(), 2u);
    Keys(QKeySequence("Ctrl+N"));
    EXPECT_EQ(page.ProgramText(), editor::ClearedProgram());
}

// The question before closing, answered each way, and the modified flag that drives the title.
TEST_F(ProgramEditingTest, UnsavedChangesAreAskedAboutBeforeClosing) {
    EXPECT_FALSE(page.Modified());
    EXPECT_TRUE(page.MayClose());
    EXPECT_TRUE(dialogs.saveQuestions.empty());

    Insert(5);
    ASSERT_TRUE(page.Modified());
    ASSERT_EQ(modified.count(), 1);
    EXPECT_TRUE(modified.takeFirst()[0].toBool());
    dialogs.saveChoice = ui::SaveChoice::Cancel;
    EXPECT_FALSE(page.MayClose());
    ASSERT_EQ(dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(dialogs.saveQuestions[0], "Das Programm wurde geändert. Änderungen speichern?");
    dialogs.saveChoice = ui::SaveChoice::Discard;
    EXPECT_TRUE(page.MayClose());

    dialogs.saveChoice = ui::SaveChoice::Save;
    dialogs.answers = {QString()}; // the save dialog cancelled: the window stays
    EXPECT_FALSE(page.MayClose());
    const std::string path = dir.File("neu.tvp");
    dialogs.answers = {QString::fromStdString(path)};
    EXPECT_TRUE(page.MayClose());
    EXPECT_EQ(TempDir::Read(path), editor::ProgramFileText(page.ProgramText()));
    EXPECT_FALSE(page.Modified());
    ASSERT_EQ(modified.count(), 1);
    EXPECT_FALSE(modified.takeFirst()[0].toBool());

    // Undoing back to the saved text is unmodified again; a load is saved by definition.
    Insert(6);
    EXPECT_TRUE(page.Modified());
    page.UndoClick();
    EXPECT_FALSE(page.Modified());
    page.UndoClick();
    EXPECT_TRUE(page.Modified());
    Load(kStartup);
    EXPECT_FALSE(page.Modified());
}

// After "Alles löschen" the dialog proposes the last name: Return must not replace that file
// without a question, and "Nein" leaves it whole.
TEST_F(ProgramEditingTest, SavingOverAnExistingFileAsksFirst) {
    const std::string path = Load({"PROGRAMM", " SignalTon", "ENDE."}, "alt.tvp");
    const std::string before = TempDir::Read(path);
    page.MenuClearClick();
    dialogs.overwriteAnswers = {false};
    dialogs.answers = {QString::fromStdString(path), QString()};
    page.MenuSpeichernClick();
    EXPECT_EQ(dialogs.overwriteAsked, std::vector<QString>{QString::fromStdString(path)});
    EXPECT_EQ(TempDir::Read(path), before);
    EXPECT_TRUE(page.Modified());
}

// The real save dialog keeps its own question before replacing a file.
TEST_F(ProgramEditingTest, TheQtSaveDialogConfirmsOverwriting) {
    ui::SetDialogs(nullptr);
    bool seen = false;
    bool confirms = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
                seen = true;
                confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite) &&
                           dialog->acceptMode() == QFileDialog::AcceptSave;
                dialog->reject();
            }
    });
    poll.start(10);
    page.MenuSpeichernClick();
    poll.stop();
    ui::SetDialogs(&dialogs);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(confirms);
}

// A "Schreibe" line longer than a line edit holds by default comes back whole.
TEST_F(ProgramEditingTest, ALongSchreibeLineIsLoadedAndInsertedWhole) {
    const std::string text(200000, 'x');
    Load({"PROGRAMM", " Schreibe " + text, "ENDE."});
    Select({1}, 1);
    page.ListBox1pDblClick();
    ASSERT_EQ(page.PageControl2->currentIndex(), 8);
    EXPECT_EQ(page.findChild<QComboBox*>("ComboBox3")->currentText().size(),
              static_cast<qsizetype>(text.size()));
    page.Button1pClick();
    ASSERT_EQ(page.ProgramText().size(), 4u);
    EXPECT_EQ(page.ProgramText()[1], " Schreibe " + text);
}

TEST_F(ProgramEditingTest, AWindows1252FileIsReadAndSaidSo) {
    const std::string path = dir.File("alt.tvp");
    TempDir::Write(path, editor::ProgramFileText({"PROGRAMM", " Ausg\xe4nge = 15", "ENDE."}));
    ASSERT_TRUE(page.LoadProgramFile(QString::fromStdString(path)));
    EXPECT_EQ(page.ProgramText()[1], " Ausg\u00e4nge = 15");
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last()[0].toString(),
              " Datei war nicht UTF-8 und wurde als Windows-1252 gelesen.");
    // The next file, in UTF-8, takes the note away; after that UTF-8 files say nothing.
    Load(kStartup);
    EXPECT_EQ(statuses.last()[0].toString(), "");
    const int shown = static_cast<int>(statuses.count());
    Load(kStartup);
    EXPECT_EQ(statuses.count(), shown);
}

} // namespace
