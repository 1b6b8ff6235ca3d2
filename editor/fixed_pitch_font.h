#pragma once
// The program list shows indentation as blanks, so its font must give every glyph one advance.
// The desktop's fixed font does not always: where fontconfig maps "monospace" to a proportional
// family, or Qt does not trust a monospaced one, only measuring tells.
#include <QFont>

namespace editor {

// True when 'i', 'M', ' ' and a few other glyphs of the font all advance alike.
bool HasOneAdvance(const QFont& font);

// The desktop's fixed font if it has one advance, otherwise the first installed family that has,
// at the size of the desktop's fixed font.
QFont FixedPitchFont();

} // namespace editor
