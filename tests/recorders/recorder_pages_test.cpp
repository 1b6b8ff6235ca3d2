// The recorder tabs as the window shows them: buttons and captions, the directory choice,
// the export to the clipboard and to files, the image, right Shift, the redraw in OnPainted.
#include "recorder_fixture.h"
#include "temp_dir.h"

#include "controls/diagramm.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/time_channels.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"
#include "ui/dialogs.h"
#include "ui/key_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <deque>

namespace recorders_test {
namespace {

using namespace recorders;

// Stands in for the application's dialogs. Directory() hands out the queued answers front to back,
// and the file and confirm dialogs report a cancel or a no. Message texts are collected instead of
// shown, so a test can check them and no modal window blocks it.
class DirectoryDialogs : public ui::Dialogs {
public:
    // The constructor installs the object as the current dialogs and the destructor takes it out
    // again, so the pointer does not outlive the object. A test needs no further setup than the
    // member in the fixture.
    DirectoryDialogs() { ui::SetDialogs(this); }
    ~DirectoryDialogs() override { ui::SetDialogs(nullptr); }

    // One entry per expected directory dialog. An entry of std::nullopt is a cancel, and an empty
    // queue answers the same way, so an unexpected dialog leaves the directory as it was.
    std::deque<std::optional<QString>> directories;
    QStringList shown;
    QStringList warned;

    std::optional<QString> SavePath(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> OpenPath(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> Directory(const QString&, const QString&) override {
        if (directories.empty()) return std::nullopt;
        auto answer = directories.front();
        directories.pop_front();
        return answer;
    }
    bool Confirm(const QString&, const QString&) override { return false; }
    void Information(const QString&, const QString& text) override { shown << text; }
    void Warning(const QString&, const QString& text) override { warned << text; }
};

// Adds to the recorder fixture what the pages need around them: a status sink, scripted dialogs
// and a simulated Ctrl key. The pages are locals of the test bodies, so they are gone before these
// members, which their callbacks refer to through `this`.
class RecorderPagesTest : public RecorderFixture {
protected:
    QStringList statuses;
    int noHardClicks = 0;
    RecorderServices services{[this](const QString& text) { statuses << text; },
                              [this] { ++noHardClicks; }};
    DirectoryDialogs dialogs;
    // Read through the key source at each query, so a test can press or release Ctrl between two
    // clicks just by assigning it.
    bool ctrl = false;

    // The base runs first because it resets the device and the measurement settings. Key state and
    // default locale are process-wide, so they are set here and put back in TearDown. The C locale
    // keeps label texts independent of the machine's language.
    void SetUp() override {
        RecorderFixture::SetUp();
        ui::SetCtrlKeySource([this] { return ctrl; });
        ui::SetRightShiftDown(false);
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override {
        // The installed source captures this fixture, so it has to be replaced before the object
        // is destroyed.
        ui::SetCtrlKeySource({});
        ui::SetRightShiftDown(false);
        QLocale::setDefault(QLocale::c());
        RecorderFixture::TearDown();
    }

    // Gives the diagram a fixed size and draws it directly, without an event loop. Images taken
    // later in the test then have the same dimensions and can be compared pixel by pixel.
    static void Paint(TDiagramm* diagram) {
        diagram->resize(400, 300);
        diagram->Repaint();
    }
    // Moves the virtual clock first and then calls the page's timer handler, so the handler sees
    // the new time. The QTimer itself runs on real time and is not waited for. With 0 ms, several
    // pages can tick at the same moment.
    void Tick(const std::function<void()>& tick, int ms) {
        now += static_cast<std::uint32_t>(ms);
        tick();
    }
};

TEST_F(RecorderPagesTest, StartAndStopLiveInTheCaption) {
    TimeRecorderPage page(services);
    EXPECT_EQ(page.Timeyt->count(), 23);
    EXPECT_EQ(page.Timeyt->currentText(), " 10 Sekunden");
    EXPECT_EQ(page.ytchannel->itemText(6), "(A*B)-Eingang");
    EXPECT_EQ(page.YTtimer->timerType(), Qt::PreciseTimer);

    page.ButtonYT->click();
    EXPECT_EQ(page.ButtonYT->text(), "&Stop");
    EXPECT_TRUE(page.YTtimer->isActive());
    // The preset 10 seconds are recorded with 500 points: 10000 / 500 = 20 ms.
    EXPECT_EQ(page.YTtimer->interval(), 20);
    EXPECT_EQ(statuses, QStringList{" TY-Schreiber gestartet"});
    // The click takes a sample itself, before the first timer tick.
    EXPECT_EQ(page.Recorder().Count(), 1);

    page.ButtonYT->click();
    EXPECT_EQ(page.ButtonYT->text(), "&Start");
    EXPECT_FALSE(page.YTtimer->isActive());
    EXPECT_EQ(statuses.back(), " TY-Schreiber beendet");
}

// With Ctrl the start buttons only choose the directory; a cancel shows the previous one.
TEST_F(RecorderPagesTest, CtrlClickChoosesTheDirectoryWithoutStartingOrStopping) {
    TimeRecorderPage time(services);
    XyRecorderPage xy(services);
    BitRecorderPage bits(services);
    for (QPushButton* button : {time.ButtonYT, xy.ButtonXY, bits.ButtonDD}) {
        SCOPED_TRACE(button->objectName().toStdString());
        dialogs.shown.clear();
        // Forgets the directory chosen on the previous page, so the check below depends on this
        // page's button alone.
        recorders::ResetMeasurementSettings();
        ctrl = true;
        // The first Ctrl click gets the path, the second one a cancel.
        dialogs.directories = {QString("/tmp/messungen"), std::nullopt};
        button->click();
        EXPECT_EQ(button->text(), "&Start");
        // The dialog's answer has no trailing slash; the stored directory does.
        EXPECT_EQ(MeasurementDirectory(), "/tmp/messungen/");

        ctrl = false;
        button->click();
        ASSERT_EQ(button->text(), "&Stop");
        ctrl = true;
        button->click(); // cancelled
        EXPECT_EQ(button->text(), "&Stop");
        // Two messages: the first confirms the choice, the second comes from the cancel and shows
        // the directory still in force.
        EXPECT_EQ(dialogs.shown, (QStringList{"/tmp/messungen/", "/tmp/messungen/"}));
        ctrl = false;
        button->click();
        EXPECT_EQ(button->text(), "&Start");
    }
    EXPECT_TRUE(statuses.contains(" Bit-Schreiber gestartet"));
}

// The completing tick runs the recorder's own toggle, not the button's: a Ctrl held at that
// moment neither opens the directory dialog nor leaves a stopped timer under "&Stop".
TEST_F(RecorderPagesTest, CtrlHeldAtTheCompletingTickStillEndsTheRecording) {
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous" : "single");
        // The statuses would otherwise carry over from the single pass and spoil the count of
        // starts in the continuous one.
        statuses.clear();
        TimeRecorderPage page(services);
        page.Timeyt->setCurrentIndex(0); // "   1 Sekunde": 50 points at 20 ms
        page.ytdauer->setChecked(continuous);
        page.ButtonYT->click();
        // Pressed after the start, since a Ctrl click on the button would open the directory
        // dialog instead of recording.
        ctrl = true;
        // 49 ticks and the sample of the start make 50 samples, the last at 980 ms. The recording
        // is still open, so the next tick, at 1000 ms, is the completing one.
        for (int tick = 1; tick < 50; ++tick)
            Tick([&] { page.YTtimerTimer(); }, 20);
        ASSERT_EQ(page.Recorder().Count(), 50);
        Tick([&] { page.YTtimerTimer(); }, 20);
        ctrl = false;

        EXPECT_TRUE(dialogs.shown.isEmpty());
        EXPECT_EQ(MeasurementDirectory(), "");
        if (continuous) {
            EXPECT_EQ(page.ButtonYT->text(), "&Stop");
            EXPECT_TRUE(page.YTtimer->isActive());
            // The completing tick has already started the next recording, which holds just its
            // first sample. That is also why the start status appears twice.
            EXPECT_EQ(page.Recorder().Count(), 1);
            EXPECT_EQ(statuses.count(" TY-Schreiber gestartet"), 2);
        } else {
            EXPECT_EQ(page.ButtonYT->text(), "&Start");
            EXPECT_FALSE(page.YTtimer->isActive());
            EXPECT_EQ(statuses.back(), " TY-Schreiber beendet");
        }
    }
}

// Channel B fills one value column and leaves the third empty, hence the tab before each line end.
// 52 counts at 51 per volt are 1.0196 V, written as 1,02. The start and two ticks give three rows.
TEST_F(RecorderPagesTest, CopyAsTextFillsTheGridAndTheClipboard) {
    TimeRecorderPage page(services);
    page.ytchannel->setCurrentIndex(kChannelB);
    bus->a = 129;
    bus->b = 52;
    page.ButtonYT->click();
    Tick([&] { page.YTtimerTimer(); }, 20);
    Tick([&] { page.YTtimerTimer(); }, 20);

    page.BitBtnYT->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "0,00\t1,02\t\n0,02\t1,02\t\n0,04\t1,02\t\n");
    EXPECT_EQ(statuses.back(), " Messdaten in der Zwischenablage");
    EXPECT_EQ(page.ytgrid->rowCount(), 3);
    EXPECT_EQ(page.ytgrid->columnCount(), 3);
    EXPECT_EQ(page.ytgrid->item(2, 0)->text(), "0,04");
    EXPECT_TRUE(page.ytgrid->isHidden());

    // Emptied so that the text checked next must come from the menu action and not from the button
    // before it.
    QApplication::clipboard()->clear();
    page.ytAStext->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().count('\n'), 3);
    EXPECT_EQ(page.ytmenu->actions().size(), 2);
    EXPECT_EQ(page.ytASbitmap->text(), "Kopieren als Bild");
}

// With Ctrl the copy button takes the picture path: the clipboard gets the diagram's image, no
// rows go into the grid, and the running recording is left alone.
TEST_F(RecorderPagesTest, CtrlOnTheCopyButtonCopiesTheImageAndLeavesTheGrid) {
    BitRecorderPage page(services);
    Paint(page.ddDiagram);
    bus->inputs = 0x0F;
    page.ButtonDD->click();
    bus->inputs = 0xF0;
    Tick([&] { page.DDTimerTimer(); }, 20);

    ctrl = true;
    page.BitBtnDD->click();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_FALSE(copied.isNull());
    // Both sides are converted to one pixel format first, because QImages of different formats
    // compare unequal even when they look the same.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              page.ddDiagram->Image().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(page.ddgrid->rowCount(), 0);
    EXPECT_EQ(page.ButtonDD->text(), "&Stop");
}

// Each text export with right Shift down toggles the view: the first shows the grid in place of
// the diagram, the second swaps them back. The checks use isHidden because the page is not shown,
// and isVisible would be false for both widgets in either state.
TEST_F(RecorderPagesTest, RightShiftSwapsGridAndDiagram) {
    BitRecorderPage page(services);
    page.ButtonDD->click();
    ui::SetRightShiftDown(true);
    page.KopierenalsText2Click(ExportSender::Clipboard);
    EXPECT_FALSE(page.ddgrid->isHidden());
    EXPECT_TRUE(page.ddDiagram->isHidden());
    page.KopierenalsText2Click(ExportSender::Clipboard);
    EXPECT_TRUE(page.ddgrid->isHidden());
    EXPECT_FALSE(page.ddDiagram->isHidden());
}

// The ticks draw segment by segment, the repaint draws the stored samples in one go, and both have
// to give the same pixels. 200 ticks of 20 ms are 4 s, so the 10 s recording is still running when
// the images are compared.
TEST_F(RecorderPagesTest, ARepaintRedrawsWhatTheTicksDrew) {
    TimeRecorderPage page(services);
    Paint(page.ytDiagram);
    page.ButtonYT->click();
    for (int i = 0; i < 200; ++i) {
        bus->a = (i * 7) % 256;
        Tick([&] { page.YTtimerTimer(); }, 20);
    }
    const QImage drawn = page.ytDiagram->Image();
    page.ytDiagram->Repaint();
    EXPECT_EQ(page.ytDiagram->Image(), drawn);

    // The stored samples again as the product of both channels.
    page.ytchannel->setCurrentIndex(kChannelProduct);
    EXPECT_EQ(page.ytDiagram->CaptionY(), "V²");
    // The product of two channels of up to 5 V each reaches 25 V².
    EXPECT_DOUBLE_EQ(page.ytDiagram->Ymax(), 25);
    page.ytDiagram->Repaint();
    EXPECT_NE(page.ytDiagram->Image(), drawn);
}

// The marker is drawn in XOR, so drawing it again at the same place removes it. A repaint already
// wipes it from the image; if the next tick still tried to erase the old position, it would put
// that marker back.
TEST_F(RecorderPagesTest, AfterARepaintTheMarkerIsNotErasedAgain) {
    XyRecorderPage page(services);
    Paint(page.xyDiagram);
    const QImage clean = page.xyDiagram->Image();
    bus->a = 51;
    bus->b = 102;
    // The live marker needs no running recording: the handler is called here without a click on
    // the start button.
    page.xytimerTimer();
    EXPECT_NE(page.xyDiagram->Image(), clean);
    page.xyDiagram->Repaint();
    ASSERT_EQ(page.xyDiagram->Image(), clean);

    bus->a = 153;
    page.xytimerTimer();
    // Only the new marker is on the image: drawing it once more in XOR gives the clean chart.
    page.xyDiagram->SetPenMode(TDiagramm::pmXor);
    // 153 / 51 = 3 V on X and the unchanged 102 / 51 = 2 V on Y.
    page.xyDiagram->DrawMarker(3, 2);
    page.xyDiagram->SetPenMode(TDiagramm::pmCopy);
    EXPECT_EQ(page.xyDiagram->Image(), clean);
}

// Labels follow the default locale while the exported text keeps the decimal comma. 129 / 51 =
// 2.529 shows as "2,53" in German and "2.53" in English, but the clipboard reads "2,53" in both.
TEST_F(RecorderPagesTest, InkBarAndLiveValues) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    XyRecorderPage page(services);
    EXPECT_EQ(page.xybar->maximum(), 0); // a marquee while nothing is recorded
    bus->a = 129;
    bus->b = 51;
    page.ButtonXY->click();
    EXPECT_EQ(page.xybar->maximum(), 8192);
    // The bar stands for the points still free, so it is full right after the start, in agreement
    // with the status line.
    EXPECT_EQ(page.xybar->value(), 8192);
    EXPECT_EQ(page.LabelX->text(), "2,53");
    EXPECT_EQ(statuses.back(), " Verbleibende XY-Messpunkte: 8192");
    page.ButtonXY->click();
    EXPECT_EQ(page.xybar->maximum(), 0);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TimeRecorderPage time(services);
    time.ButtonYT->click();
    EXPECT_EQ(time.LabelYTA->text(), "A: 2.53");
    time.BitBtnYT->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "0,00\t2,53\t\n");
}

// The voltage switch's ranges as the diagrams show them; the time diagram is repainted at
// once, not only queued.
TEST_F(RecorderPagesTest, VoltageModeSetsTheRangesOfTheTimeAndXyDiagrams) {
    struct Expected {
        bool threeVolt;
        double ytYmax, ytYdiv, xyXmax, xyYmax, xyXdiv, xyYdiv;
    };
    // The 3.3 V row comes first because the diagrams start out in the 5 V ranges. Each pass then
    // really changes something, which the comparison with the previous image relies on.
    const Expected modes[] = {{true, 3.5, 0.5, 3.5, 3.5, 0.5, 0.5}, {false, 5, 0, 5, 5, 0.5, 0}};
    TimeRecorderPage time(services);
    XyRecorderPage xy(services);
    Paint(time.ytDiagram);
    QImage previous = time.ytDiagram->Image();
    for (const Expected& mode : modes) {
        SCOPED_TRACE(mode.threeVolt ? "3.3 V" : "5 V");
        const VoltageModeRanges ranges = RangesForVoltageMode(mode.threeVolt);
        SetCountsPerVolt(ranges.countsPerVolt);
        xy.ApplyVoltageMode(ranges);
        time.ApplyVoltageMode(ranges);
        EXPECT_DOUBLE_EQ(time.ytDiagram->Ymax(), mode.ytYmax);
        EXPECT_DOUBLE_EQ(time.ytDiagram->Ydiv(), mode.ytYdiv);
        EXPECT_DOUBLE_EQ(xy.xyDiagram->Xmax(), mode.xyXmax);
        EXPECT_DOUBLE_EQ(xy.xyDiagram->Ymax(), mode.xyYmax);
        EXPECT_DOUBLE_EQ(xy.xyDiagram->Xdiv(), mode.xyXdiv);
        EXPECT_DOUBLE_EQ(xy.xyDiagram->Ydiv(), mode.xyYdiv);

        // Taken before the explicit Repaint: it can differ from the previous image only if
        // ApplyVoltageMode has drawn already. The Repaint afterwards must change nothing more.
        const QImage shown = time.ytDiagram->Image();
        EXPECT_NE(shown, previous);
        time.ytDiagram->Repaint();
        EXPECT_EQ(time.ytDiagram->Image(), shown);
        previous = shown;
    }
}

// At 1200 ms per tick the page saves by itself. When the directory does not exist, the failed save
// is reported in the status line, but the timer goes on and the new sample stays in memory.
TEST_F(RecorderPagesTest, SlowRecordingsSaveFromTheTimerAndSurviveAFileError) {
    TempDir temp;
    SetMeasurementDirectory(temp.path().string() + "/");
    TimeRecorderPage page(services);
    page.Timeyt->setCurrentIndex(12); // " 30 Minuten": 1200 ms
    EXPECT_DOUBLE_EQ(page.ytDiagram->Xmax(), 1800);
    page.ButtonYT->click();
    Tick([&] { page.YTtimerTimer(); }, 1200);
    // Two rows of the form "0,00", tab, "0,00", tab, line end, 11 bytes each: the sample of the
    // start and that of the tick.
    EXPECT_EQ(TempDir::Read(temp.path() / "TY.txt").size(), 2 * 11u);

    SetMeasurementDirectory(temp.path().string() + "/missing/");
    Tick([&] { page.YTtimerTimer(); }, 1200);
    EXPECT_EQ(statuses.back(), " Datei-Fehler!");
    EXPECT_EQ(page.ButtonYT->text(), "&Stop");
    EXPECT_TRUE(page.YTtimer->isActive());
    // The start and both ticks, including the one whose save failed.
    EXPECT_EQ(page.Recorder().Count(), 3);
}

// Ctrl held in another program while a save falls due: the file is written as always and the
// user's clipboard keeps what it holds.
TEST_F(RecorderPagesTest, AnAutomaticSaveIgnoresCtrl) {
    TempDir temp;
    SetMeasurementDirectory(temp.path().string() + "/");
    TimeRecorderPage time(services);
    XyRecorderPage xy(services);
    BitRecorderPage bits(services);
    time.Timeyt->setCurrentIndex(12); // 1200 ms
    bits.ddtime->setCurrentIndex(12);
    time.ButtonYT->click();
    bits.ButtonDD->click();
    xy.ButtonXY->click(); // "Mittel": 1000 ms
    QApplication::clipboard()->setText("Tabelle");
    // Set after the three start clicks, which would otherwise have opened the directory dialog.
    ctrl = true;
    bus->a = 77;
    bus->inputs = 77;
    Tick([&] { time.YTtimerTimer(); }, 1200);
    // 0 ms keeps the clock where the time page's tick left it, so both files show 1,20 s in their
    // second row.
    Tick([&] { bits.DDTimerTimer(); }, 0);
    Tick([&] { xy.xytimerTimer(); }, 0);
    ctrl = false;

    EXPECT_EQ(QApplication::clipboard()->text(), "Tabelle");
    // 77 / 51 = 1.5098 V gives 1,51. The first row is zero because the readings were set after the
    // start.
    EXPECT_EQ(TempDir::Read(temp.path() / "TY.txt"), "0,00\t0,00\t\n1,20\t1,51\t\n");
    // The bit recorder writes the input byte as it is, without scaling it to volts.
    EXPECT_EQ(TempDir::Read(temp.path() / "DD.txt"), "0,00\t0\n1,20\t77\n");
    EXPECT_EQ(TempDir::Read(temp.path() / "XY.txt"), "0,00\t0,00\n1,51\t0,00\n");
}

} // namespace
} // namespace recorders_test
