/*
 * Turns one displayed program line into a page number and the words for that page's pickers. The
 * line loses its indentation and is compared in ASCII capitals with the captions of
 * StatementPages; the first that fits fixes the page. The number of pickers and the page's
 * loadedText then decide which words are cut out, and Receive fits each one to its picker.
 */
#include "line_to_pickers.h"

#include "lang/program_text.h"

namespace editor {

namespace {

std::string LastWord(std::string_view t) {
    const auto blank = t.rfind(' ');
    return blank == std::string_view::npos ? "" : std::string(t.substr(blank + 1));
}

std::string SecondWord(std::string_view t) {
    const auto blank = t.find(' ');
    if (blank == std::string_view::npos) return "";
    // The cut ends at the next blank, so two blanks in a row give an empty second word.
    const std::string_view rest = t.substr(blank + 1);
    return std::string(rest.substr(0, rest.find(' ')));
}

std::string Rest(std::string_view t) {
    const auto blank = t.find(' ');
    return blank == std::string_view::npos ? "" : std::string(t.substr(blank + 1));
}

// A text to print is taken as the pupil wrote it: capitals would change what the line prints.
std::string TextFor(LoadedText rule, std::string_view t, std::string_view original) {
    switch (rule) {
    case LoadedText::SecondWord:
        return SecondWord(t);
    case LoadedText::Rest:
        return Rest(original);
    case LoadedText::LastWord:
        break;
    }
    return LastWord(t);
}

// A fixed picker selects the first item equal to the word when ASCII case is ignored.
PickerWord Receive(const PickerSpec& picker, std::string word) {
    if (picker.kind == PickerKind::Free) return {&picker, std::move(word), -1};
    // Only the item is converted here, so the word must already be in capitals.
    for (std::size_t i = 0; i < picker.items.size(); ++i)
        if (lang::UpperAscii(picker.items[i]) == word)
            return {&picker, std::string(picker.items[i]), static_cast<int>(i)};
    return {&picker, "", -1};
}

} // namespace

PickerLoad LineToPickers(const std::vector<std::string>& display, int current) {
    const int c = current < 0 ? 0 : current;
    if (c >= static_cast<int>(display.size())) return {};
    const std::string_view line = display[static_cast<std::size_t>(c)];
    std::size_t k = 0;
    // Without the unsigned cast, the bytes of a UTF-8 umlaut could be negative and be dropped as
    // indentation.
    while (k < line.size() && static_cast<unsigned char>(line[k]) < 0x21)
        ++k;
    const std::string_view original = line.substr(k);
    const std::string t = lang::UpperAscii(original);

    // Kept as a reference because the returned words point to pickers inside this static list; a
    // local copy would leave them dangling.
    const auto& pages = StatementPages();
    PickerLoad load;
    for (std::size_t i = 0; i < pages.size() && load.page < 0; ++i)
        if (t.starts_with(lang::UpperAscii(pages[i].caption))) load.page = static_cast<int>(i);
    if (load.page < 0) return load;

    const PageSpec& page = pages[static_cast<std::size_t>(load.page)];
    const PickerSpec* first = PickerWithTag(page, 1);
    const PickerSpec* second = PickerWithTag(page, 2);
    if (page.pickers.size() == 1 && first)
        load.words.push_back(Receive(*first, TextFor(page.loadedText, t, original)));
    if (page.pickers.size() == 2 && first && second) {
        // "Ausgang 3 = T" gives "3" and "T", which select items 3 and 2 of the two fixed pickers.
        load.words.push_back(Receive(*first, SecondWord(t)));
        load.words.push_back(Receive(*second, LastWord(t)));
    }
    return load;
}

} // namespace editor
