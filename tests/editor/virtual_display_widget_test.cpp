// The character display on the run page: what a program writes reaches the glass as the
// controller shows it, lit while the program runs, with or without a display on the bus.
#include "clean_run.h"
#include "editor/program_file.h"
#include "editor/program_list_widget.h"
#include "editor/program_page.h"
#include "editor/virtual_display_widget.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"
#include "qstring_printer.h"
#include "temp_dir.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtMath>
#include <array>
#include <gtest/gtest.h>

namespace {

using Rows = std::array<QString, 4>;
const QString kBlank(20, ' ');

QString Padded(const QString& text) {
    return text + QString(20 - text.size(), ' ');
}

Rows Shown(const editor::VirtualDisplayWidget& lcd) {
    return {lcd.RowText(0), lcd.RowText(1), lcd.RowText(2), lcd.RowText(3)};
}

// The widget reads the display at its own pace; wait until it shows the rows.
bool WaitForRows(const editor::VirtualDisplayWidget& lcd, const Rows& rows) {
    return QTest::qWaitFor([&] { return Shown(lcd) == rows; }, 30000);
}

// Where the widget has drawn, in device pixels of the grabbed picture.
QRect Device(const QImage& image, const QRect& logical) {
    const qreal ratio = image.devicePixelRatio();
    return {QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
            QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))};
}

// Ink: pixels clearly darker than the bare cell, whose top left corner no glyph reaches.
int InkIn(const QImage& image, const QRect& logical) {
    const QRect cell = Device(image, logical);
    const int bare = image.pixelColor(cell.topLeft()).lightness();
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixelColor(x, y).lightness() < bare * 6 / 10) ++ink;
    return ink;
}

// Pixels between the cells that differ from the glass: a glyph that left its cell.
int SpillBetweenCells(const QImage& image, const editor::VirtualDisplayWidget& lcd) {
    const QRect all = Device(image, lcd.CellRect(0, 0).united(lcd.CellRect(3, 19)));
    const QColor glass =
        image.pixelColor(Device(image, lcd.CellRect(0, 0)).topLeft() - QPoint(1, 1));
    int spill = 0;
    for (int y = all.top(); y <= all.bottom(); ++y)
        for (int x = all.left(); x <= all.right(); ++x) {
            const QPoint logical(qFloor(x / image.devicePixelRatio()),
                                 qFloor(y / image.devicePixelRatio()));
            bool inCell = false;
            for (int row = 0; row < 4 && !inCell; ++row)
                for (int column = 0; column < 20 && !inCell; ++column)
                    inCell = lcd.CellRect(row, column).contains(logical);
            if (!inCell && image.pixelColor(x, y) != glass) ++spill;
        }
    return spill;
}

int BareCellLightness(const QImage& image, const editor::VirtualDisplayWidget& lcd) {
    return image.pixelColor(Device(image, lcd.CellRect(3, 19)).center()).lightness();
}

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

enum class Bus { None, WithDisplay };

// The display greets as at start; the bus either has no device at all, so the bytes reach the
// model alone, or carries a display that gets them too.
class VirtualDisplayOnTheRunPage : public testing::TestWithParam<Bus> {
protected:
    VirtualDisplayOnTheRunPage() {
        device::I2cOpen(device::CurrentSettings().i2cBUS);
        device::I2cSelect(device::CurrentSettings().i2clcd);
        device::LcdGreeting();
    }

    void Load(const std::vector<std::string>& statements) {
        std::vector<std::string> program = {"PROGRAMM"};
        program.insert(program.end(), statements.begin(), statements.end());
        program.push_back("ENDE.");
        std::string error;
        ASSERT_TRUE(editor::SaveProgramFile(dir.File("p.tvp"), program, error)) << error;
        ASSERT_TRUE(page.LoadProgramFile(QString::fromStdString(dir.File("p.tvp"))));
    }
    void Step() {
        page.Runner->TimerRunTimer();
        now += 200;
    }
    // The widget shows the rows, and a display on the bus shows the same.
    void ExpectShown(const Rows& rows) {
        ASSERT_TRUE(WaitForRows(lcd, rows)) << testing::PrintToString(Shown(lcd));
        if (!display) return;
        const auto glass = display->Controller().ScreenText();
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(QString::fromStdString(glass[static_cast<std::size_t>(row)]), rows[row]);
    }

    std::uint32_t now = 0;
    CleanRun clean{now};
    fake_i2c::FakeI2cBus bus{GetParam() == Bus::None ? "/dev/i2c-7" : "/dev/i2c-1"};
    std::shared_ptr<fake_i2c::Hd44780Display> display =
        GetParam() == Bus::None
            ? nullptr
            : bus.Add<fake_i2c::Hd44780Display>(device::CurrentSettings().i2clcd);
    TempDir dir;
    editor::ProgramPage page;
    editor::VirtualDisplayWidget& lcd = *page.TabSheetRUN->LcdDisplay;
    QPushButton& button = *page.TabSheetRUN->ButtonLCD;
};

TEST_P(VirtualDisplayOnTheRunPage, ShowsWhatTheProgramWritesLitWhileItRuns) {
    Load({" Schreibe 0 Hallo", " Schreibe 1 Welt", " Neues Blatt"});
    EXPECT_FALSE(lcd.isVisible());
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(lcd.isVisible());
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(lcd.isWindow()); // the output window keeps its room
    ExpectShown({Padded("Willkommen bei"), Padded("TrovelaAmberKite"), kBlank, kBlank});
    const QImage greeting = lcd.grab().toImage();

    QTest::mouseClick(page.TabSheetRUN->ButtonRUN, Qt::LeftButton);
    Step(); // PROGRAMM
    Step();
    // The rest of the greeting stays where the new text is shorter, as on the glass.
    ExpectShown({Padded(" HALLO men bei"), Padded("TrovelaAmberKite"), kBlank, kBlank});
    Step();
    ExpectShown({Padded(" HALLO men bei"), Padded("1 WELT AmberKite"), kBlank, kBlank});
    EXPECT_EQ(lcd.accessibleDescription(), "HALLO men bei\n1 WELT AmberKite\n\n");
    const QImage written = lcd.grab().toImage();
    EXPECT_NE(written, greeting);
    EXPECT_TRUE(lcd.BacklightShown());
    EXPECT_GT(InkIn(written, lcd.CellRect(0, 1)), 0); // H
    EXPECT_GT(InkIn(written, lcd.CellRect(1, 2)), 0); // W
    EXPECT_EQ(InkIn(written, lcd.CellRect(0, 0)), 0);
    EXPECT_EQ(InkIn(written, lcd.CellRect(3, 19)), 0);

    Step(); // Neues Blatt
    ExpectShown({kBlank, kBlank, kBlank, kBlank});
    const QImage cleared = lcd.grab().toImage();
    EXPECT_EQ(InkIn(cleared, lcd.CellRect(0, 1)), 0);
    EXPECT_EQ(InkIn(cleared, lcd.CellRect(1, 2)), 0);

    Step(); // ENDE. stops the program, and the light goes out
    ASSERT_EQ(page.TabSheetRUN->ButtonRUN->text(), "&Start");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lcd.BacklightShown(); }, 30000));
    EXPECT_LT(BareCellLightness(lcd.grab().toImage(), lcd),
              BareCellLightness(cleared, lcd) * 7 / 10);

    // Escape closes the small window, and its button says so.
    QTest::keyClick(&lcd, Qt::Key_Escape);
    EXPECT_FALSE(lcd.isVisible());
    EXPECT_FALSE(button.isChecked());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(lcd.isVisible());
}

INSTANTIATE_TEST_SUITE_P(BusOrNot, VirtualDisplayOnTheRunPage,
                         testing::Values(Bus::None, Bus::WithDisplay), [](const auto& info) {
                             return info.param == Bus::None ? "NoBus" : "DisplayOnTheBus";
                         });

// Fed through the driver alone, no bus at all.
class VirtualDisplayWidgetTest : public testing::Test {
protected:
    VirtualDisplayWidgetTest() {
        device::ResetLcd();
        device::LcdInitialise();
        device::LcdClear();
        device::LcdBacklight(true);
        lcd.show();
    }
    ~VirtualDisplayWidgetTest() override { device::ResetLcd(); }

    editor::VirtualDisplayWidget lcd;
};

// Umlauts through the driver's mapping, a UTF-8 letter outside the table as the two codes
// it arrives as, wide signs of the table: each in one cell of the same pitch, lit and dark.
TEST_F(VirtualDisplayWidgetTest, EveryCharacterKeepsItsCellLitAndDark) {
    device::LcdWriteLine(0, 0, "Grüße 25°");
    device::LcdWriteLine(0, 1, "Café");
    device::LcdWriteLine(0, 2, "\xFA\xFB\xFC\xFF\xE9");
    const Rows expected{Padded("Grüβe 25°"), Padded("Cafﾃｩ"),
                        QString("千万円█⁻¹") + QString(15, ' '), kBlank};
    ASSERT_TRUE(WaitForRows(lcd, expected));

    const QImage lit = lcd.grab().toImage();
    for (int column : {0, 1, 2, 3, 4, 6, 7, 8})
        EXPECT_GT(InkIn(lit, lcd.CellRect(0, column)), 0) << column;
    for (int column = 0; column < 5; ++column)
        EXPECT_GT(InkIn(lit, lcd.CellRect(1, column)), 0) << column;
    for (int column = 0; column < 5; ++column)
        EXPECT_GT(InkIn(lit, lcd.CellRect(2, column)), 0) << column;
    EXPECT_EQ(InkIn(lit, lcd.CellRect(0, 5)), 0);
    EXPECT_EQ(SpillBetweenCells(lit, lcd), 0);

    device::LcdBacklight(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lcd.BacklightShown(); }, 30000));
    const QImage dark = lcd.grab().toImage();
    EXPECT_EQ(Shown(lcd), expected); // dark, not blank
    EXPECT_LT(BareCellLightness(dark, lcd), BareCellLightness(lit, lcd) * 7 / 10);
    EXPECT_GT(InkIn(dark, lcd.CellRect(0, 0)), 0);
    EXPECT_EQ(SpillBetweenCells(dark, lcd), 0);
}

TEST_F(VirtualDisplayWidgetTest, RepaintsOnlyWhenTheGlassChanges) {
    PaintCounter counter(lcd);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lcd));
    // Two of the widget's reads of the display pass, then what they asked for is painted.
    QSignalSpy polls(lcd.findChild<QTimer*>(), &QTimer::timeout);
    ASSERT_TRUE(polls.isValid());
    const auto settle = [&polls] {
        for (const qsizetype until = polls.size() + 2; polls.size() < until;)
            ASSERT_TRUE(polls.wait(30000));
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 30000));
    settle(); // the first paints of a shown window
    const int before = counter.paints;

    // Bytes that change nothing on the glass: the light that is on already, a cursor move.
    device::LcdBacklight(true);
    device::LcdSetCursor(3, 2);
    settle();
    EXPECT_EQ(counter.paints, before);

    device::LcdWriteText("x");
    ASSERT_TRUE(WaitForRows(lcd, {kBlank, kBlank, Padded("   x"), kBlank}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > before; }, 30000));
}

} // namespace
