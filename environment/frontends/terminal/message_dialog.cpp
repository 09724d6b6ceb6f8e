// Message boxes: "|" and line breaks start new lines; the buttons are those the box offers.
#include "environment/frontends/terminal/message_dialog.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "environment/common/translation.h"
#include "environment/frontends/terminal/text_fit.h"

namespace terminal {
namespace {

using winrt::Button;

struct ButtonFace {
    Button button;
    std::string_view label;
};
// MakeDialog walks this table, so its order is the left-to-right order of the buttons, whatever
// the request asks for.
constexpr std::array kButtonFaces = {
    ButtonFace{winrt::kOk, N_("OK")}, ButtonFace{winrt::kYes, N_("Yes")},
    ButtonFace{winrt::kNo, N_("No")}, ButtonFace{winrt::kCancel, N_("Cancel")}};

struct IconFace {
    winrt::Icon icon;
    std::string_view glyph;
};
// The trailing blank belongs to the glyph and separates it from the text. LayoutOf indents the
// following lines by the glyph's byte count, which equals its width only while the glyphs are
// ASCII.
constexpr std::array kIconFaces = {
    IconFace{winrt::Icon::Information, "(i) "}, IconFace{winrt::Icon::Question, "(?) "},
    IconFace{winrt::Icon::Exclamation, "(!) "}, IconFace{winrt::Icon::Stop, "(x) "}};

// Blue is the high byte in these values: 0x800000 is a dark blue, and 0xC8D0D4 is red 212, green
// 208, blue 200.
constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kFace = 0xC8D0D4;
constexpr std::int32_t kTitle = 0x800000;
constexpr std::int32_t kWhite = 0xFFFFFF;

// The button's label in the person's language; its first letter picks it.
std::string_view LabelOf(Button button) {
    for (const auto& face : kButtonFaces)
        if (face.button == button)
            return common::Translated(face.label.data());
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

// Worked out afresh from the dialog and area by both PaintDialog and DialogClick, so both must be
// given the same area for clicks to land on the buttons as drawn.
struct Layout {
    int top = 0, left = 0, height = 0, width = 0;
    std::vector<std::string> lines;  // wrapped to the width, icon glyph included
    std::vector<int> button_columns; // screen column of each button's "["
    int button_row = 0;
};

// Measuring, painting and hit testing all use this text, which keeps their widths equal.
std::string ButtonText(Button button) {
    return "[ " + std::string(LabelOf(button)) + " ]";
}

// The frame and one blank each side take four columns; caption row, blank row above the buttons,
// button row and bottom row take four rows besides the text.
constexpr int kFrameColumns = 4;
constexpr int kFrameRows = 4;

Layout LayoutOf(const MessageDialog& dialog, const ScreenArea& area) {
    Layout layout;
    const std::string glyph(GlyphOf(dialog.request.icon));
    const int indent = Columns(glyph);
    const int text_room = std::max(1, area.columns - kFrameColumns - indent);
    // The two extra columns are the blanks PaintDialog puts around the caption.
    int widest = Columns(dialog.request.caption) + 2;
    for (std::size_t i = 0; i < dialog.lines.size(); ++i)
        for (const auto& piece : Wrapped(dialog.lines[i], text_room)) {
            // Only the very first piece carries the icon; every later one is indented to line up
            // with it.
            const bool first = layout.lines.empty();
            layout.lines.push_back((first ? glyph : std::string(glyph.size(), ' ')) + piece);
            widest = std::max(widest, Columns(layout.lines.back()));
        }
    int buttons_width = 0;
    for (const auto button : dialog.buttons)
        buttons_width += Columns(ButtonText(button)) + 1;
    // Example: one line of 20 columns with a question icon, Yes and No, a short caption and an 80
    // x 24 area at 0, 0. The text takes 24 columns and the buttons 8 + 7 = 15, so the box is 28
    // wide and 5 high at row 9, column 26. The buttons go on row 12, at columns 32 and 40.
    layout.width = std::min(area.columns, std::max(widest, buttons_width) + kFrameColumns);
    layout.height = std::min(area.rows, static_cast<int>(layout.lines.size()) + kFrameRows);
    layout.top = area.top + std::max(0, (area.rows - layout.height) / 2);
    layout.left = area.left + std::max(0, (area.columns - layout.width) / 2);
    layout.button_row = layout.top + layout.height - 2;
    int column = layout.left + std::max(1, (layout.width - buttons_width) / 2);
    for (const auto button : dialog.buttons) {
        layout.button_columns.push_back(column);
        column += Columns(ButtonText(button)) + 1;
    }
    return layout;
}

// Starts with one line, so an empty text still gives one empty line. A carriage return with a line
// feed after it counts as one break, while "a||b" keeps a blank line in the middle.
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
    // DialogKey divides by the number of buttons and indexes them, so there must be at least one.
    if (dialog.buttons.empty())
        dialog.buttons.push_back(winrt::kOk);
    // A default that is not among the buttons leaves the highlight as it was.
    for (std::size_t i = 0; i < dialog.buttons.size(); ++i)
        if (dialog.buttons[i] == request.default_button)
            dialog.highlighted = static_cast<int>(i);
    return dialog;
}

// Gives the answer once a key settles it; no value means the box stays open, perhaps with its
// highlight moved.
std::optional<Button> DialogKey(MessageDialog& dialog, Key key) {
    const int count = static_cast<int>(dialog.buttons.size());
    if (key.code == '\t' || key.code == KEY_RIGHT) {
        dialog.highlighted = (dialog.highlighted + 1) % count;
        return std::nullopt;
    }
    if (key.code == KEY_BTAB || key.code == KEY_LEFT) {
        // Adding count - 1 steps back without going negative: from 0 with three buttons, (0 + 2) %
        // 3 = 2.
        dialog.highlighted = (dialog.highlighted + count - 1) % count;
        return std::nullopt;
    }
    if (IsEnter(key.code) || key.code == ' ')
        return dialog.buttons[static_cast<std::size_t>(dialog.highlighted)];
    // Escape takes the most cautious button offered, so a Yes/No box answers No. A box that offers
    // only Yes ignores the key.
    if (key.code == 27 && !key.alt) {
        for (const auto way_out : {winrt::kCancel, winrt::kNo, winrt::kOk})
            if (std::find(dialog.buttons.begin(), dialog.buttons.end(), way_out) !=
                dialog.buttons.end())
                return way_out;
        return std::nullopt;
    }
    // The limit keeps curses key codes, which lie above it, from being compared as letters. If two
    // labels start alike, the leftmost button is taken.
    if (key.code > 0 && key.code < 128)
        for (const auto button : dialog.buttons)
            if (std::toupper(LabelOf(button)[0]) == std::toupper(key.code))
                return button;
    return std::nullopt;
}

std::optional<Button> DialogClick(const MessageDialog& dialog, const ScreenArea& area, int row,
                                  int column) {
    const Layout layout = LayoutOf(dialog, area);
    if (row != layout.button_row)
        return std::nullopt;
    for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
        const int start = layout.button_columns[i];
        // The end is exclusive, so the blank column between two buttons belongs to neither.
        if (column >= start && column < start + Columns(ButtonText(dialog.buttons[i])))
            return dialog.buttons[i];
    }
    return std::nullopt;
}

void PaintDialog(WINDOW* screen, const MessageDialog& dialog, ColourPairs& colours,
                 const ScreenArea& area) {
    const Layout layout = LayoutOf(dialog, area);
    // A frame needs two rows and two columns. A narrower box would make inner negative, and its
    // conversion to an unsigned length below would ask for a huge string.
    if (layout.width < 2 || layout.height < 2)
        return;
    const attr_t face = colours.Attribute(kBlack, kFace);
    const int inner = layout.width - 2;
    std::string rule;
    for (int i = 0; i < inner; ++i)
        rule += "─";
    const auto put = [&](int row, int column, const std::string& text, attr_t attribute) {
        wattrset(screen, attribute);
        mvwaddstr(screen, row, column, text.c_str());
    };
    // The caption sits in the top rule; the frame is drawn as text, as the window's sheet is.
    put(layout.top, layout.left, "┌" + rule + "┐", face);
    const std::string caption = Fit(" " + dialog.request.caption + " ", inner);
    put(layout.top, layout.left + 1 + (inner - Columns(caption)) / 2, caption,
        colours.Attribute(kWhite, kTitle) | A_BOLD);
    const int bottom = layout.top + layout.height - 1;
    // The blanks wipe whatever was under the box, so the text and buttons have to be painted after
    // this.
    for (int row = layout.top + 1; row < bottom; ++row)
        put(row, layout.left, "│" + std::string(static_cast<std::size_t>(inner), ' ') + "│", face);
    put(bottom, layout.left, "└" + rule + "┘", face);
    // Leaves out the caption row and the blank row above the buttons: with top 9 and buttons on
    // row 12, one row is left, row 10.
    const int text_rows = std::max(0, layout.button_row - 2 - layout.top);
    for (int i = 0; i < text_rows && i < static_cast<int>(layout.lines.size()); ++i) {
        // When lines are left over, the last row shows the cut mark instead of its own line: five
        // lines in three rows appear as two lines and the mark.
        const bool last_shown =
            i + 1 == text_rows && text_rows < static_cast<int>(layout.lines.size());
        put(layout.top + 1 + i, layout.left + 2,
            last_shown ? std::string(kCutMark)
                       : Fit(layout.lines[static_cast<std::size_t>(i)], inner - 2),
            face);
    }
    // Buttons are cut at the dialog's right edge: curses would carry the rest onto the next row.
    const int right = layout.left + layout.width - 1;
    for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
        const int room = right - layout.button_columns[i];
        // Columns grow from button to button, so once one starts past the edge the rest do too. In
        // a box two rows high the button row falls on the caption's, and no buttons are drawn.
        if (room <= 0 || layout.button_row <= layout.top)
            break;
        put(layout.button_row, layout.button_columns[i], Head(ButtonText(dialog.buttons[i]), room),
            face | (static_cast<int>(i) == dialog.highlighted ? A_REVERSE : A_NORMAL));
    }
    wattrset(screen, A_NORMAL);
}

} // namespace terminal
