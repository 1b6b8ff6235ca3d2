#include "fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace editor {

bool HasOneAdvance(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    if (advance <= 0) return false;
    // Narrow, wide, blank, digits, an umlaut and punctuation: what program lines are made of.
    for (const QChar glyph : QStringLiteral("i .0W=ä,lT"))
        if (!qFuzzyCompare(metrics.horizontalAdvance(glyph), advance)) return false;
    return true;
}

QFont FixedPitchFont() {
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (HasOneAdvance(desktop)) return desktop;

    // The usual monospaced families first, then those fontconfig calls fixed, then any.
    QStringList candidates{"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono",
                           "Noto Mono",        "Courier New",     "FreeMono"};
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : installed)
        if (QFontDatabase::isFixedPitch(family)) candidates << family;
    candidates << installed;
    for (const QString& family : candidates) {
        if (!installed.contains(family)) continue;
        QFont font = desktop;
        font.setFamilies({family});
        if (HasOneAdvance(font)) return font;
    }
    return desktop;
}

} // namespace editor
