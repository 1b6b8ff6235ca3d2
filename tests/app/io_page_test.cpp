// The I/O page against the simulation and the fake I2C bus: lamps, toggles, slider, the
// options and the freeze of "Messungen Stop".
#include "window_fixture.h"

#include "app/shape_widget.h"
#include "app/system_colors.h"
#include "app/toggle_box.h"
#include "controls/anal.h"
#include "controls/diagramm.h"
#include "device/lab.h"
#include "editor/program_page.h"
#include "lang/run_control.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPaintEvent>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <thread>

namespace {

// ExpectLamps takes yellow for a set input bit and grey for a clear one; the lab picker tests
// further down compare lamps with the same two colours.
const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);

// Lamp n shows bit n. For 129 (0x81) lamps 0 and 7 have to be yellow and the six between them
// grey. The shift binds tighter than the &, so the bit is taken from the shifted value.
void ExpectLamps(const app::IoPage* io, int inputs) {
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(io->Digital->lamps[bit]->BrushColor(), (inputs >> bit & 1) ? kYellow : kGrey)
            << "bit " << bit << " of " << inputs;
}

// Channel A runs a cosine of 10 s around 127 with amplitude 127; without an I2C input port
// the inputs are channel A too.
TEST_F(WindowTest, LampsAndLabelInFollowTheSimulatedChannelA) {
    // The clock counts milliseconds, so the 10 s of the cosine are 10000 here.
    struct Case {
        std::uint32_t clock;
        bool tenTimes;
        int inputs;
        const char* hint;
    };
    // At 0 the cosine is 1, giving 127 + 127 = 254; a quarter period later it is 0, giving 127; at
    // half a period it is -1, giving 0; at 10000 it is back at 254. Ten times faster, the period
    // is 1000, so 500 is the half and 250 the quarter.
    const Case cases[] = {
        {0, false, 254, "0xFE"},     {2500, false, 127, "0x7F"}, {5000, false, 0, "0x00"},
        {10000, false, 254, "0xFE"}, {500, true, 0, "0x00"},     {250, true, 127, "0x7F"},
    };
    for (const Case& c : cases) {
        // Factor and clock are set before the tick, because the values are read while it runs. The
        // tick is called directly, so the result does not hang on real time.
        io->Connection->CheckBoxX10->setChecked(c.tenTimes);
        now = c.clock;
        io->Timer2Timer();
        EXPECT_EQ(io->Digital->LabelIN->text(), QString::number(c.inputs)) << c.clock;
        EXPECT_EQ(io->Digital->LabelIN->toolTip(), c.hint) << c.clock;
        ExpectLamps(io, c.inputs);
    }
}

// Formats with the default locale and two decimals, as the captions are expected to: 2.49 reads
// "2,49" under a German locale. A literal string would tie the tests to one locale.
QString Volts(double volts) {
    return QLocale().toString(volts, 'f', 2);
}

TEST_F(WindowTest, MetersShowBothChannelsWithTheirVoltages) {
    // A quarter of the period, so channel A stands at 127. In the 5 V range 255 counts are 5 V, or
    // 51 counts per volt, and 127 / 51 = 2.49.
    now = 2500;
    // Channel B is computed for the same clock and factor 1.0 as the tick uses. Changing the clock
    // between this line and the tick would make the two differ.
    const int b = device::SimulatedAnalog(2, now, 1.0);
    io->Timer2Timer();
    EXPECT_EQ(io->Meters->Anal1->Value(), 127);
    EXPECT_EQ(io->Meters->Anal1->Caption(), Volts(2.49));
    EXPECT_EQ(io->Meters->Anal2->Value(), b);
    EXPECT_EQ(io->Meters->Anal2->Caption(), Volts(b / 51.0));
}

// Both meters share one range, held by CheckBox2. The first click goes to Anal1 and the second to
// Anal2, so the way back also shows that either meter switches it for both.
TEST_F(WindowTest, MeterClickSwitchesMetersAndDiagramsToThreeVoltsAndBack) {
    form->show();
    QTest::mouseClick(io->Meters->Anal1, Qt::LeftButton);
    EXPECT_TRUE(io->Connection->CheckBox2->isChecked());
    for (const TAnal* meter : {io->Meters->Anal1, io->Meters->Anal2}) {
        // The labels change with the range but Max stays at 255, since a meter's value is in
        // counts. The same count just stands for fewer volts.
        EXPECT_EQ(meter->Scale(), "0;;;1;;;2;;;3;3.3");
        EXPECT_EQ(meter->Max(), 255);
    }
    // 3.5 is the next multiple of 0.5 above 3.3, so a full reading still lies inside the diagrams.
    EXPECT_EQ(form->ytDiagram->Ymax(), 3.5);
    EXPECT_EQ(form->ytDiagram->Ydiv(), 0.5);
    EXPECT_EQ(form->xyDiagram->Xmax(), 3.5);
    EXPECT_EQ(form->xyDiagram->Ymax(), 3.5);
    EXPECT_EQ(form->xyDiagram->Ydiv(), 0.5);
    EXPECT_EQ(form->xyDiagram->Xdiv(), 0.5);
    // 255 / 3.3 has no exact binary value, hence the tolerance. The 51.0 of the 5 V range further
    // down is exact and compared with EXPECT_EQ.
    EXPECT_NEAR(recorders::CountsPerVolt(), 77.272727273, 1e-9);
    now = 0;
    io->Timer2Timer();
    EXPECT_EQ(io->Meters->Anal1->Caption(), Volts(3.29)); // 254 x 3.3 / 255
    // 102 is 0.4 of 255, and 0.4 x 3.3 = 1.32: the output meter converts in the range chosen on
    // the input meters.
    io->PanelAOUT->TrackBarDAC->setValue(102);
    EXPECT_EQ(io->PanelAOUT->Anal3->Caption(), Volts(1.32));

    QTest::mouseClick(io->Meters->Anal2, Qt::LeftButton);
    EXPECT_FALSE(io->Connection->CheckBox2->isChecked());
    EXPECT_EQ(io->Meters->Anal1->Scale(), "0;1;2;3;4;5");
    EXPECT_EQ(io->Meters->Anal2->Scale(), "0;1;2;3;4;5");
    EXPECT_EQ(form->ytDiagram->Ymax(), 5.0);
    // The way back is not the same for both diagrams: the Y division of ytDiagram returns to 0.0,
    // while the X division of xyDiagram stays at 0.5.
    EXPECT_EQ(form->ytDiagram->Ydiv(), 0.0);
    EXPECT_EQ(form->xyDiagram->Xmax(), 5.0);
    EXPECT_EQ(form->xyDiagram->Xdiv(), 0.5);
    EXPECT_EQ(recorders::CountsPerVolt(), 51.0);
    // 51 counts are exactly 1 V again, which shows that the output meter left the 3.3 V range too.
    io->PanelAOUT->TrackBarDAC->setValue(51);
    EXPECT_EQ(io->PanelAOUT->Anal3->Value(), 51);
    EXPECT_EQ(io->PanelAOUT->Anal3->Caption(), Volts(1.0));
}

TEST_F(WindowTest, LampsShowTheI2cInputPortWhenOneAnswers) {
    // Once a port answers at this address, the inputs come from its pins and no longer from
    // channel A. 0x81 is 129, with the outermost lamps lit.
    auto port = bus.Add<fake_i2c::Pcf8574>(0x25);
    port->SetPins(0x81);
    io->Timer2Timer();
    EXPECT_EQ(io->Digital->LabelIN->text(), "129");
    ExpectLamps(io, 0x81);
}

// The interpreter writes through the facade only; the page notices on its next tick.
TEST_F(WindowTest, OutputsSetByTheInterpreterReachTheTogglesWithinOneTick) {
    // 165 is 0xA5, binary 10100101: bits 0, 2, 5 and 7 are set. The mixed pattern would expose a
    // reversed or shifted bit order.
    Open(WriteProgram("aus.tvp", {"PROGRAMM", " Ausgänge = 165", "ENDE."}));
    form->TabSheet6->TabSheetRUN->ButtonRUN->click();
    EXPECT_TRUE(form->TimerRun->isActive());
    // The run timer's handler is stepped by hand until the value arrives. The limit of four steps
    // ends the loop even if it never does; the ASSERT after it then reports that.
    for (int step = 0; step < 4 && device::LastOutputs() != 0xA5; ++step)
        form->Run().TimerRunTimer();
    ASSERT_EQ(device::LastOutputs(), 0xA5);
    // Bit 0 is already set in the device while its toggle is still up. This pins down that the
    // change reaches the page by the tick below and not during the program step.
    EXPECT_FALSE(io->Digital->toggles[0]->isChecked());
    io->Timer2Timer();
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(io->Digital->toggles[bit]->isChecked(), (0xA5 >> bit & 1) == 1) << bit;
    EXPECT_EQ(io->Digital->LabelOUT->text(), "165");
    // Reads the other way round, from the toggles to a byte: 1 + 4 + 32 + 128 = 165.
    EXPECT_EQ(io->Digital->ToggleBoxGet(), 0xA5);
}

TEST_F(WindowTest, ToggleThreeAloneWritesEight) {
    // With an output port on the bus, one click has to arrive in three places: the stored outputs,
    // the label and the latch of the chip. Toggle 3 stands for 1 << 3 = 8.
    auto outputs = bus.Add<fake_i2c::Pcf8574>(0x26);
    form->show();
    QTest::mouseClick(io->Digital->toggles[3], Qt::LeftButton);
    EXPECT_EQ(device::LastOutputs(), 8);
    EXPECT_EQ(io->Digital->LabelOUT->text(), "8");
    EXPECT_EQ(outputs->Latch(), 8);
    // While down, a toggle carries its own caption colour in the palette. The last line of the
    // test checks that releasing it gives that colour up, so it cannot stick.
    const QColor down = io->Digital->toggles[3]->DownCaptionColor();
    EXPECT_EQ(io->Digital->toggles[3]->palette().color(QPalette::ButtonText), down);
    QTest::mouseClick(io->Digital->toggles[3], Qt::LeftButton);
    EXPECT_EQ(device::LastOutputs(), 0);
    EXPECT_EQ(io->Digital->LabelOUT->text(), "0");
    EXPECT_NE(io->Digital->toggles[3]->palette().color(QPalette::ButtonText), down);
}

// The digit of a pressed toggle, as drawn: its strongest pixel against the face around it.
TEST_F(WindowTest, PressedToggleCaptionReadsAgainstItsFace) {
    form->show();
    app::ToggleBox* toggle = io->Digital->toggles[5];
    // The pixel offsets below count on this size. At one device pixel per unit the centre is (19,
    // 14), the search covers x 13 to 25 and y 7 to 21, and the face is sampled at x 5.
    toggle->setFixedSize(40, 30);
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(toggle->isChecked());
    const QImage shot = toggle->grab().toImage();
    const QPoint centre = shot.rect().center();
    // Fourteen pixels left of the centre is well outside the six searched on either side, so this
    // pixel shows the face and not the digit.
    const QColor face = shot.pixelColor(centre.x() - 14, centre.y());
    // 1.0 is the contrast of a colour with itself, the lowest there is. Smoothed edges of the
    // digit lie between the two colours, so the maximum is what tells how well the strokes stand
    // out.
    double strongest = 1.0;
    for (int y = centre.y() - 7; y <= centre.y() + 7; ++y)
        for (int x = centre.x() - 6; x <= centre.x() + 6; ++x)
            strongest = std::max(strongest, app::ContrastRatio(shot.pixelColor(x, y), face));
    EXPECT_GE(strongest, 4.5) << "face " << face.name().toStdString();
    // The hue stays the theme's highlight; only its lightness moves.
    EXPECT_EQ(toggle->DownCaptionColor().hslHue(), app::GradientActiveCaption().hslHue());
}

TEST_F(WindowTest, WheelMovesTheSliderByOnePerNotchWithinItsRange) {
    struct Case {
        int start;
        int delta;
        int expected;
    };
    // Qt reports 120 per notch of a common wheel. So 240 takes 10 to 12 and -120 takes it to 9;
    // 254 + 2 stops at 255, 1 - 3 stops at 0, and 255 stays where it is.
    const Case cases[] = {
        {10, 240, 12}, {10, -120, 9}, {254, 240, 255}, {1, -360, 0}, {255, 120, 255}};
    form->show();
    for (const Case& c : cases) {
        // The start is set anew for each case, so no case depends on where the one before it left
        // the slider.
        io->PanelAOUT->TrackBarDAC->setValue(c.start);
        const QPoint centre = io->PanelAOUT->TrackBarDAC->rect().center();
        // The event is built by hand with an empty pixel delta, which leaves the angle delta as
        // the only movement to read.
        QWheelEvent wheel(centre, io->PanelAOUT->TrackBarDAC->mapToGlobal(centre), QPoint(),
                          QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(io->PanelAOUT->TrackBarDAC, &wheel);
        EXPECT_EQ(io->PanelAOUT->TrackBarDAC->value(), c.expected) << c.start << " " << c.delta;
        // The wheel must move the output along with the slider, clamped in the same way.
        EXPECT_EQ(device::LastAnalogOut(), c.expected);
    }
}

TEST_F(WindowTest, SliderDrivesTheI2cConverter) {
    // The slider's value goes to the converter as plain counts, unscaled: 200 in the slider is 200
    // at the chip.
    auto converter = bus.Add<fake_i2c::Pcf8591>(0x48);
    io->PanelAOUT->TrackBarDAC->setValue(200);
    EXPECT_EQ(converter->Output(), 200);
    EXPECT_EQ(device::LastAnalogOut(), 200);
}

TEST_F(WindowTest, MeasurementsStopFreezesThePageWithTheLastValuesInTheHints) {
    // Polling depends on the page in front. With the I/O page chosen first, the stopped timer
    // below can be put down to the option alone.
    form->PageControl1->setCurrentIndex(1);
    now = 0;
    io->Timer2Timer();
    // The outputs are written past the toggles, so ToggleBoxSet brings these in line by hand
    // before the page freezes.
    device::WriteOutputs(0x3C);
    io->Digital->ToggleBoxSet();
    io->Connection->CheckBoxAUTO->setChecked(true);
    EXPECT_FALSE(form->Timer2->isActive());

    now = 5000; // a poll would read 0 now
    // Three intervals, 150 ms at the usual 50, with the event loop running: a timer still alive
    // would tick in that time and overwrite the 254.
    QTest::qWait(3 * form->Timer2->interval());
    EXPECT_EQ(io->Digital->LabelIN->text(), "254");
    ExpectLamps(io, 254);

    // Another reader (a recorder, the interpreter) stores newer inputs; the hint shows them.
    now = 2500;
    // At 2500 channel A is 127, or 0x7F. This read stores the newer value without touching the
    // label.
    ASSERT_EQ(device::ReadInputs(), 127);
    // The hints are refreshed when the pointer enters a label, so the event is sent directly. The
    // text has to keep the frozen 254 while the hint beside it already says 0x7F.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(io->Digital->LabelIN, &enter);
    QCoreApplication::sendEvent(io->Digital->LabelOUT, &enter);
    EXPECT_EQ(io->Digital->LabelIN->text(), "254");
    EXPECT_EQ(io->Digital->LabelIN->toolTip(), "0x7F");
    EXPECT_EQ(io->Digital->LabelOUT->toolTip(), "0x3C");
}

// Setting an active timer's interval restarts it; a tick that keeps the interval must not, or
// every period grows by the tick's work.
TEST_F(WindowTest, PollingTickKeepsThePhaseOfItsTimer) {
    QTimer* timer = form->Timer2;
    // Starts a full period, and the loop then uses up half of it. It yields and does not process
    // events, so the timer's own tick cannot run in between and spoil the measurement.
    timer->start();
    while (timer->remainingTime() > timer->interval() / 2)
        std::this_thread::yield();
    // At most 25 of the 50 ms are left here. A tick that restarted the timer would lift the rest
    // to nearly 50 again, above this value.
    const int before = timer->remainingTime();
    io->Timer2Timer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 50);
    EXPECT_LE(timer->remainingTime(), before);
}

TEST_F(WindowTest, SimulationTimesTenSetsTheFactor) {
    io->Connection->CheckBoxX10->setChecked(true);
    EXPECT_EQ(device::SimulationFactor(), 10.0);
    // Unticking has to bring back exactly 1.0. Both factors are representable without rounding, so
    // they are compared exactly.
    io->Connection->CheckBoxX10->setChecked(false);
    EXPECT_EQ(device::SimulationFactor(), 1.0);
}

TEST_F(WindowTest, HintsOfLampsAndTogglesNameTheirPins) {
    // The first and the last lamp pin down the numbering: bit 0 is on pin 2 and bit 7 on pin 9,
    // two above the bit.
    EXPECT_EQ(io->Digital->lamps[0]->toolTip(), "0\nArduino Pin 2");
    EXPECT_EQ(io->Digital->lamps[7]->toolTip(), "7\nArduino Pin 9");
    EXPECT_EQ(io->Digital->toggles[0]->toolTip(), "Bit 0\nArduino Pin 10\nDigiSpark Pin 0");
    // Unlike toggle 0, this one has no DigiSpark line in its hint.
    EXPECT_EQ(io->Digital->toggles[7]->toolTip(), "Bit 7\nArduino Pin A5");
    for (int bit = 0; bit < 8; ++bit) {
        // Tag holds the mask of the bit and not its number: 8 for bit 3.
        EXPECT_EQ(io->Digital->lamps[bit]->Tag(), 1 << bit);
        EXPECT_EQ(io->Digital->toggles[bit]->Tag(), 1 << bit);
        // The ampersand makes the digit the key of the button, so Alt+3 reaches toggle 3.
        EXPECT_EQ(io->Digital->toggles[bit]->text(), QString("&%1").arg(bit));
    }
}

} // namespace

namespace {

// Everything on the page that Tab reaches, with the name a screen reader announces.
TEST_F(WindowTest, EveryKeyboardControlOfTheIoPageHasAnAccessibleName) {
    // The analog output panel is hidden at start-up. It is shown first, so that the walk sees the
    // page in the state where its meter and slider can be used.
    form->TabSheet2->PanelAOUT->setVisible(true);
    // Counted so that the test cannot pass merely because the filter below let nothing through.
    int reachable = 0;
    for (QWidget* w : form->TabSheet2->findChildren<QWidget*>()) {
        // A focus policy is a set of flags, and StrongFocus contains TabFocus, so the bit is
        // tested and not equality. isHidden asks about the widget's own state, whereas isVisible
        // would also need the window to be shown. isEnabledTo takes disabled parents into account.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden() || !w->isEnabledTo(form.get()))
            continue;
        if (qobject_cast<QAbstractScrollArea*>(w->parentWidget())) continue; // viewports
        ++reachable;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(face, nullptr) << w->objectName().toStdString();
        EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // Two input meters, the output meter, eight toggles, the port list, the disconnect button,
    // three options and the slider.
    EXPECT_GE(reachable, 17);
    // A meter says its reading with its caption, and what it measures as its description.
    io->Timer2Timer();
    QAccessibleInterface* meter = QAccessible::queryAccessibleInterface(io->Meters->Anal1);
    // No clock is set in this test, so the expected texts are built from the value the tick
    // produced. In the 5 V range 254 would read as 254 / 51 = 4.98 volts.
    const int value = io->Meters->Anal1->Value();
    EXPECT_EQ(meter->text(QAccessible::Name),
              QString("A-Eingang: %1 Volt, %2").arg(Volts(value / 51.0)).arg(value));
    EXPECT_EQ(meter->text(QAccessible::Description), "Analog Eingang A");
    // The pointer is null for an element without a value, so the test ends here before using it.
    ASSERT_NE(meter->valueInterface(), nullptr);
    EXPECT_EQ(meter->valueInterface()->currentValue().toInt(), value);
    EXPECT_EQ(meter->valueInterface()->maximumValue().toInt(), 255);
}

TEST_F(WindowTest, SpaceOnAFocusedMeterSwitchesTheRangeAndItsTipNamesTheShortcut) {
    form->show();
    form->activateWindow();
    // Keyboard focus takes effect only in the active window, and on the page in front. Without
    // these steps the check of hasFocus below would stop the test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->PageControl1->setCurrentIndex(1);
    io->Meters->Anal2->setFocus();
    ASSERT_TRUE(io->Meters->Anal2->hasFocus());
    QTest::keyClick(io->Meters->Anal2, Qt::Key_Space);
    EXPECT_TRUE(io->Connection->CheckBox2->isChecked());
    // The key goes to Anal2 but the scale is read from Anal1: Space switches the common range,
    // just as a click does.
    EXPECT_EQ(io->Meters->Anal1->Scale(), "0;;;1;;;2;;;3;3.3");
    QTest::keyClick(io->Meters->Anal2, Qt::Key_Space);
    EXPECT_FALSE(io->Connection->CheckBox2->isChecked());
    EXPECT_TRUE(io->Meters->Anal1->toolTip().contains("Strg+Umschalt+X"));
}

// The output meter shows the range of the inputs, and its caption the volts of its value in it.
TEST_F(WindowTest, OutputMeterTakesTheRangeAndRecomputesItsCaption) {
    // The full 255 counts are 5.0 V in one range and 3.3 V in the other. The slider is not moved
    // again, so each new caption comes from the switch of the range alone.
    io->PanelAOUT->TrackBarDAC->setValue(255);
    EXPECT_EQ(io->PanelAOUT->Anal3->Caption(), Volts(5.0));
    // Called directly, this does what a click on a meter does: it turns the range over, and the
    // second call turns it back.
    io->AnalClick();
    EXPECT_EQ(io->PanelAOUT->Anal3->Scale(), "0;;;1;;;2;;;3;3.3");
    EXPECT_EQ(io->PanelAOUT->Anal3->Caption(), Volts(3.3));
    io->AnalClick();
    EXPECT_EQ(io->PanelAOUT->Anal3->Scale(), "0;1;2;3;4;5");
    EXPECT_EQ(io->PanelAOUT->Anal3->Caption(), Volts(5.0));
}

// A meter panel of any shape holds the meter at its own proportions, centred, with texts grown
// with it.
TEST_F(WindowTest, MeterPanelsKeepTheMeterShapeAtAnySize) {
    form->show();
    form->PageControl1->setCurrentIndex(1);
    app::MeterPanel* panel = io->Meters->Panel1;
    // A meter is twice as wide as high. The 900 x 130 panel is limited by its height, the 240 x
    // 500 one by its width, and 940 x 470 has the meter's own shape.
    const QSize sizes[] = {{260, 127}, {900, 130}, {240, 500}, {940, 470}};
    for (const QSize& size : sizes) {
        panel->resize(size);
        const QRect meter = io->Meters->Anal1->geometry();
        // Compared without tolerance: the width has to be derived from a whole height, so that
        // rounding cannot break the ratio.
        EXPECT_EQ(meter.width(), 2 * meter.height()) << size.width() << "x" << size.height();
        EXPECT_TRUE(panel->contentsRect().contains(meter));
        // An odd remainder cannot be split evenly between two sides in whole pixels, hence the one
        // pixel allowed.
        EXPECT_LE(std::abs(meter.center().x() - panel->contentsRect().center().x()), 1);
        EXPECT_LE(std::abs(meter.center().y() - panel->contentsRect().center().y()), 1);
        // Zoom 1 belongs to a height of 119, so a meter 238 high has zoom 2.
        EXPECT_DOUBLE_EQ(io->Meters->Anal1->Zoom(), meter.height() / 119.0);
    }
}

} // namespace

namespace {

// Every paint in the window during a poll, by widget.
class PaintRecorder : public QObject {
public:
    // Entries stand in the order of arrival, each with the bounding rectangle of what was
    // repainted. The widgets are not owned, so the list is good only as long as the window lives.
    std::vector<std::pair<QWidget*, QRect>> paints;
    // Returning false passes the event on, so the widgets still paint and recording does not alter
    // what is measured.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints.emplace_back(static_cast<QWidget*>(watched),
                                static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// A layout that runs asks its parent's to run at the next pass; a freshly shown window takes
// a few passes to settle.
void Settle() {
    // A fixed number of passes ends even if something keeps asking for repaints.
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
}

TEST_F(WindowTest, APollRepaintsWhatChangedAndNeverTheWholePage) {
    form->show();
    form->PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The clock is held for two ticks. The first one and Settle work off the paints of showing the
    // window, so that what the recorder sees later comes from the second tick.
    now = 1000;
    io->Timer2Timer();
    Settle();

    PaintRecorder recorder;
    // Installed on the application, the filter sees the events of every widget without being added
    // to each.
    qApp->installEventFilter(&recorder);
    io->Timer2Timer(); // the same clock: the same values
    Settle();
    // The streamed message is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(recorder.paints.empty()) << recorder.paints.size() << " paints, the first of "
                                         << recorder.paints[0].first->objectName().toStdString();

    // Channel A goes from about 230 at 1000 to about 40 and then 46, so both ticks have something
    // new to draw.
    for (const std::uint32_t clock : {3700u, 6400u}) { // both channels and the inputs change
        now = clock;
        io->Timer2Timer();
        Settle();
    }
    qApp->removeEventFilter(&recorder);
    // The meters and lamps repaint whole; the window, the tabs and the page only behind them.
    const std::vector<QWidget*> containers = {form.get(), form->PageControl1, io, io->PanelMain};
    // Without this flag the test would also pass if the ticks had painted nothing.
    bool metersPainted = false;
    for (const auto& [widget, rect] : recorder.paints) {
        metersPainted |= widget == io->Meters->Anal1;
        if (std::find(containers.begin(), containers.end(), widget) != containers.end()) {
            EXPECT_LT(rect.height(), widget->height() / 2) << widget->metaObject()->className();
        }
    }
    EXPECT_TRUE(metersPainted);
}

} // namespace

namespace {

// The lab picker beside "Simulation x10", as a pupil uses it: by the keyboard on the picker.
class LabPickerTest : public WindowTest {
protected:
    // The base comes first, because the steps after it use the window it provides. Keys and focus
    // need that window active and the I/O page in front; a failed ASSERT here keeps the test body
    // from running.
    void SetUp() override {
        WindowTest::SetUp();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->PageControl1->setCurrentIndex(1);
    }

    void Choose(const std::string& lab) {
        // In a box that is not editable, a text without a matching entry leaves the choice as it
        // was. The check below catches a misspelt lab; it ends only this helper, and the calling
        // test goes on.
        picker()->setCurrentText(QString::fromStdString(lab));
        ASSERT_EQ(device::CurrentLabName(), lab);
    }

    QComboBox* picker() const { return io->Connection->ComboBoxLab; }
    app::ShapeWidget* lamp(int bit) const { return io->Digital->lamps[bit]; }
};

TEST_F(LabPickerTest, EachLabIsChosenByThePickerAndNamedInTheStatusBar) {
    // The buddy link sends the label's key to the picker.
    EXPECT_EQ(io->Connection->LabelLab->buddy(), picker());
    EXPECT_FALSE(picker()->isEditable());
    ASSERT_EQ(picker()->currentText(), "Sinus");
    EXPECT_EQ(picker()->toolTip().toStdString(), device::LabDescription("Sinus"));
    std::vector<std::string> shown;
    for (int i = 0; i < picker()->count(); ++i)
        shown.push_back(picker()->itemText(i).toStdString());
    // The order counts as well as the names: the walk below takes the lab expected after each key
    // from its position in this list.
    EXPECT_EQ(shown, device::LabNames());

    // Tab reaches the picker right after the box beside it.
    io->Connection->CheckBoxX10->setFocus();
    QTest::keyClick(io->Connection->CheckBoxX10, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker());

    // Down walks the list from "Sinus" to "Heizung", Home comes back.
    picker()->setFocus();
    // One Down fewer than there are labs leads from the first to the last, and Home closes the
    // round. With n labs, expected runs 1, 2, up to n - 1 and then 0.
    std::vector<int> keys(device::LabNames().size() - 1, Qt::Key_Down);
    keys.push_back(Qt::Key_Home);
    std::size_t expected = 0;
    for (const int key : keys) {
        QTest::keyClick(picker(), static_cast<Qt::Key>(key));
        expected = key == Qt::Key_Home ? 0 : expected + 1;
        const std::string& lab = device::LabNames()[expected];
        EXPECT_EQ(device::CurrentLabName(), lab);
        EXPECT_EQ(form->StatusBar1->currentMessage().toStdString(), " Versuchsaufbau: " + lab);
        EXPECT_EQ(picker()->toolTip().toStdString(), device::LabDescription(lab));
        const bool switches = lab == "Schalter";
        for (int bit = 0; bit < 8; ++bit) {
            EXPECT_EQ(lamp(bit)->Clickable(), switches) << lab << " " << bit;
            // A lamp takes the focus just where it can be clicked; in the other labs it would be a
            // Tab stop without a use.
            EXPECT_EQ(lamp(bit)->focusPolicy() == Qt::StrongFocus, switches) << lab;
        }
    }
}

// A click and each pressing key toggle the switch under lamp 3, and the lamp shows it at once.
TEST_F(LabPickerTest, LampThreeIsASwitchInSchalter) {
    Choose("Schalter");
    io->Timer2Timer();
    EXPECT_EQ(lamp(3)->toolTip(), "3\nArduino Pin 5\nKlick oder Leertaste: Schalter umlegen");
    struct Step {
        const char* how;
        int inputs;
    };
    // The steps build on each other: every one turns the switch over, so the inputs alternate
    // between 1 << 3 = 8 and 0. An added or moved step shifts the values after it.
    const Step steps[] = {{"click", 8}, {"Space", 0}, {"Return", 8}, {"click", 0}};
    for (const Step& step : steps) {
        const std::string how = step.how;
        if (how == "click") {
            QTest::mouseClick(lamp(3), Qt::LeftButton);
        } else {
            lamp(3)->setFocus();
            ASSERT_TRUE(lamp(3)->hasFocus());
            QTest::keyClick(lamp(3), how == "Space" ? Qt::Key_Space : Qt::Key_Return);
        }
        EXPECT_EQ(lamp(3)->BrushColor(), step.inputs ? kYellow : kGrey) << how;
        // The state is also given as a word, since a screen reader cannot convey the colour.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(lamp(3))->text(QAccessible::Description),
                  step.inputs ? "an" : "aus")
            << how;
        // No tick is called since the press, so label and lamp must have been updated by the press
        // itself.
        EXPECT_EQ(io->Digital->LabelIN->text(), QString::number(step.inputs)) << how;
        EXPECT_EQ(device::ReadInputs(), step.inputs) << how;
        // The focus frame leaves the lamp its colour.
        const QImage shot = lamp(3)->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.rect().center()), lamp(3)->BrushColor()) << how;
    }
}

// Outside "Schalter" the lamps only show: a click changes nothing and Tab passes them by.
TEST_F(LabPickerTest, LampsIgnoreClicksWhereTheLabHasNoSwitches) {
    Choose("Schalter");
    // Leaves switch 3 on before the lab changes. A switch position that carried over into another
    // lab would show up as a lit lamp there.
    QTest::mouseClick(lamp(3), Qt::LeftButton);
    ASSERT_EQ(device::LabSwitches(), 8);
    // The lamp holds the focus when the lab changes, and has to lose it along with its use as a
    // switch.
    lamp(3)->setFocus();
    for (const std::string lab : {"Sinus", "Rückkopplung"}) {
        Choose(lab);
        EXPECT_FALSE(lamp(3)->hasFocus()) << lab;
        now = 5000; // channel A at 0: "Sinus" shows no input
        io->Timer2Timer();
        // Taken after the tick, so that a difference below could come only from the click or the
        // key.
        const int before = device::ReadInputs();
        QTest::mouseClick(lamp(3), Qt::LeftButton);
        // The key is sent straight to the lamp although it has no focus, so the lamp itself has to
        // ignore it.
        QTest::keyClick(lamp(3), Qt::Key_Space);
        EXPECT_EQ(device::ReadInputs(), before) << lab;
        EXPECT_EQ(lamp(3)->BrushColor(), kGrey) << lab;
        EXPECT_EQ(lamp(3)->toolTip(), "3\nArduino Pin 5") << lab;
        EXPECT_EQ(lamp(3)->focusPolicy(), Qt::NoFocus) << lab;
    }
}

} // namespace
