// Editing by characters: the text is split into its UTF-8 sequences, edited, and joined again.
#include "environment/frontends/terminal/line_editor.h"

#include <curses.h>

#include <algorithm>
#include <vector>

#include "environment/frontends/terminal/text_fit.h"

namespace terminal {
namespace {

constexpr int kCtrlA = 1, kCtrlE = 5, kCtrlU = 21, kCtrlW = 23, kDelete = 127, kCtrlH = 8;

bool Continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (const char byte : text) {
        if (Continues(byte) && !characters.empty())
            characters.back() += byte;
        else
            characters.emplace_back(1, byte);
    }
    return characters;
}

std::string Joined(const std::vector<std::string>& characters, std::size_t from = 0,
                   std::size_t to = std::string::npos) {
    std::string text;
    for (std::size_t i = from; i < std::min(to, characters.size()); ++i)
        text += characters[i];
    return text;
}

bool IsBlank(const std::string& character) {
    return character == " ";
}

// The start of the word before the cursor, blanks before it included, as a shell's line does.
int WordStart(const std::vector<std::string>& characters, int cursor) {
    int at = cursor;
    while (at > 0 && IsBlank(characters[static_cast<std::size_t>(at - 1)]))
        --at;
    while (at > 0 && !IsBlank(characters[static_cast<std::size_t>(at - 1)]))
        --at;
    return at;
}

} // namespace

bool EditLine(LineEdit& line, int code) {
    auto characters = Characters(line.text);
    const int length = static_cast<int>(characters.size());
    int& cursor = line.cursor;
    cursor = std::clamp(cursor, 0, length);
    const auto erase = [&](int from, int to) {
        characters.erase(characters.begin() + from, characters.begin() + to);
        cursor = from;
    };
    switch (code) {
    case KEY_LEFT:
        cursor = std::max(0, cursor - 1);
        return true;
    case KEY_RIGHT:
        cursor = std::min(length, cursor + 1);
        return true;
    case KEY_HOME:
    case kCtrlA:
        cursor = 0;
        return true;
    case KEY_END:
    case kCtrlE:
        cursor = length;
        return true;
    case KEY_BACKSPACE:
    case kDelete:
    case kCtrlH:
        if (cursor > 0)
            erase(cursor - 1, cursor);
        break;
    case KEY_DC:
        if (cursor < length)
            erase(cursor, cursor + 1);
        break;
    case kCtrlU:
        erase(0, cursor);
        break;
    case kCtrlW:
        erase(WordStart(characters, cursor), cursor);
        break;
    default:
        if (code < 32 || code > 255)
            return false;
        // A key's UTF-8 sequence arrives a byte at a time: a following byte joins the character
        // before the cursor.
        if (Continues(static_cast<char>(code)) && cursor > 0)
            characters[static_cast<std::size_t>(cursor - 1)] += static_cast<char>(code);
        else
            characters.insert(characters.begin() + cursor++,
                              std::string(1, static_cast<char>(code)));
        break;
    }
    line.text = Joined(characters);
    return true;
}

ShownLine ShowLine(LineEdit& line, int width) {
    const auto characters = Characters(line.text);
    const int length = static_cast<int>(characters.size());
    line.cursor = std::clamp(line.cursor, 0, length);
    // Too narrow for marks: the cells show the characters around the cursor only.
    const bool marks = width >= 3;
    struct View {
        bool left, right;
        int count; // characters shown
    };
    const auto view_from = [&](int scroll) {
        const bool left = marks && scroll > 0;
        const int room = width - (left ? 1 : 0), rest = length - scroll;
        const bool right = marks && rest > room;
        return View{left, right, right ? room - 1 : std::min(rest, room)};
    };
    // The cursor is on a shown character, or on the free cell after the text.
    const auto holds_cursor = [&](int scroll) {
        const View view = view_from(scroll);
        const int offset = line.cursor - scroll;
        return offset >= 0 && (offset < view.count || (offset == view.count && !view.right &&
                                                       (view.left ? 1 : 0) + view.count < width));
    };
    int& scroll = line.scroll;
    scroll = std::clamp(scroll, 0, line.cursor);
    while (!holds_cursor(scroll) && scroll < line.cursor)
        ++scroll;
    // As much of the text before the cursor as fits stays in sight (after deleting, say).
    while (scroll > 0 && holds_cursor(scroll - 1))
        --scroll;
    const View view = view_from(scroll);
    ShownLine shown;
    shown.cells = (view.left ? std::string(kCutMark) : std::string()) +
                  Joined(characters, static_cast<std::size_t>(scroll),
                         static_cast<std::size_t>(scroll + view.count)) +
                  (view.right ? std::string(kCutMark) : std::string());
    shown.cells = FitPadded(shown.cells, width);
    shown.cursor_column =
        std::clamp((view.left ? 1 : 0) + line.cursor - scroll, 0, std::max(0, width - 1));
    return shown;
}

} // namespace terminal
