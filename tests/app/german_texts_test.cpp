// Qt's own texts read German although the process runs in the C locale.
#include "app/german_qt_texts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Gathers the captions that Qt puts on its own dialogs and compares them with German words, once
// the fixture has installed the texts. The '&' marks of the keyboard mnemonics are removed first.
// Button captions are also sorted, because their order in a button box depends on the platform
// style; expected lists are therefore alphabetical.
QStringList ButtonTexts(const QWidget& dialog) {
    QStringList texts;
    for (const auto* box : dialog.findChildren<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons())
            texts << button->text().remove('&');
    texts.sort();
    return texts;
}

QStringList LabelTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text().remove('&');
    return texts;
}

class GermanQtTextsTest : public testing::Test {
protected:
    void SetUp() override {
        // Without this the test would prove nothing: the C locale must not already be German.
        ASSERT_NE(QLocale::system().language(), QLocale::German);
        // The static runs the installation at the first test and keeps its result for the later
        // ones in the process.
        static const bool installed = app::InstallGermanQtTexts(*qApp);
        ASSERT_TRUE(installed);
    }
};

TEST_F(GermanQtTextsTest, SaveDialogSpeaksGerman) {
    QFileDialog dialog(nullptr, QStringLiteral("Speichern unter"));
    // A native dialog would have no Qt child widgets to search.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(ButtonTexts(dialog), (QStringList{"Abbrechen", "Speichern"}));
    const QStringList labels = LabelTexts(dialog);
    EXPECT_TRUE(labels.contains("Suchen in:")) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Dateiname:")) << labels.join('|').toStdString();
}

TEST_F(GermanQtTextsTest, MessageBoxButtonsAndKeyNamesSpeakGerman) {
    QMessageBox box(QMessageBox::Warning, "Trovela", "Text", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(ButtonTexts(box), (QStringList{"Abbrechen", "OK"}));
    QMessageBox yesNo(QMessageBox::Question, "Trovela", "Text", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(ButtonTexts(yesNo), (QStringList{"Ja", "Nein"}));
    // NativeText is the translated form; PortableText would stay "Ctrl+S".
    EXPECT_EQ(QKeySequence("Ctrl+S").toString(QKeySequence::NativeText), "Strg+S");
}

} // namespace
