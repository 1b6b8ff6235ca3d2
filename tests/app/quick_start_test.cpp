// The window of a quick start: it shows its first page before the recorder and program pages are
// built, and ends up as the window built at once; a page reached early is built on the spot.
#include "window_fixture.h"

#include "editor/program_page.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"

#include <QApplication>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

namespace {

// What a user could tell apart: size and place of the window's parts, each tab's caption and
// page, how many controls each page has, and the pixels of the page shown.
struct Look {
    QSize window;
    QRect pages;
    QRect menuBar;
    bool menuBarShown = false;
    QStringList tabs;
    std::vector<qsizetype> controls;
    QImage shown;

    bool operator==(const Look&) const = default;
};

class QuickStartTest : public WindowTest {
protected:
    Look Seen() const {
        Look look;
        look.window = form->size();
        look.pages = form->PageControl1->geometry();
        look.menuBar = form->menuBar()->geometry();
        look.menuBarShown = form->menuBar()->isVisible();
        for (int i = 0; i < form->PageControl1->count(); ++i) {
            QWidget* page = form->PageControl1->widget(i);
            look.tabs << form->PageControl1->tabText(i) + " " + page->objectName();
            look.controls.push_back(page->findChildren<QWidget*>().size());
        }
        look.shown = form->grab().toImage();
        return look;
    }

    void ShowAndPaint() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->TabSheet6 != nullptr; }, 30000));
        // The layout of the pages built last: the events it posts, round after round.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(QuickStartTest, LaterPagesFollowTheFirstPaintAndTheWindowIsTheSame) {
    ShowAndPaint();
    const Look atOnce = Seen();

    Open(QString(), PageBuild::AfterFirstPaint);
    EXPECT_EQ(form->TabSheet3, nullptr);
    EXPECT_EQ(form->TabSheet6, nullptr);
    ASSERT_EQ(form->PageControl1->count(), 6);
    EXPECT_EQ(form->PageControl1->tabText(5), "&Programm");
    EXPECT_TRUE(startedTimers.first && startedTimers.second) << "the I/O page polls from start";
    ShowAndPaint();
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    const Look later = Seen();
    EXPECT_EQ(later.tabs, atOnce.tabs);
    EXPECT_EQ(later.controls, atOnce.controls);
    EXPECT_EQ(later.window, atOnce.window);
    EXPECT_EQ(later.pages, atOnce.pages);
    EXPECT_EQ(later.menuBar, atOnce.menuBar);
    EXPECT_EQ(later.menuBarShown, atOnce.menuBarShown);
    EXPECT_TRUE(later.shown == atOnce.shown) << "the start page looks different";
    EXPECT_EQ(form->ButtonXY, form->TabSheet4->ButtonXY);
    EXPECT_EQ(form->CheckBoxMenu, form->findChild<QCheckBox*>("CheckBoxMenu"));
}

TEST_F(QuickStartTest, APageReachedBeforeTheFirstPaintIsBuiltOnTheSpot) {
    for (int index : {2, 3, 4, 5}) {
        Open(QString(), PageBuild::AfterFirstPaint);
        form->PageControl1->setCurrentIndex(index);
        const QWidget* expected[] = {form->TabSheet3, form->TabSheet4, form->TabSheet5,
                                     form->TabSheet6};
        ASSERT_NE(expected[index - 2], nullptr) << index;
        EXPECT_EQ(form->PageControl1->currentIndex(), index);
        EXPECT_EQ(form->PageControl1->currentWidget(), expected[index - 2]) << index;
        // The page rules ran for the real page: the XY timer runs on its page only.
        EXPECT_EQ(form->xytimer->isActive(), index == 3) << index;

        const QWidget* built = form->TabSheet6;
        ShowAndPaint();
        EXPECT_EQ(form->TabSheet6, built) << "built a second time";
        EXPECT_EQ(form->PageControl1->currentIndex(), index);
        EXPECT_EQ(form->PageControl1->count(), 6);
    }
}

// "Markier&t" on the program page and the "&Trovela" tab share Alt+T; the first press goes to
// the check box, the second to the tab, however the window was built.
TEST_F(QuickStartTest, AShortcutSharedWithATabGoesToTheProgramPageFirst) {
    for (PageBuild build : {PageBuild::Now, PageBuild::AfterFirstPaint}) {
        Open(QString(), build);
        ShowAndPaint();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->PageControl1->setCurrentIndex(5);
        QTest::keyClick(form.get(), Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(form->PageControl1->currentIndex(), 5);
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->property("text").toString(), "Markier&t");
        QTest::keyClick(form.get(), Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    }
}

} // namespace
