#pragma once
// The "&Programm" page: the program list over the statement pages and the run page, with the
// popup menu and the program main menu. Every edit goes through the plain functions over
// ProgramLists; this class reads the pickers, calls them and shows the result.
#include "editor/builder_page.h"
#include "editor/program_history.h"
#include "editor/program_lists.h"
#include "editor/run_page.h"
#include "editor/run_page_host.h"

#include <QMenu>
#include <QTabWidget>
#include <initializer_list>
#include <vector>

namespace editor {

class ProgramListWidget;

class ProgramPage : public QWidget {
    Q_OBJECT
public:
    explicit ProgramPage(QWidget* parent = nullptr);

    // The program text the interpreter reads (ListBox1real). Edits made while a program runs
    // change it between steps; nothing adjusts the interpreter's line position.
    const std::vector<std::string>& ProgramText() const { return lists_.real; }

    ProgramListWidget* ListBox1p;
    QTabWidget* PageControl2;
    QTabWidget* PageControl3; // conditions of "Wiederhole ... Bis"
    QTabWidget* PageControl4; // conditions of "Wenn ... Dann"
    RunPage* TabSheetRUN;
    RunPageHost* Runner; // TimerRun and the run control over TabSheetRUN and ListBox1p
    QMenu* PopupMenu1;
    QMenu* MenuItem2;       // "Programm-&Menü" for the window's MainMenu1; hidden until "Men&ü"
    QAction* MenuErweitert; // invisible item "Erweitert" (Ctrl+Shift+X), handled by the I/O panel
    QAction* MenuUndo;      // "&Rückgängig" (Ctrl+Z)
    QAction* MenuRedo;      // "&Wiederholen" (Ctrl+Y, Ctrl+Shift+Z)

    // The program differs from the one last saved or opened (or the start-up example).
    bool Modified() const { return history_.Modified(); }
    // Closing the window: with unsaved changes the user chooses to save (a cancelled or failed
    // save keeps the window), to discard, or to stay. True when the window may close.
    bool MayClose();

    // The loader for a dropped file and the command-line argument. True: the program was
    // replaced, line 0 is current, the title was sent; the caller shows this page. False: a
    // file that is no program changed nothing; an unreadable one was reported.
    bool LoadProgramFile(const QString& path);

    void Button1pClick();
    void ListBox1pKeyUp(int key);
    void ListBox1pDblClick();
    void MenuSpeichernClick();
    void MenuLadenClick();
    void MenuClearClick();
    void MenuItemRUNClick();
    void CheckBoxMenuChange();
    void DeleteLinesClick();
    void UndoClick();
    void RedoClick();
    void CopyClick();
    void CutClick();
    void PasteClick();

signals:
    // The window's connections; all are emitted on the GUI thread while the page acts, so the
    // default (direct) connection does the window's part before the page goes on.
    void TitleChanged(const QString& title);
    // The program became different from the saved one, or the same again (save, open, undo).
    void ModifiedChanged(bool modified);
    // The program text was replaced (a load, "Alles löschen"). The page has already set the
    // interpreter's ProgramCounter and MarkedLine to 0; a running program goes on from there.
    void ProgramReplaced();
    // ButtonRUNClick: the button, F5 in the list and both "START/STOP" items. The page runs it
    // itself; the signal is for observers only.
    void StartStopRequested();
    // The status bar's simple text: " Programm gestartet", " Programm beendet", the
    // ">Programm: ..." line of "Schreibe", and why a program could not go on.
    void StatusText(const QString& text);
    // "Schreibe" naming a recorder: the window clicks ButtonYT (Time), ButtonXY (Xy) or
    // ButtonDD (Bit), exactly as the user would.
    void RecorderClickRequested(lang::Recorder recorder);
    // "Markier&t" changed: the window runs the I/O panel's CheckBox2Change, which applies the
    // voltage range box to the meters and diagrams again.
    void VoltageRangeReapplyRequested();

private:
    void BuildPages();
    void BuildMenus();
    struct MenuEntry {
        const char* caption; // nullptr: a separator
        const char* keys = nullptr;
        void (ProgramPage::*handler)() = nullptr;
    };
    void AddItems(QMenu* menu, std::initializer_list<MenuEntry> entries);
    QTabWidget* BuildConditionPages(const std::vector<PageSpec>& specs,
                                    std::vector<BuilderPage>& built);
    void ConnectBuilder(const BuilderPage& built);
    // Every change of the program text passes here: it becomes one undo step.
    template <typename Change>
    void Edit(Change change);
    void AfterHistoryMove();
    void ShowModified();
    // False when the save dialog was cancelled or the file could not be written.
    bool SaveProgram();
    // Loads `path` as the new program; false with `error` set when it could not be read (the
    // user was told), false with it empty when the file is no program.
    bool LoadFile(const std::string& path, std::string& error);
    void InsertFromPage();
    void ReplaceProgram(std::vector<std::string> program, int current);
    // A new program starts at its line 0, also under a running program.
    void RestartInterpreterLine();
    void ReportError(const std::string& error);
    // The widget holds selection and current line (the interpreter marks lines in it too): read
    // them before every edit, show the lists after it.
    void ReadSelection();
    void ShowLists();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ProgramLists lists_;
    ProgramHistory history_;
    bool shownModified_ = false;
    // The status line tells that the program was read as Windows-1252 until it belongs to
    // another file.
    bool legacyNoteShown_ = false;
    void ShowLegacyNote(bool show);
    std::vector<BuilderPage> statementPages_;
    std::vector<BuilderPage> loopPages_;
    std::vector<BuilderPage> ifPages_;
};

} // namespace editor
