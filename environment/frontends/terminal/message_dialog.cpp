// Message boxes: "|" and line breaks start new lines; the buttons are those the box offers.
#include "frontends/terminal/message_dialog.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "frontends/terminal/text_fit.h"

namespace terminal {
namespace {

using winrt::Button;

struct ButtonFace {
    Button button;
    std::string_view label;
};
constexpr std::array kButtonFaces = {ButtonFace{winrt::kOk, "OK"}, ButtonFace{winrt::kYes, "Yes"},
                                     ButtonFace{winrt::kNo, "No"},
                                     ButtonFace{winrt::kCancel, "Cancel"}};

struct IconFace {
    winrt::Icon icon;
    std::string_view glyph;
};
constexpr std::array kIconFaces = {
    IconFace{winrt::Icon::Information, "(i) "}, IconFace{winrt::Icon::Question, "(?) "},
    IconFace{winrt::Icon::Exclamation, "(!) "}, IconFace{winrt::Icon::Stop, "(x) "}};

constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kFace = 0xC8D0D4;
constexpr std::int32_t kTitle = 0x800000;
constexpr std::int32_t kWhite = 0xFFFFFF;

std::string_view LabelOf(Button button) {
    for (const auto& face : kButtonFaces)
        if (face.button == button)
            return face.label;
    return "?";
}

std::string_view GlyphOf(winrt::Icon icon) {
    for (const auto& face : kIconFaces)
        if (face.icon == icon)
            return face.glyph;
    return {};
}

bool IsEnter(int code) {
    return code == '\n' || code == '\r' || code == KEY_ENTER;
}

struct Layout {
    int top = 0, left = 0, height = 0, width = 0;
    std::vector<int> button_columns; // screen column of each button's "["
    int button_row = 0;
};

std::string ButtonText(Button button) {
    return "[ " + std::string(LabelOf(button)) + " ]";
}

Layout LayoutOf(const MessageDialog& dialog, int lines, int columns) {
    Layout layout;
    int widest = Columns(dialog.request.caption) + 4;
    for (const auto& line : dialog.lines)
        widest = std::max(widest, Columns(line) + Columns(GlyphOf(dialog.request.icon)));
    int buttons_width = 0;
    for (const auto button : dialog.buttons)
        buttons_width += Columns(ButtonText(button)) + 1;
    layout.width = std::min(columns, std::max(widest, buttons_width) + 4);
    layout.height = std::min(lines, static_cast<int>(dialog.lines.size()) + 4);
    layout.top = std::max(0, (lines - layout.height) / 2);
    layout.left = std::max(0, (columns - layout.width) / 2);
    layout.button_row = layout.top + layout.height - 2;
    int column = layout.left + std::max(1, (layout.width - buttons_width) / 2);
    for (const auto button : dialog.buttons) {
        layout.button_columns.push_back(column);
        column += Columns(ButtonText(button)) + 1;
    }
    return layout;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '|' || c == '\n') {
            lines.emplace_back();
        } else if (c == '\r') {
            lines.emplace_back();
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

} // namespace

MessageDialog MakeDialog(const winrt::MessageBoxRequest& request) {
    MessageDialog dialog;
    dialog.request = request;
    dialog.lines = SplitLines(request.text);
    for (const auto& face : kButtonFaces)
        if (request.buttons & face.button)
            dialog.buttons.push_back(face.button);
    if (dialog.buttons.empty())
        dialog.buttons.push_back(winrt::kOk);
    for (std::size_t i = 0; i < dialog.buttons.size(); ++i)
        if (dialog.buttons[i] == request.default_button)
            dialog.highlighted = static_cast<int>(i);
    return dialog;
}

std::optional<Button> DialogKey(MessageDialog& dialog, Key key) {
    const int count = static_cast<int>(dialog.buttons.size());
    if (key.code == '\t' || key.code == KEY_RIGHT) {
        dialog.highlighted = (dialog.highlighted + 1) % count;
        return std::nullopt;
    }
    if (key.code == KEY_BTAB || key.code == KEY_LEFT) {
        dialog.highlighted = (dialog.highlighted + count - 1) % count;
        return std::nullopt;
    }
    if (IsEnter(key.code) || key.code == ' ')
        return dialog.buttons[static_cast<std::size_t>(dialog.highlighted)];
    if (key.code == 27 && !key.alt)
        return winrt::kCancel;
    if (key.code > 0 && key.code < 128)
        for (const auto button : dialog.buttons)
            if (std::toupper(LabelOf(button)[0]) == std::toupper(key.code))
                return button;
    return std::nullopt;
}

std::optional<Button> DialogClick(const MessageDialog& dialog, int lines, int columns, int row,
                                  int column) {
    const Layout layout = LayoutOf(dialog, lines, columns);
    if (row != layout.button_row)
        return std::nullopt;
    for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
        const int start = layout.button_columns[i];
        if (column >= start && column < start + Columns(ButtonText(dialog.buttons[i])))
            return dialog.buttons[i];
    }
    return std::nullopt;
}

void PaintDialog(WINDOW* screen, const MessageDialog& dialog, ColourPairs& colours, int lines,
                 int columns) {
    const Layout layout = LayoutOf(dialog, lines, columns);
    const attr_t face = colours.Attribute(kBlack, kFace);
    const std::string blank(static_cast<std::size_t>(layout.width), ' ');
    wattrset(screen, face);
    for (int r = 0; r < layout.height; ++r)
        mvwaddstr(screen, layout.top + r, layout.left, blank.c_str());
    wattrset(screen, colours.Attribute(kWhite, kTitle) | A_BOLD);
    mvwaddstr(screen, layout.top, layout.left,
              Centred(dialog.request.caption, layout.width).c_str());
    wattrset(screen, face);
    const std::string glyph(GlyphOf(dialog.request.icon));
    for (std::size_t i = 0; i < dialog.lines.size(); ++i) {
        const int row = layout.top + 1 + static_cast<int>(i);
        if (row >= layout.button_row)
            break;
        const std::string line =
            (i == 0 ? glyph : std::string(glyph.size(), ' ')) + dialog.lines[i];
        mvwaddstr(screen, row, layout.left + 2, Head(line, layout.width - 3).c_str());
    }
    // Buttons are cut at the dialog's right edge: curses would carry the rest onto the next row.
    const int right = layout.left + layout.width;
    for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
        const int room = right - layout.button_columns[i];
        if (room <= 0)
            break;
        wattrset(screen, face | (static_cast<int>(i) == dialog.highlighted ? A_REVERSE : A_NORMAL));
        mvwaddstr(screen, layout.button_row, layout.button_columns[i],
                  Head(ButtonText(dialog.buttons[i]), room).c_str());
    }
    wattrset(screen, A_NORMAL);
}

} // namespace terminal
