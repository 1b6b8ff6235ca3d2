#pragma once
// The main window: six pages, the status bar that carries every message, and the timers that
// drive polling, the recorders and the interpreter. The pages are widgets of their own.
#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QCheckBox;
class TDiagramm;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace app {
class IoPage;
class StartPage;
class WindowScale;
} // namespace app
namespace editor {
class ProgramPage;
class RunPageHost;
} // namespace editor
namespace lang {
enum class Recorder;
}
namespace recorders {
class BitRecorderPage;
class TimeRecorderPage;
class XyRecorderPage;
} // namespace recorders

// Now: every page is built before the constructor returns. AfterFirstPaint: the recorder and
// program pages follow in the event-loop round after the window's first paint (the window of
// a quick start); until then their fields are null and their tabs hold stand-ins.
enum class PageBuild { Now, AfterFirstPaint };

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // programFile: the first command-line argument, empty when there was none.
    explicit TForm1(const QString& programFile = QString(), QWidget* parent = nullptr,
                    PageBuild build = PageBuild::Now);
    ~TForm1() override;

    void PageControl1Change();
    void Button3Click();
    void MenuItemXClick();

    QTabWidget* PageControl1 = nullptr;
    app::StartPage* TabSheet1 = nullptr;
    app::IoPage* TabSheet2 = nullptr;
    recorders::TimeRecorderPage* TabSheet3 = nullptr;
    recorders::XyRecorderPage* TabSheet4 = nullptr;
    recorders::BitRecorderPage* TabSheet5 = nullptr;
    editor::ProgramPage* TabSheet6 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* MenuItem2 = nullptr;
    QAction* MenuItemX = nullptr;

    QTimer* TimerCOM = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* TimerRun = nullptr;

    // Owned by the recorder pages; the window's page rule switches xytimer.
    TDiagramm* ytDiagram = nullptr;
    TDiagramm* xyDiagram = nullptr;
    TDiagramm* ddDiagram = nullptr;
    QTimer* YTtimer = nullptr;
    QTimer* xytimer = nullptr;
    QTimer* DDTimer = nullptr;
    QPushButton* ButtonXY = nullptr;
    QCheckBox* CheckBoxMenu = nullptr;

    editor::RunPageHost& Run();

    // Fonts and controls of the whole window, 100 % to 300 % (Strg+Plus, Strg+Minus, Strg+0).
    app::WindowScale* Scale = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(PageBuild build);
    void FormDestroy();
    void CreateTimers();
    void CreatePages();
    void CreateWindowShortcut();
    void CreateMenu();
    void CompletePages();
    void FillLaterPage(int index, QWidget* page);
    void CreateMeters();
    void CreateRecorderPages();
    void ConnectProgramPage();
    void ClickRecorderButton(lang::Recorder recorder);
    void FormDropFiles(const QStringList& paths);
    bool CatchFileDrop(QObject* watched, QEvent* event);
    int DefaultWidth() const;
    // The window's minimum size if the pages did not scroll: what the default size must hold.
    QSize NaturalMinimumSize() const;

    QString programFile_;
    int defaultWidth_ = 0; // taken once the first pages are built
};
