#pragma once
// Program files are UTF-8; older school files were written in Windows-1252.
#include <string>
#include <string_view>

namespace editor {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// `bytes` read as Windows-1252, in UTF-8. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, as Windows reads them.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace editor
