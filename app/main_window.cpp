#include "main_window.h"

#include "after_first_paint.h"
#include "analog_out_panel.h"
#include "busy_bar_pace.h"
#include "connection_row.h"
#include "digital_row.h"
#include "indicator_style.h"
#include "io_page.h"
#include "meter_panel.h"
#include "meter_row.h"
#include "screen_fit.h"
#include "start_page.h"
#include "timer_enabled.h"
#include "window_scale.h"
#include "window_upload_ui.h"

#include "controls/anal.h"
#include "controls/diagramm.h"
#include "device/lcd.h"
#include "device/serial_port.h"
#include "device/settings.h"
#include "editor/program_page.h"
#include "editor/run_page_host.h"
#include "lang/interpreter_host.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"
#include "ui/key_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kInitialWidth = 437;
constexpr int kInitialHeight = 475;
constexpr quint32 kRightShiftKeySym = 0xffe2;
constexpr int kBusyBarInterval = 500;
const char* const kMeterHint = "Klick oder Leertaste: Messbereich 3,3 V / 5 V\n"
                               "Strg+Umschalt+X: Analogausgang ein- und ausblenden";

// The pages after the I/O page, in their order; until they are built each tab holds an empty
// stand-in under its caption.
constexpr int kFirstLaterPage = 2;
const char* const kLaterPageCaptions[] = {"T&Y-Schreiber", "&XY-Schreiber", "&Bit-Schreiber",
                                          "&Programm"};

QTimer* NamedTimer(QObject* owner, const char* name, int interval, bool precise) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setInterval(interval);
    if (precise) timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

TForm1::TForm1(const QString& programFile, QWidget* parent, PageBuild build)
    : QMainWindow(parent), programFile_(programFile) {
    // Before any control exists: a style set later makes each picker build its list at once.
    app::IndicatorStyle::Install();
    setObjectName("Form1");
    // "[*]": the title shows unsaved changes of the program.
    setWindowTitle(" Trovela Amber Kite[*]");
    // The panels are laid out for a small 11-pixel font; the family stays the desktop's.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->showMessage(
        " Version für simuliertes Quintrel: Arduino, Pi Pico RP2040, DigiSpark");
    CreateTimers();
    CreatePages();
    CreateWindowShortcut();
    resize(kInitialWidth, kInitialHeight);
    FormCreate(build);
    Scale = new app::WindowScale(this, TabSheet2, StatusBar1, PageControl1->tabBar(), size());
    // Centred, and wholly on the screen whatever its size and scale factor.
    app::FitOnScreen(this);

    // Right Shift is told from the left one only by the native key code of the key events; files
    // dropped onto any control pass here too.
    setAcceptDrops(true);
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    FormDestroy();
}

void TForm1::CreateTimers() {
    TimerCOM = NamedTimer(this, "TimerCOM", 1000, false);
    Timer2 = NamedTimer(this, "Timer2", 50, false);
}

void TForm1::CreatePages() {
    // What does not fit a small screen (or a large zoom) scrolls, tabs and all, instead of
    // making the window larger than the screen.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName("PageScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // Tab goes from the window's controls straight to the tabs and pages.
    scroller->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(scroller);
    PageControl1 = new QTabWidget(scroller);
    PageControl1->setObjectName("PageControl1");
    scroller->setWidget(PageControl1);
    TabSheet1 = new app::StartPage(PageControl1);
    TabSheet2 = new app::IoPage(Timer2, StatusBar1, PageControl1);
    PageControl1->addTab(TabSheet1, "&Trovela");
    PageControl1->addTab(TabSheet2, "&Ein-/Ausgänge");
    for (const char* caption : kLaterPageCaptions)
        PageControl1->addTab(new QWidget(PageControl1), caption);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

    connect(TabSheet1->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(TimerCOM, &QTimer::timeout, TabSheet2->Connection, &app::ConnectionRow::Timer1Timer);
    connect(Timer2, &QTimer::timeout, TabSheet2, &app::IoPage::Timer2Timer);
    TimerCOM->start();
    Timer2->start();
}

void TForm1::CreateWindowShortcut() {
    // The item is never shown; it lives on the window so that its shortcut works on every page.
    MenuItemX = new QAction("Erweitert", this);
    MenuItemX->setObjectName("MenuItemX");
    MenuItemX->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    addAction(MenuItemX);
    connect(MenuItemX, &QAction::triggered, this, &TForm1::MenuItemXClick);
}

void TForm1::CreateMenu() {
    MenuItem2 = TabSheet6->MenuItem2;
    menuBar()->addMenu(MenuItem2);
    MenuItem2->menuAction()->setVisible(false);
    connect(TabSheet6->MenuErweitert, &QAction::triggered, this, &TForm1::MenuItemXClick);
}

void TForm1::ConnectProgramPage() {
    CheckBoxMenu = TabSheet6->TabSheetRUN->CheckBoxMenu;
    TimerRun = TabSheet6->Runner->TimerRun;
    connect(TabSheet6, &editor::ProgramPage::TitleChanged, this,
            [this](const QString& title) { setWindowTitle(title + "[*]"); });
    connect(TabSheet6, &editor::ProgramPage::ModifiedChanged, this, &QWidget::setWindowModified);
    connect(TabSheet6, &editor::ProgramPage::StatusText, StatusBar1,
            [this](const QString& text) { StatusBar1->showMessage(text); });
    connect(TabSheet6, &editor::ProgramPage::VoltageRangeReapplyRequested, TabSheet2,
            &app::IoPage::CheckBox2Change);
    connect(TabSheet6, &editor::ProgramPage::RecorderClickRequested, this,
            &TForm1::ClickRecorderButton);
}

editor::RunPageHost& TForm1::Run() {
    CompletePages();
    return *TabSheet6->Runner;
}

void TForm1::ClickRecorderButton(lang::Recorder recorder) {
    // "Schreibe" toggles a recorder exactly as the user's click does.
    switch (recorder) {
    case lang::Recorder::Time:
        TabSheet3->ButtonYT->click();
        break;
    case lang::Recorder::Xy:
        TabSheet4->ButtonXY->click();
        break;
    case lang::Recorder::Bit:
        TabSheet5->ButtonDD->click();
        break;
    }
}

bool TForm1::event(QEvent* event) {
    // Menus and tool tips would replace the status text with their (mostly empty) status tips;
    // the status bar carries the system's messages only.
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}

// Files dropped anywhere on the window are taken here, before a picker or another text field
// under the mouse would paste their names in as "file:///..." text.
bool TForm1::CatchFileDrop(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    QStringList paths;
    for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty()) return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop) FormDropFiles(paths);
    return true;
}

// Only the first file counts; the others are ignored.
void TForm1::FormDropFiles(const QStringList& paths) {
    CompletePages();
    if (TabSheet6->LoadProgramFile(paths.first())) PageControl1->setCurrentWidget(TabSheet6);
}

void TForm1::FormCreate(PageBuild build) {
    CreateMeters();
    TabSheet2->Connection->ListBoxCOM->setToolTip("LINUX erfordert evtl. Freigabe durch z. B.\n"
                                                  "\n"
                                                  "sudo usermod -aG dialout <Benutzername>\n"
                                                  "und anschließendem LogOut/LogIn");
    TabSheet1->LabelVersion->setText(app::VersionText());
    // A program named on the command line opens its page at once.
    if (build == PageBuild::Now || !programFile_.isEmpty())
        CompletePages();
    else
        app::AfterFirstPaint(this, [this] { CompletePages(); });
    if (!programFile_.isEmpty()) {
        // The page rules follow the user's page switches only: the I/O polling goes on after
        // start until the first one, even when start-up opens the program page.
        const QSignalBlocker quiet(PageControl1);
        FormDropFiles({programFile_});
    }
    defaultWidth_ = DefaultWidth();
    resize(defaultWidth_, std::max(height(), NaturalMinimumSize().height()));
    device::LoadSettings();
}

// The recorder and program pages take most of the start-up time; the window can show its first
// page without them. Whatever reaches a later page (a page switch, a dropped file) builds them
// first, so they are there before anything can use them.
void TForm1::CompletePages() {
    if (TabSheet6) return;
    const QSignalBlocker quiet(PageControl1);
    const int current = PageControl1->currentIndex();
    TabSheet6 = new editor::ProgramPage(PageControl1);
    FillLaterPage(5, TabSheet6);
    // A mnemonic that two controls share goes first to the one that took it first: the program
    // page's "Markier&t" comes before the "&Trovela" tab, the tabs before the recorder pages'
    // buttons. Setting a caption takes its mnemonic anew, behind the program page's.
    for (int index : {0, 1})
        PageControl1->setTabText(index, PageControl1->tabText(index));
    CreateMenu();
    ConnectProgramPage();
    CreateRecorderPages();
    PageControl1->setCurrentIndex(current);
    if (Scale) Scale->ScaleOwnFonts();
    // Built after the window's default width was taken, a page may yet ask for more.
    if (defaultWidth_ == 0) return;
    const int width = DefaultWidth();
    if (width > defaultWidth_) {
        if (this->width() == defaultWidth_) resize(width, height());
        defaultWidth_ = width;
    }
}

void TForm1::FillLaterPage(int index, QWidget* page) {
    QWidget* standIn = PageControl1->widget(index);
    PageControl1->removeTab(index);
    PageControl1->insertTab(index, page, kLaterPageCaptions[index - kFirstLaterPage]);
    delete standIn;
}

void TForm1::CreateMeters() {
    struct Meter {
        app::MeterPanel* panel;
        TAnal** field;
        const char* name;
        const char* caption;
        QString accessibleName;
    };
    app::MeterRow* row = TabSheet2->Meters;
    app::AnalogOutPanel* out = TabSheet2->PanelAOUT;
    const Meter meters[] = {
        {row->Panel1, &row->Anal1, "Anal1", "A-Eingang", row->LabelE1->text()},
        {row->Panel2, &row->Anal2, "Anal2", "B-Eingang", row->LabelE2->text()},
        {out->Panel3, &out->Anal3, "Anal3", "A-Ausgang", out->Label5->text()},
    };
    for (const Meter& m : meters) {
        auto* meter = new TAnal(this);
        meter->setObjectName(m.name);
        meter->setGeometry(4, 4, 182, 119);
        meter->OnClick = [this](TAnal*) { TabSheet2->AnalClick(); };
        meter->SetCaption(m.caption);
        meter->setFont(font());
        meter->setCursor(Qt::PointingHandCursor);
        // The range switch answers Space as well as a click; the tip tells both, and where the
        // analog output is, which nothing else on the page shows.
        meter->setFocusPolicy(Qt::StrongFocus);
        // A screen reader says the caption with the reading, and the label's text as what the
        // meter is.
        meter->setAccessibleName(m.caption);
        meter->setAccessibleDescription(m.accessibleName);
        meter->setToolTip(kMeterHint);
        m.panel->SetMeter(meter);
        *m.field = meter;
    }
    TabSheet2->FollowLayoutInTabOrder();
}

// Each page sets up its diagram, list and timer itself, as the recorder relies on them; its
// buffer lives in its recorder.
void TForm1::CreateRecorderPages() {
    const recorders::RecorderServices services{
        [this](const QString& text) { StatusBar1->showMessage(text); },
        [this] { TabSheet2->NoHardClick(); }};
    TabSheet3 = new recorders::TimeRecorderPage(services, PageControl1);
    TabSheet4 = new recorders::XyRecorderPage(services, PageControl1);
    TabSheet5 = new recorders::BitRecorderPage(services, PageControl1);
    FillLaterPage(2, TabSheet3);
    FillLaterPage(3, TabSheet4);
    FillLaterPage(4, TabSheet5);

    ytDiagram = TabSheet3->ytDiagram;
    xyDiagram = TabSheet4->xyDiagram;
    ddDiagram = TabSheet5->ddDiagram;
    YTtimer = TabSheet3->YTtimer;
    xytimer = TabSheet4->xytimer;
    DDTimer = TabSheet5->DDTimer;
    ButtonXY = TabSheet4->ButtonXY;
    TabSheet2->TabSheet3 = TabSheet3;
    TabSheet2->TabSheet4 = TabSheet4;
    // The XY ink bar runs as a marquee whenever the recorder is idle.
    for (QProgressBar* bar : findChildren<QProgressBar*>())
        new app::BusyBarPace(bar, kBusyBarInterval);
}

void TForm1::FormDestroy() {
    device::HardwareShutdown();
}

int TForm1::DefaultWidth() const {
    // All six page captions stay readable: the tab bar decides when it needs more room.
    const int tabs = PageControl1->tabBar()->sizeHint().width() + 8;
    return std::max({kInitialWidth + 4, tabs, NaturalMinimumSize().width()});
}

QSize TForm1::NaturalMinimumSize() const {
    const auto* scroller = static_cast<const QScrollArea*>(centralWidget());
    return minimumSizeHint() - scroller->minimumSizeHint() + PageControl1->minimumSizeHint();
}

void TForm1::PageControl1Change() {
    CompletePages();
    const int page = PageControl1->currentIndex();
    app::SetTimerEnabled(Timer2, page == 1 && !TabSheet2->Connection->CheckBoxAUTO->isChecked());
    TabSheet4->SetTabShown(page == 3);
    TabSheet2->Digital->ToggleBoxSet();
    const bool menuWanted = CheckBoxMenu && CheckBoxMenu->isChecked();
    MenuItem2->menuAction()->setVisible(PageControl1->currentWidget() == TabSheet6 && menuWanted);
}

void TForm1::Button3Click() {
    const std::string port = TabSheet2->Connection->SelectedPort();
    app::WindowUploadUi upload(
        TabSheet1, StatusBar1, [this] { TabSheet2->Button1Click(); },
        [this] { PageControl1->setCurrentWidget(TabSheet2); });
    device::UploadFirmware(port, upload);
}

void TForm1::MenuItemXClick() {
    QWidget* panel = TabSheet2->PanelAOUT;
    panel->setVisible(panel->isHidden());
    // Every layout from the page up to the window must forget (or learn) the panel now, not
    // at the next event, so that the window's minimum width allows the size asked for below;
    // each layout that runs asks its parent's to run, one level per round.
    for (int level = 0; level < 6; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!panel->isHidden()) {
        const int extension = panel->sizeHint().width() + TabSheet2->layout()->spacing();
        resize(std::max(defaultWidth_ + extension, NaturalMinimumSize().width()), height());
    } else {
        resize(defaultWidth_, height());
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (CatchFileDrop(watched, event)) return true;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Shift && key->nativeVirtualKey() == kRightShiftKeySym &&
            !key->isAutoRepeat())
            ui::SetRightShiftDown(event->type() == QEvent::KeyPress);
    }
    return QMainWindow::eventFilter(watched, event);
}

// A main window has no default button of its own: as in a dialog, Return or Enter that no control
// used presses "Seriell verbinden" while it can be seen and pressed.
void TForm1::keyPressEvent(QKeyEvent* event) {
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QPushButton* connectButton = TabSheet2->Connection->Button1;
    if (enter && plain && connectButton->isVisible() && connectButton->isEnabled()) {
        connectButton->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Unsaved changes of the program are the one loss undo cannot mend.
void TForm1::closeEvent(QCloseEvent* event) {
    if (TabSheet6 && !TabSheet6->MayClose()) return event->ignore();
    QMainWindow::closeEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
    // A release that happens in another window never reaches us.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        ui::SetRightShiftDown(false);
    QMainWindow::changeEvent(event);
}
