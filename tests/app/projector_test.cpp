// The window on a projector: maximised, the I/O page is read from the back of a room; zoomed,
// fonts and controls of the whole window grow; at its default size nothing changes.
#include "window_fixture.h"

#include "app/shape_widget.h"
#include "app/start_page.h"
#include "app/system_colors.h"
#include "app/toggle_box.h"
#include "app/window_scale.h"
#include "app/zoom_settings.h"
#include "controls/anal.h"
#include "controls/diagramm.h"
#include "controls/focus_frame.h"
#include "editor/program_page.h"
#include "editor/run_page.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/time_recorder_page.h"
#include "recorders/trigger_controls.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <map>

namespace {

struct Sizes {
    int lamp;       // smallest lamp, across
    int toggle;     // lowest output button
    int valueFont;  // LabelIN, in pixels
    int statusFont; // the status line
    int needle;     // stroke of the needle of meter A
    bool lit;       // toggles show a lit face while down
};

Sizes Measure(TForm1& form) {
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    app::IoPage* io = form.TabSheet2;
    Sizes s{1 << 20, 1 << 20, 0, 0, 0, true};
    for (app::ShapeWidget* lamp : io->Digital->lamps)
        s.lamp = std::min({s.lamp, lamp->width(), lamp->height()});
    for (app::ToggleBox* toggle : io->Digital->toggles) {
        s.toggle = std::min(s.toggle, toggle->height());
        s.lit = s.lit && toggle->LitFace();
    }
    s.valueFont = QFontInfo(io->Digital->LabelIN->font()).pixelSize();
    s.statusFont = QFontInfo(form.StatusBar1->font()).pixelSize();
    s.needle = io->Meters->Anal1->Stroke();
    return s;
}

TEST_F(WindowTest, AtTheDefaultSizeThePageKeepsItsLook) {
    const Sizes s = Measure(*form);
    EXPECT_EQ(form->Scale->Growth(), 1.0);
    EXPECT_EQ(s.valueFont, 11);
    EXPECT_EQ(s.statusFont, 11);
    EXPECT_EQ(s.needle, 1);
    EXPECT_FALSE(s.lit);
    EXPECT_LT(s.lamp, 30);
}

TEST_F(WindowTest, MaximisedOnAProjectorEverythingIsReadFromAfar) {
    form->resize(1920, 1080);
    const Sizes s = Measure(*form);
    EXPECT_GE(s.lamp, 48);
    EXPECT_GE(s.toggle, 48);
    EXPECT_GE(s.valueFont, 24);
    EXPECT_GE(s.statusFont, 24);
    EXPECT_GE(form->TabSheet2->Meters->Anal1->Zoom(), 2.0);
    EXPECT_GE(s.needle, 3);
    ASSERT_TRUE(s.lit);
    // Down and up faces apart at a glance, the digit readable on the lit one.
    app::ToggleBox* toggle = form->TabSheet2->Digital->toggles[2];
    toggle->click();
    QCoreApplication::processEvents();
    const QImage shot = toggle->grab().toImage();
    const QColor lit = shot.pixelColor(3, 3);
    EXPECT_EQ(lit.rgb(), toggle->LitFaceColor().rgb());
    EXPECT_GE(app::ContrastRatio(lit, toggle->palette().color(QPalette::Button)), 3.0);
    EXPECT_GE(app::ContrastRatio(toggle->DownCaptionColor(), lit), 4.5);
}

// The keyboard focus on a lit output is drawn in its caption's colour, wide enough for a
// projector: the style's frame in the highlight colour is lost on the lit face.
TEST_F(WindowTest, FocusShowsOnALitOutput) {
    form->resize(1920, 1080);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->PageControl1->setCurrentIndex(1);
    app::ToggleBox* toggle = form->TabSheet2->Digital->toggles[2];
    toggle->click();
    toggle->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(toggle->hasFocus());
    const QImage shot = toggle->grab().toImage();
    const int width = controls::FocusPenWidth(*toggle);
    EXPECT_GE(width, 3);
    EXPECT_EQ(shot.pixelColor(3 + width / 2, shot.height() / 2).rgb(),
              toggle->DownCaptionColor().rgb());
}

// Zoomed in a window with no room to spare, the page scrolls rather than squeeze the meters:
// their texts grow with the zoom too.
TEST_F(WindowTest, ZoomedMetersKeepTheirShareOfTheGrowth) {
    const ConfigSandbox config;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->PageControl1->setCurrentIndex(1);
    TAnal* meter = form->TabSheet2->Meters->Anal1;
    QCoreApplication::processEvents();
    const double unzoomed = meter->Zoom();
    form->Scale->SetZoomPercent(300);
    QCoreApplication::processEvents();
    EXPECT_GE(meter->Zoom(), 2.0 * unzoomed);
    form->Scale->SetZoomPercent(100);
}

TEST_F(WindowTest, ZoomKeysScaleTheWindowWithinItsRangeAndAreKept) {
    const ConfigSandbox config;
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const int base = QFontInfo(form->font()).pixelSize();
    struct Press {
        QKeySequence keys;
        int percent;
    };
    const Press presses[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), 125},
                             {QKeySequence(Qt::CTRL | Qt::Key_Plus), 150},
                             {QKeySequence(Qt::CTRL | Qt::Key_Minus), 125},
                             {QKeySequence(Qt::CTRL | Qt::Key_0), 100},
                             {QKeySequence(Qt::CTRL | Qt::Key_Minus), 100}};
    for (const Press& press : presses) {
        QTest::keySequence(form.get(), press.keys);
        EXPECT_EQ(form->Scale->ZoomPercent(), press.percent) << press.keys.toString().toStdString();
        EXPECT_EQ(app::LoadZoomPercent(), press.percent);
        EXPECT_EQ(QFontInfo(form->font()).pixelSize(), std::lround(base * press.percent / 100.0));
    }
    const double title = QFontInfo(form->TabSheet1->Label3->font()).pixelSize();
    for (int i = 0; i < 12; ++i)
        QTest::keySequence(form.get(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(form->Scale->ZoomPercent(), 300);
    EXPECT_EQ(QFontInfo(form->TabSheet1->font()).pixelSize(), base * 3);
    // A font of its own follows too: the start page's title.
    EXPECT_EQ(QFontInfo(form->TabSheet1->Label3->font()).pixelSize(), title * 3);
    EXPECT_TRUE(app::ZoomSettingsPath().startsWith(config.Path() + "/trovela/"));
}

// A window at the size the zoom gave it follows the zoom; one the user sized keeps its size.
TEST_F(WindowTest, ZoomNeverShrinksAWindowTheUserSized) {
    const ConfigSandbox config;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QSize base = form->size();
    form->Scale->SetZoomPercent(125);
    EXPECT_EQ(form->width(), std::lround(base.width() * 1.25));
    form->Scale->SetZoomPercent(100);
    EXPECT_EQ(form->size(), base);
    const QSize sized(base.width() + 150, base.height() + 25);
    form->resize(sized);
    for (int percent : {125, 200, 100}) {
        form->Scale->SetZoomPercent(percent);
        EXPECT_GE(form->width(), sized.width()) << percent;
        EXPECT_GE(form->height(), sized.height()) << percent;
    }
}

TEST(ZoomPercent, CommandLineTextsInAndOutOfRange) {
    const std::pair<const char*, int> cases[] = {
        {"150", 150}, {"100%", 100}, {"300", 300}, {"99", 0}, {"301", 0}, {"gross", 0}, {"", 0}};
    for (const auto& [text, percent] : cases)
        EXPECT_EQ(app::ParseZoomPercent(text), percent) << text;
}

} // namespace

namespace {

// Tab walks the I/O page as it is laid out: the meters at the top come first, the analog
// output's meter before its slider.
TEST_F(WindowTest, TabWalksTheIoPageFromTheMetersDown) {
    form->TabSheet2->PanelAOUT->setVisible(true);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->PageControl1->setCurrentIndex(1);
    form->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!form->TabSheet2->isAncestorOf(now)) break;
        walked.push_back(now);
    }
    app::IoPage* io = form->TabSheet2;
    ASSERT_GE(walked.size(), 4u);
    EXPECT_EQ(walked[0], io->Meters->Anal1);
    EXPECT_EQ(walked[1], io->Meters->Anal2);
    const auto at = [&walked](QWidget* w) { return std::find(walked.begin(), walked.end(), w); };
    EXPECT_LT(at(io->Meters->Anal2), at(io->Digital->toggles[0]));
    EXPECT_LT(at(io->PanelAOUT->Anal3), walked.end());
    EXPECT_LT(at(io->Connection->NoHard), at(io->PanelAOUT->Anal3));
}

} // namespace

namespace {

// Paint events and the area they cover, by widget.
class PaintArea : public QObject {
public:
    std::map<QWidget*, long> area;
    long total = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        long a = 0;
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
            a += static_cast<long>(r.width()) * r.height();
        area[static_cast<QWidget*>(watched)] += a;
        total += a;
        return false;
    }
};

// On a projector the page is large and a poll moves a needle a few pixels: what a poll paints
// must be a small part of the page, or a small computer behind the projector is kept busy.
TEST_F(WindowTest, APollOnAProjectorPaintsASmallPartOfThePage) {
    form->resize(1920, 1080);
    form->show();
    form->PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    app::IoPage* io = form->TabSheet2;
    now = 1000;
    io->Timer2Timer();
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    PaintArea paints;
    qApp->installEventFilter(&paints);
    const int polls = 20;
    for (int i = 1; i <= polls; ++i) { // one poll period apart: the simulation moves a little
        now = 1000 + 50u * static_cast<std::uint32_t>(i);
        io->Timer2Timer();
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&paints);
    const long page = static_cast<long>(io->width()) * io->height();
    EXPECT_LT(paints.total / polls, page / 20);
    EXPECT_LT(paints.area[form->PageControl1] / polls, page / 100); // not the page behind a lamp
}

} // namespace

namespace {

// On the recorder pages Tab follows the rows of controls, the row of the trigger included,
// then goes on to the diagram.
TEST_F(WindowTest, TabOnTheRecordersFollowsTheirRowsOfControls) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    recorders::TimeRecorderPage* ty = form->TabSheet3;
    recorders::BitRecorderPage* bit = form->TabSheet5;
    const struct {
        int index;
        QWidget* start;
        std::vector<QWidget*> row;
    } pages[] = {
        {2,
         ty->ButtonYT,
         {ty->Timeyt, ty->ytchannel, ty->BitBtnYT, ty->ytdauer, ty->ytstart->Choice,
          ty->ytDiagram}},
        {4,
         bit->ButtonDD,
         {bit->ddtime, bit->bitdauer, bit->BitBtnDD, bit->ddstart->Choice, bit->ddDiagram}},
    };
    for (const auto& page : pages) {
        form->PageControl1->setCurrentIndex(page.index);
        page.start->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> walked;
        for (std::size_t i = 0; i < page.row.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(walked, page.row) << "page " << page.index;
    }
}

} // namespace

namespace {

// Where the lamps stand for switches, a screen reader meets check boxes it may toggle.
TEST_F(WindowTest, SwitchLampsAreTogglesWithTheirState) {
    app::IoPage* io = form->TabSheet2;
    app::ShapeWidget* lamp = io->Digital->lamps[2];
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(lamp);
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_TRUE(face->state().readOnly);
    io->Connection->ComboBoxLab->setCurrentText("Schalter");
    io->Timer2Timer();
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().readOnly);
    const bool before = face->state().checked;
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_NE(face->state().checked, before);
    EXPECT_EQ(face->state().checked, (device::ReadInputs() & 4) != 0);
    // An output switched by a reader's toggle is switched as by a click: the outputs follow.
    app::ToggleBox* output = io->Digital->toggles[3];
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(output);
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    io->Timer2Timer();
    EXPECT_TRUE(output->isChecked());
    EXPECT_TRUE(button->state().checked);
    EXPECT_EQ(device::LastOutputs() & 8, 8);
    button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    io->Timer2Timer();
    EXPECT_EQ(device::LastOutputs() & 8, 0);
    // The bar that beats with the port scan is no lamp.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(io->Connection->Shape1);
    EXPECT_EQ(bar->role(), QAccessible::Graphic);
    EXPECT_FALSE(bar->state().checkable);
}

// The captions of the statement pages are one stop of Tab, at the page shown, and page tabs.
TEST_F(WindowTest, StatementCaptionsAreOneTabStopAtThePageShown) {
    QTabWidget* statements = form->TabSheet6->PageControl2;
    for (int page : {0, 3}) {
        statements->setCurrentIndex(page);
        std::vector<QString> stops;
        for (QToolButton* button : form->TabSheet6->findChildren<QToolButton*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            const bool ofStatements =
                button->parentWidget()->objectName() == statements->objectName() + "Rows";
            if (face->role() != QAccessible::PageTab || !ofStatements) continue;
            if (button->focusPolicy() & Qt::TabFocus) stops.push_back(button->text());
        }
        EXPECT_EQ(stops, std::vector<QString>{statements->tabText(page)}) << page;
    }
}

} // namespace

namespace {

// The square a check box is drawn with, as its style lays it out.
int IndicatorSide(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).height();
}

// Zoomed, or grown with the room on the I/O page, a check box's square grows with its caption.
TEST_F(WindowTest, CheckBoxesGrowWithTheirCaptions) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCheckBox* onPage = form->TabSheet2->Connection->CheckBox2;
    QCheckBox* onRun = form->TabSheet6->TabSheetRUN->CheckBox2p;
    const int side = IndicatorSide(onPage);
    EXPECT_EQ(IndicatorSide(onRun), side);
    for (int percent : {200, 300}) {
        form->Scale->SetZoomPercent(percent);
        QCoreApplication::processEvents();
        for (QCheckBox* box : {onPage, onRun})
            EXPECT_GE(IndicatorSide(box), side * (percent - 10) / 100)
                << percent << " " << box->objectName().toStdString();
    }
    form->Scale->SetZoomPercent(100);
    EXPECT_EQ(IndicatorSide(onRun), side);
    form->resize(1920, 1080);
    QCoreApplication::processEvents();
    EXPECT_GE(IndicatorSide(onPage), side * 2);
    EXPECT_EQ(IndicatorSide(onRun), side);
}

// The run page's column of controls widens with a zoomed font: no caption is cut.
TEST_F(WindowTest, RunPageShowsWholeCaptionsAtEveryZoom) {
    editor::RunPage* run = form->TabSheet6->TabSheetRUN;
    form->PageControl1->setCurrentWidget(form->TabSheet6);
    form->TabSheet6->PageControl2->setCurrentWidget(run);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const int width = run->ButtonLCD->parentWidget()->width();
    for (int percent : {100, 200, 300}) {
        form->Scale->SetZoomPercent(percent);
        QCoreApplication::processEvents();
        for (QAbstractButton* button : run->findChildren<QAbstractButton*>())
            EXPECT_LE(button->sizeHint().width(), button->width())
                << percent << " " << button->text().toStdString();
    }
    form->Scale->SetZoomPercent(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(run->ButtonLCD->parentWidget()->width(), width);
}

} // namespace

namespace {

// The copy button beside the recorder's pickers carries an icon only: zoomed, it keeps the
// height of its row, its icon grown with it; the diagram's labels follow the zoom.
TEST_F(WindowTest, RecorderCopyButtonAndDiagramGrowWithTheZoom) {
    recorders::TimeRecorderPage* page = form->TabSheet3;
    form->PageControl1->setCurrentWidget(page);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const int icon = page->BitBtnYT->iconSize().height();
    const double labels = page->ytDiagram->font().pointSizeF();
    form->Scale->SetZoomPercent(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->ytDiagram->font().pointSizeF(), labels * 3);
    EXPECT_GE(page->BitBtnYT->iconSize().height(), icon * 2);
    EXPECT_GE(page->BitBtnYT->height() * 10, page->ButtonYT->height() * 9);
}

} // namespace

namespace {

// A message the window shows is zoomed with it: its text, and the icons of its buttons.
TEST_F(WindowTest, MessagesFollowTheZoom) {
    const auto measure = [this] {
        QMessageBox box(QMessageBox::Warning, "Trovela", "Hochladen?", QMessageBox::Ok, form.get());
        return std::pair{QFontInfo(box.font()).pixelSize(),
                         box.button(QMessageBox::Ok)->iconSize().height()};
    };
    const auto [text, icon] = measure();
    form->Scale->SetZoomPercent(200);
    const auto [zoomedText, zoomedIcon] = measure();
    EXPECT_GE(zoomedText, text * 2 - 1);
    EXPECT_GE(zoomedIcon, icon * 2);
    form->Scale->SetZoomPercent(100);
    EXPECT_EQ(measure(), std::pair(text, icon));
}

} // namespace
