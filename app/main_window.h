#pragma once
// The main window: six pages, the status bar that carries every message, and the timers that
// drive polling, the recorders and the interpreter. The pages are widgets of their own.
#include <QMainWindow>
#include <QString>
#include <memory>

class QAbstractButton;
class QAction;
class QCheckBox;
class QFrame;
class TAnal;
class TDiagramm;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace app {
class IoPage;
class ProgramRunHost;
class StartPage;
} // namespace app
namespace editor {
class ProgramPage;
}
namespace lang {
class RunControl;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // programFile: the first command-line argument, empty when there was none.
    explicit TForm1(const QString& programFile = QString(), QWidget* parent = nullptr);
    ~TForm1() override;

    void PageControl1Change();
    void Button3Click();
    void MenuItemXClick();

    QTabWidget* PageControl1 = nullptr;
    app::StartPage* TabSheet1 = nullptr;
    app::IoPage* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    editor::ProgramPage* TabSheet6 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // The recorders' diagrams, in the panels of their pages.
    QFrame* PanelYT = nullptr;
    QFrame* PanelXY = nullptr;
    QFrame* PanelDD = nullptr;
    TDiagramm* ytDiagram = nullptr;
    TDiagramm* xyDiagram = nullptr;
    TDiagramm* ddDiagram = nullptr;
    QMenu* MenuItem2 = nullptr;
    QAction* MenuItemX = nullptr;

    QTimer* TimerCOM = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* YTtimer = nullptr;
    QTimer* xytimer = nullptr;
    QTimer* DDTimer = nullptr;
    QTimer* TimerRun = nullptr;

    // Set by the recorder and program pages once they are composed in; the page rules treat
    // a missing one as "not recording" and "not checked".
    QAbstractButton* ButtonXY = nullptr;
    QCheckBox* CheckBoxMenu = nullptr;

    lang::RunControl& Run() { return *runControl_; }

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void CreateTimers();
    void CreatePages();
    void CreateMenu();
    void CreateMeters();
    void CreateDiagrams();
    void ConnectProgramPage();
    void FormDropFiles(const QStringList& paths);
    int DefaultWidth() const;

    QString programFile_;
    std::unique_ptr<app::ProgramRunHost> runHost_;
    std::unique_ptr<lang::RunControl> runControl_;
    int defaultWidth_ = 441;
};
