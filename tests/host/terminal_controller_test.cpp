// Keys and clicks on the tree window become the input a person means, for the controls that can
// take it.
#include <curses.h>
#include <gtest/gtest.h>

#include "environment/frontends/terminal/cell_layout.h"
#include "environment/frontends/terminal/line_editor.h"
#include "environment/frontends/terminal/window_controller.h"
#include "window/window_definition.h"

namespace {

using terminal::Key;
using winrt::Input;
using winrt::InputKind;

// The tree window as a snapshot: rows 1 (closed node), 4 (open node) and its leaf 5 are shown.
class TreeWindowKeys : public ::testing::Test {
  protected:
    TreeWindowKeys() {
        snapshot_.definition = &kevo::TreeWindowDefinition();
        snapshot_.opened = true;
        snapshot_.hidden = false;
        snapshot_.active_hot_keys = {winrt::kKeyAltF12, winrt::kKeyAltF11};
        for (const auto& definition : snapshot_.definition->controls) {
            winrt::ControlSnapshot control;
            control.number = definition.number;
            control.kind = definition.kind;
            snapshot_.controls.push_back(control);
        }
        auto& tree = Control(kevo::kList1);
        tree.rows =
            winrt::SharedRows<winrt::TreeRow>({Row(1, 1, winrt::NodeMark::Closed, "Administracion"),
                                               Row(4, 1, winrt::NodeMark::Open, "Ayuda"),
                                               Row(5, 2, winrt::NodeMark::Leaf, "Registro")},
                                              1);
        tree.selected_row = 4;
        std::vector<winrt::DropRow> choices;
        for (int position = 1; position <= 5; ++position)
            choices.push_back({position, "row " + std::to_string(position)});
        Control(kevo::kList2).choices = winrt::SharedRows<winrt::DropRow>(std::move(choices), 2);
        snapshot_.focus = kevo::kLocFind;
        terminal::SyncView(snapshot_, view_);
    }

    static winrt::TreeRow Row(int position, int depth, winrt::NodeMark mark, std::string text) {
        winrt::TreeRow row;
        row.position = position;
        row.depth = depth;
        row.mark = mark;
        row.text = std::move(text);
        return row;
    }

    // The window took every input so far and selected the row the keys asked for.
    void WindowTakes() {
        if (view_.pending_row != 0)
            Control(kevo::kList1).selected_row = view_.pending_row;
        view_.pending_ticket = snapshot_.inputs_taken = ++tickets_;
        terminal::SyncView(snapshot_, view_);
    }

    winrt::ControlSnapshot& Control(int number) {
        for (auto& control : snapshot_.controls)
            if (control.number == number)
                return control;
        throw std::logic_error("no such control");
    }

    std::vector<Input> Keys(std::initializer_list<Key> keys) {
        std::vector<Input> all;
        for (const auto key : keys) {
            auto inputs = terminal::InputForKey(snapshot_, view_, key);
            all.insert(all.end(), inputs.begin(), inputs.end());
        }
        return all;
    }

    std::vector<Input> Click(int control, int row_offset, int column_offset, bool double_click) {
        for (const auto& definition : snapshot_.definition->controls)
            if (definition.number == control) {
                const auto box = terminal::ControlCells(definition);
                return terminal::InputForClick(snapshot_, view_, box.row + row_offset,
                                               box.column + column_offset, double_click);
            }
        return {};
    }

    winrt::WindowSnapshot snapshot_;
    terminal::WindowView view_;
    std::uint64_t tickets_ = 0;
};

void ExpectInput(const std::vector<Input>& inputs, InputKind kind, int control, int row = 0) {
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].kind, kind);
    EXPECT_EQ(inputs[0].control, control);
    EXPECT_EQ(inputs[0].row, row);
}

TEST_F(TreeWindowKeys, TabFollowsTheDefinitionAndSkipsWhatCannotTakeKeys) {
    Control(kevo::kButton7).disabled = true;
    Control(kevo::kButton4).hidden = true;
    EXPECT_EQ(terminal::FocusOrder(snapshot_),
              (std::vector<int>{kevo::kButton1, kevo::kList1, kevo::kLocExact, kevo::kLocFind,
                                kevo::kList2, kevo::kButton8}));
    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        Keys({{'\t'}});
        visited.push_back(view_.focus);
    }
    EXPECT_EQ(visited, (std::vector<int>{kevo::kList2, kevo::kButton8, kevo::kButton1, kevo::kList1,
                                         kevo::kLocExact, kevo::kLocFind}));
    Keys({{KEY_BTAB}, {KEY_BTAB}});
    EXPECT_EQ(view_.focus, kevo::kList1);
}

TEST_F(TreeWindowKeys, TypedTextGoesToTheEntryWhenConfirmedOrLeft) {
    EXPECT_TRUE(Keys({{'n'}, {0xC3}, {0xB1}, {'o'}, {KEY_BACKSPACE}, {KEY_BACKSPACE}}).empty());
    EXPECT_EQ(view_.entry.text, "n");
    const auto confirmed = Keys({{'\r'}});
    ExpectInput(confirmed, InputKind::TypeText, kevo::kLocFind);
    EXPECT_EQ(confirmed[0].text, "n");
    EXPECT_TRUE(confirmed[0].confirm);

    Keys({{'x'}});
    const auto left = Keys({{'\t'}});
    ExpectInput(left, InputKind::TypeText, kevo::kLocFind);
    EXPECT_EQ(left[0].text, "nx");
    EXPECT_FALSE(left[0].confirm);
}

// The entry edits as a line editor does; what the cells show scrolls with the cursor and marks
// the ends it cuts.
TEST(EntryEditing, KeysEditAtTheCursorAndTheCellsFollowIt) {
    struct Case {
        std::vector<int> keys;
        std::string text;
        int cursor;
        std::string cells; // the entry's 4 cells
    };
    const auto typed = [](std::string_view text) {
        std::vector<int> keys;
        for (const char byte : text)
            keys.push_back(static_cast<unsigned char>(byte));
        return keys;
    };
    const auto then = [](std::vector<int> keys, std::initializer_list<int> more) {
        keys.insert(keys.end(), more);
        return keys;
    };
    const auto consultas = typed("consultas");
    const std::vector<Case> cases = {
        {consultas, "consultas", 9, "…as "},
        {then(consultas, {KEY_LEFT, KEY_LEFT, KEY_LEFT}), "consultas", 6, "…lt…"},
        {then(consultas, {KEY_HOME}), "consultas", 0, "con…"},
        {then(consultas, {KEY_HOME, KEY_DC, KEY_END}), "onsultas", 8, "…as "},
        {then(consultas, {KEY_HOME, KEY_RIGHT, 'X'}), "cXonsultas", 2, "cXo…"},
        {then(typed("ab cd  "), {23}), "ab ", 3, "ab  "},          // Ctrl+W: the word and blanks
        {then(typed("ab cd"), {KEY_LEFT, 23}), "ab d", 3, "ab d"}, // only what is before the cursor
        {then(typed("ab cd"), {KEY_LEFT, 21}), "d", 0, "d   "},    // Ctrl+U
        {then(typed("ñu"), {KEY_LEFT, KEY_BACKSPACE}), "u", 0, "u   "}, // by characters
        {then(typed("ab"), {KEY_END, KEY_RIGHT, KEY_DC}), "ab", 2, "ab  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        terminal::LineEdit line;
        for (const int key : c.keys) {
            EXPECT_TRUE(terminal::EditLine(line, key));
            terminal::ShowLine(line, 4);
        }
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.cursor, c.cursor);
        EXPECT_EQ(terminal::ShowLine(line, 4).cells, c.cells);
    }
    terminal::LineEdit line;
    EXPECT_FALSE(terminal::EditLine(line, KEY_F(5)));
}

TEST_F(TreeWindowKeys, AcceleratorsAndHotKeysReachOnlyWhatCanTakeThem) {
    struct Case {
        Key key;
        std::optional<Input> expected;
    };
    const std::vector<Case> cases = {
        {{'e', true}, Input::Press(kevo::kButton7)},
        {{'D', true}, Input::Press(kevo::kButton1)},
        {{'c', true}, std::nullopt}, // "Contraer Todo" has no accelerator
        {{KEY_F(12), true}, Input::HotKey(winrt::kKeyAltF12)},
        {{KEY_F(12), false}, Input::HotKey(winrt::kKeyAltF12)},
        {{KEY_F(11), false}, Input::HotKey(winrt::kKeyAltF11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.code);
        const auto inputs = Keys({c.key});
        if (!c.expected) {
            EXPECT_TRUE(inputs.empty());
            continue;
        }
        ASSERT_EQ(inputs.size(), 1u);
        EXPECT_EQ(inputs[0].kind, c.expected->kind);
        EXPECT_EQ(inputs[0].control, c.expected->control);
        EXPECT_EQ(inputs[0].key, c.expected->key);
    }
    Control(kevo::kButton7).disabled = true;
    EXPECT_TRUE(Keys({{'e', true}}).empty());
    snapshot_.active_hot_keys.clear();
    EXPECT_TRUE(Keys({{KEY_F(12), true}}).empty());
}

TEST_F(TreeWindowKeys, TreeListMovesOpensClosesAndAccepts) {
    view_.focus = kevo::kList1;
    ExpectInput(Keys({{'-'}}), InputKind::ToggleNode, kevo::kList1, 4);
    ExpectInput(Keys({{KEY_LEFT}}), InputKind::ToggleNode, kevo::kList1, 4);
    EXPECT_TRUE(Keys({{'+'}}).empty());                                  // already open
    ExpectInput(Keys({{'\r'}}), InputKind::ToggleNode, kevo::kList1, 4); // Enter on a branch
    ExpectInput(Keys({{KEY_DOWN}}), InputKind::SelectRow, kevo::kList1, 5);
    WindowTakes();
    ExpectInput(Keys({{'\r'}}), InputKind::AcceptRow, kevo::kList1, 5);
    ExpectInput(Keys({{'a'}}), InputKind::SelectRow, kevo::kList1, 1); // a letter jumps, wrapping
    WindowTakes();
    ExpectInput(Keys({{'A'}}), InputKind::SelectRow, kevo::kList1, 4);
    WindowTakes();
    EXPECT_TRUE(Keys({{'z'}}).empty());
    ExpectInput(Keys({{'r'}}), InputKind::SelectRow, kevo::kList1, 5);
    WindowTakes();
    ExpectInput(Keys({{KEY_HOME}}), InputKind::SelectRow, kevo::kList1, 1);
    WindowTakes();
    EXPECT_TRUE(Keys({{KEY_UP}}).empty()); // already the first row
    ExpectInput(Keys({{KEY_RIGHT}}), InputKind::ToggleNode, kevo::kList1, 1);
    ExpectInput(Keys({{KEY_NPAGE}}), InputKind::SelectRow, kevo::kList1, 5);
    WindowTakes();
    Control(kevo::kList1).selected_row = 3; // found by a search, inside a closed branch
    ExpectInput(Keys({{'\r'}}), InputKind::AcceptRow, kevo::kList1, 3);
    EXPECT_TRUE(Keys({{'+'}}).empty());
}

TEST_F(TreeWindowKeys, KeysFasterThanTheWindowMoveOnFromTheRowAskedFor) {
    view_.focus = kevo::kList1;
    Control(kevo::kList1).selected_row = 1;
    ExpectInput(Keys({{KEY_DOWN}}), InputKind::SelectRow, kevo::kList1, 4);
    view_.pending_ticket = 7;
    ExpectInput(Keys({{KEY_DOWN}}), InputKind::SelectRow, kevo::kList1, 5);
    view_.pending_ticket = 8;
    snapshot_.inputs_taken = 7; // the window took the first, not the second
    terminal::SyncView(snapshot_, view_);
    ExpectInput(Keys({{KEY_UP}}), InputKind::SelectRow, kevo::kList1, 4);
    view_.pending_ticket = 9;
    snapshot_.inputs_taken = 9;
    Control(kevo::kList1).selected_row = 1; // and then moved the selection itself
    terminal::SyncView(snapshot_, view_);
    ExpectInput(Keys({{KEY_DOWN}}), InputKind::SelectRow, kevo::kList1, 4);
}

TEST_F(TreeWindowKeys, DropDownListOpensMovesAndChooses) {
    view_.focus = kevo::kList2;
    EXPECT_TRUE(Keys({{'\r'}}).empty());
    EXPECT_TRUE(view_.drop_open);
    EXPECT_TRUE(Keys({{KEY_DOWN}, {KEY_DOWN}}).empty());
    ExpectInput(Keys({{'\r'}}), InputKind::ChooseRow, kevo::kList2, 3);
    EXPECT_FALSE(view_.drop_open);
    Keys({{' '}, {KEY_END}, {KEY_RIGHT}});
    EXPECT_EQ(view_.drop_shift, 5); // scrolled as far as the widest choice, "row 5"
    Keys({{KEY_LEFT}, {KEY_LEFT}});
    EXPECT_EQ(view_.drop_shift, 0);
    EXPECT_TRUE(Keys({{27}}).empty());
    EXPECT_FALSE(view_.drop_open);
    Keys({{KEY_DOWN}, {'\t'}}); // Tab closes the open list and moves on
    EXPECT_FALSE(view_.drop_open);
    EXPECT_EQ(view_.focus, kevo::kButton7);
}

TEST_F(TreeWindowKeys, ClicksPressSelectAcceptAndToggle) {
    ExpectInput(Click(kevo::kButton8, 0, 3, false), InputKind::PressButton, kevo::kButton8);
    ExpectInput(Click(kevo::kLocExact, 0, 1, false), InputKind::ToggleCheck, kevo::kLocExact);
    ExpectInput(Click(kevo::kList1, 2, 10, false), InputKind::SelectRow, kevo::kList1, 5);
    ExpectInput(Click(kevo::kList1, 2, 10, true), InputKind::AcceptRow, kevo::kList1, 5);
    const int mark = terminal::MarkColumn(0, 1);
    ExpectInput(Click(kevo::kList1, 0, mark, false), InputKind::ToggleNode, kevo::kList1, 1);
    EXPECT_TRUE(Click(kevo::kList1, 20, 10, false).empty()); // below the last row
    Control(kevo::kButton8).hidden = true;
    EXPECT_TRUE(Click(kevo::kButton8, 0, 3, false).empty());
}

TEST_F(TreeWindowKeys, WindowFocusAndTextWinOverTheView) {
    view_.focus = kevo::kButton1;
    snapshot_.focus = kevo::kList1;
    Control(kevo::kLocFind).text = "Registro";
    terminal::SyncView(snapshot_, view_);
    EXPECT_EQ(view_.focus, kevo::kList1);
    EXPECT_EQ(view_.entry.text, "Registro");
    view_.focus = kevo::kButton1; // the person moved on; the same window focus is not forced again
    terminal::SyncView(snapshot_, view_);
    EXPECT_EQ(view_.focus, kevo::kButton1);
    Control(kevo::kButton1).hidden = true;
    terminal::SyncView(snapshot_, view_);
    EXPECT_EQ(view_.focus, kevo::kList1);
}

} // namespace
