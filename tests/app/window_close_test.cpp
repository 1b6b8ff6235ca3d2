// Closing the window with unsaved program changes, and the title that shows them.
#include "window_fixture.h"

#include "editor/program_page.h"

#include <QFile>
#include <QTabWidget>

namespace {

class WindowCloseTest : public WindowTest {
protected:
    void Edit() {
        form->TabSheet6->PageControl2->setCurrentIndex(7); // "SignalTon"
        form->TabSheet6->Button1pClick();
    }
};

TEST_F(WindowCloseTest, TheTitleMarksUnsavedChanges) {
    form->show();
    EXPECT_FALSE(form->isWindowModified());
    Edit();
    EXPECT_TRUE(form->isWindowModified());
    EXPECT_TRUE(form->windowTitle().endsWith("[*]"));
    form->TabSheet6->UndoClick();
    EXPECT_FALSE(form->isWindowModified());

    // A dropped or opened file is the saved state; an edit of it is marked again.
    const QString path = WriteProgram("eins.tvp", {"PROGRAMM", " SignalTon", "ENDE."});
    Edit();
    ASSERT_TRUE(form->TabSheet6->LoadProgramFile(path));
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(form->windowTitle(), "Trovela - " + path + "[*]");
    Edit();
    EXPECT_TRUE(form->isWindowModified());
    form->close();
}

TEST_F(WindowCloseTest, ClosingAsksAndFollowsTheAnswer) {
    form->show();
    dialogs.saveChoice = ui::SaveChoice::Discard;
    EXPECT_TRUE(form->close()); // nothing changed: no question
    EXPECT_TRUE(dialogs.saveQuestions.empty());

    form->show();
    Edit();
    dialogs.saveChoice = ui::SaveChoice::Cancel;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(dialogs.saveQuestions[0], "Das Programm wurde geändert. Änderungen speichern?");

    dialogs.saveChoice = ui::SaveChoice::Save; // ... but the save dialog is cancelled
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    const QString path = ports.path() + "/gerettet.tvp";
    dialogs.savePath = path;
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(form->isWindowModified());

    form->show();
    Edit();
    dialogs.saveChoice = ui::SaveChoice::Discard;
    const auto asked = dialogs.saveQuestions.size();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.saveQuestions.size(), asked + 1);
}

} // namespace
