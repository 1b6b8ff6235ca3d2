// Program files reaching the window from outside: dropped onto any of its controls, or named on
// the command line.
#include "window_fixture.h"

#include "editor/program_list_widget.h"
#include "editor/program_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <cerrno>
#include <cstring>

namespace {

// Drives drops through the event system without a real mouse or drag, then reads the outcome from
// the program list and the text picker. The helpers go through form at call time, so they follow a
// window that Open has replaced.
class WindowFilesTest : public WindowTest {
protected:
    // What Qt does once it has found the control under the mouse: enter, move, drop.
    static bool Drop(QWidget* target, const QMimeData& data) {
        const QPoint at = target->rect().center();
        // sendEvent delivers synchronously, so these stack events and the caller's data only have
        // to live until each call returns.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // A drop event starts out ignored, so true means that a handler accepted it; the answers
        // to enter and move are not looked at.
        return drop.isAccepted();
    }
    // A file manager offers a file as its URL and as text.
    static void OfferFile(QMimeData& data, const QString& path) {
        data.setUrls({QUrl::fromLocalFile(path)});
        data.setText(QUrl::fromLocalFile(path).toString());
    }
    QStringList Shown() const {
        QStringList lines;
        // Needs the program page to exist, so with a page built later call this only once
        // TabSheet6 is set.
        const editor::ProgramListWidget* list = form->TabSheet6->ListBox1p;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    QLineEdit* TextPicker() const {
        auto* picker = form->TabSheet6->findChild<QComboBox*>("ComboBox3");
        // ASSERT_NE returns void and cannot be used in a function with a result, so a missing
        // picker comes back as null and each caller asserts on it.
        EXPECT_NE(picker, nullptr);
        return picker ? picker->lineEdit() : nullptr;
    }
};

TEST_F(WindowFilesTest, AFileDroppedOnAnyControlLoadsAsAProgram) {
    const QString first = WriteProgram("eins.tvp", {"PROGRAMM", " Ausgänge = 15", "ENDE."});
    const QString second = WriteProgram("zwei.tvp", {"PROGRAMM", " SignalTon", "ENDE."});
    QLineEdit* picker = TextPicker();
    ASSERT_NE(picker, nullptr);

    QMimeData onPicker;
    OfferFile(onPicker, first);
    EXPECT_TRUE(Drop(picker, onPicker));
    EXPECT_EQ(picker->text(), "Zahl"); // no "file:///..." pasted in
    EXPECT_EQ(Shown(), (QStringList{"PROGRAMM", " Ausgänge = 15", "ENDE."}));
    EXPECT_EQ(form->windowTitle(), "Trovela - " + first + "[*]");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet6);

    // Leaves the program page first, so that the last check shows the drop itself brought it back.
    form->PageControl1->setCurrentIndex(1);
    QMimeData onStatusBar;
    OfferFile(onStatusBar, second);
    EXPECT_TRUE(Drop(form->StatusBar1, onStatusBar));
    EXPECT_EQ(Shown(), (QStringList{"PROGRAMM", " SignalTon", "ENDE."}));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet6);
}

TEST_F(WindowFilesTest, AFileDroppedBeforeTheProgramPageIsBuiltLoadsToo) {
    const QString path = WriteProgram("eins.tvp", {"PROGRAMM", " SignalTon", "ENDE."});
    // Replaces the window from SetUp. No event loop runs between here and the drop, so the page
    // cannot appear by itself in the meantime.
    Open(QString(), PageBuild::AfterFirstPaint);
    ASSERT_EQ(form->TabSheet6, nullptr);
    QMimeData onStatusBar;
    OfferFile(onStatusBar, path);
    EXPECT_TRUE(Drop(form->StatusBar1, onStatusBar));
    ASSERT_NE(form->TabSheet6, nullptr);
    EXPECT_EQ(Shown(), (QStringList{"PROGRAMM", " SignalTon", "ENDE."}));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet6);
}

TEST_F(WindowFilesTest, ForeignFilesAndPlainTextAreNoPrograms) {
    const QString foreign = ports.path() + "/notiz.txt";
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Hallo\n");
    file.close();
    QLineEdit* picker = TextPicker();
    ASSERT_NE(picker, nullptr);

    QMimeData aFile;
    OfferFile(aFile, foreign);
    // The result is left unchecked: what counts is that neither the picker nor the program
    // changes.
    Drop(picker, aFile);
    EXPECT_EQ(picker->text(), "Zahl");
    // Three lines with this middle one are the program a window starts with when no file is named.
    EXPECT_EQ(Shown().size(), 3);
    EXPECT_EQ(Shown()[1], " Schreibe Hallo Welt, Analog A = A-Eingang");

    // Text dragged from a worksheet still goes into the picker.
    QMimeData text;
    text.setText("Guten Tag");
    // Removes "Zahl", so the dropped text stands alone in the comparison.
    picker->clear();
    EXPECT_TRUE(Drop(picker, text));
    EXPECT_EQ(picker->text(), "Guten Tag");
    EXPECT_EQ(Shown()[1], " Schreibe Hallo Welt, Analog A = A-Eingang");
}

TEST_F(WindowFilesTest, AnUnreadableFileOnTheCommandLineIsAWarning) {
    const QString missing = ports.path() + "/fehlt.tvp";
    Open(missing);
    // dialogs outlives the windows, so exactly one entry also means that the window opened in
    // SetUp, without a file, gave no warning.
    ASSERT_EQ(dialogs.warned.size(), 1u);
    EXPECT_EQ(dialogs.warned[0], missing + ": nicht vorhanden");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

} // namespace
