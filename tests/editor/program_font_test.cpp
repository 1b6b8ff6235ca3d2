// The program list shows nesting as blanks: its glyphs must advance alike on every machine.
#include "editor/fixed_pitch_font.h"
#include "editor/program_list_widget.h"
#include "editor/program_page.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

void ExpectOneAdvance(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal m = metrics.horizontalAdvance(QLatin1Char('M'));
    EXPECT_GT(m, 0);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), m) << font.family().toStdString();
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(' ')), m) << font.family().toStdString();
    // An indented line lines up with the one above it: four blanks are as wide as "MMMM".
    EXPECT_EQ(metrics.horizontalAdvance("    Warte"), metrics.horizontalAdvance("MMMMiiiii"));
}

TEST(ProgramListFont, GlyphsAdvanceAlike) {
    editor::ProgramPage page;
    ExpectOneAdvance(page.ListBox1p->font());
}

// Run under a font configuration whose "monospace" is proportional.
TEST(ProgramListFont, GlyphsAdvanceAlikeWhereTheDesktopFixedFontIsProportional) {
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ASSERT_FALSE(editor::HasOneAdvance(desktop)) << desktop.family().toStdString();
    editor::ProgramPage page;
    ExpectOneAdvance(page.ListBox1p->font());
}

} // namespace
