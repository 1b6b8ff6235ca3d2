#include "hd44780.h"

namespace device {
namespace {

// The standard ROM: ASCII with the yen sign for the backslash and arrows at 0x7E and 0x7F,
// half-width katakana from 0xA1, Greek letters, umlauts and signs from 0xE0. Its 0xDF is the
// small circle that the driver sends for the degree sign, so it reads as one. The columns
// 0x10, 0x80 and 0x90 have no glyphs; 0x00 to 0x0F are the user-defined characters.
constexpr std::string_view kCharacters[256] = {
    " ", " ",  " ",  " ",  " ",  " ", " ", " ", // 0x00
    " ", " ",  " ",  " ",  " ",  " ", " ", " ", // 0x08
    " ", " ",  " ",  " ",  " ",  " ", " ", " ", // 0x10
    " ", " ",  " ",  " ",  " ",  " ", " ", " ", // 0x18
    " ", "!",  "\"", "#",  "$",  "%", "&", "'", // 0x20
    "(", ")",  "*",  "+",  ",",  "-", ".", "/", // 0x28
    "0", "1",  "2",  "3",  "4",  "5", "6", "7", // 0x30
    "8", "9",  ":",  ";",  "<",  "=", ">", "?", // 0x38
    "@", "A",  "B",  "C",  "D",  "E", "F", "G", // 0x40
    "H", "I",  "J",  "K",  "L",  "M", "N", "O", // 0x48
    "P", "Q",  "R",  "S",  "T",  "U", "V", "W", // 0x50
    "X", "Y",  "Z",  "[",  "¥",  "]", "^", "_", // 0x58
    "`", "a",  "b",  "c",  "d",  "e", "f", "g", // 0x60
    "h", "i",  "j",  "k",  "l",  "m", "n", "o", // 0x68
    "p", "q",  "r",  "s",  "t",  "u", "v", "w", // 0x70
    "x", "y",  "z",  "{",  "|",  "}", "→", "←", // 0x78
    " ", " ",  " ",  " ",  " ",  " ", " ", " ", // 0x80
    " ", " ",  " ",  " ",  " ",  " ", " ", " ", // 0x88
    " ", " ",  " ",  " ",  " ",  " ", " ", " ", // 0x90
    " ", " ",  " ",  " ",  " ",  " ", " ", " ", // 0x98
    " ", "｡",  "｢",  "｣",  "､",  "･", "ｦ", "ｧ", // 0xA0
    "ｨ", "ｩ",  "ｪ",  "ｫ",  "ｬ",  "ｭ", "ｮ", "ｯ", // 0xA8
    "ｰ", "ｱ",  "ｲ",  "ｳ",  "ｴ",  "ｵ", "ｶ", "ｷ", // 0xB0
    "ｸ", "ｹ",  "ｺ",  "ｻ",  "ｼ",  "ｽ", "ｾ", "ｿ", // 0xB8
    "ﾀ", "ﾁ",  "ﾂ",  "ﾃ",  "ﾄ",  "ﾅ", "ﾆ", "ﾇ", // 0xC0
    "ﾈ", "ﾉ",  "ﾊ",  "ﾋ",  "ﾌ",  "ﾍ", "ﾎ", "ﾏ", // 0xC8
    "ﾐ", "ﾑ",  "ﾒ",  "ﾓ",  "ﾔ",  "ﾕ", "ﾖ", "ﾗ", // 0xD0
    "ﾘ", "ﾙ",  "ﾚ",  "ﾛ",  "ﾜ",  "ﾝ", "ﾞ", "°", // 0xD8
    "α", "ä",  "β",  "ε",  "μ",  "σ", "ρ", "g", // 0xE0
    "√", "⁻¹", "j",  "ˣ",  "¢",  "£", "ñ", "ö", // 0xE8
    "p", "q",  "θ",  "∞",  "Ω",  "ü", "Σ", "π", // 0xF0
    "x̄", "y",  "千", "万", "円", "÷", " ", "█", // 0xF8
};

} // namespace

std::string_view Hd44780Character(std::uint8_t code) {
    return kCharacters[code];
}

} // namespace device
