// The state of one run of the tree-window procedure: its menu queue with the entry buffer, its
// loc: variables and the two queues it hands to the security definition. The menu, the window and
// the dispatcher all work on the instance of the window they run in; it lives apart from all three
// so that their folders depend on it and never on each other for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/fixed_text.h"
#include "platform/menu_entry_queue.h"
#include "platform/security.h"
#include "platform/window_runtime.h"
#include "state/folded_texts.h"

namespace kevo {

using text::FixedText;

struct SccAnswerFields {
    FixedText<1> SCCNOEJEC;
    FixedText<1> SCCVER;
};

// The window's loc: variables (loc:EntryCheck is loc.EntryCheck).
struct TreeLocals {
    FixedText<255> find;
    std::uint8_t exact = 0;
    std::int32_t Position = 0;
    FixedText<1> EntryCheck;
    FixedText<1> GroupCheck;
    std::uint8_t GroupAdded = 0;
    SccAnswerFields SccAnswer;
    FixedText<1> ManejoDotacion;
    std::int32_t Thread = 0;
    FixedText<1> HideTree;
    FixedText<255> LaunchParameters;
    FixedText<255> Executable;
    FixedText<255> CommandLine;
    FixedText<25> CallerProcess;
    std::uint8_t RightsSum = 0;
    std::int32_t AcceptedRow = 0;
};

// The row a branch of the menu wrote last into the entry buffer: its level, its texts as written,
// and whether it was appended (the buffer then holds the texts of the queue's last entry).
struct WrittenRow {
    std::int32_t level = 0;
    QPRCPackedTexts texts;
    bool appended = false;
};

// What a menu build keeps while it is under way.
struct MenuBuildUnderWay {
    std::unique_ptr<ZEGLIB::AccessChecks> checks; // the security checks taken for the build
    // Written into the entry buffer once, when the build's branches are done.
    std::optional<WrittenRow> last_row;
};

struct TreeAppState {
    QPRCQueue QPRC;
    QPRCRecord Entry; // the entry buffer: QPRC:TEXTO is Entry.TEXTO
    TreeLocals loc;
    ZEGLIB::ControlQueue ZEGQUEUECTL;
    ZEGLIB::FieldQueue ZEGQUEUECMP;
    winrt::Window* window = nullptr; // none while the tree is built without a window
    // Set when the user chose to continue a search from the beginning: the repeat examines row 1
    // itself instead of the row after the selected one.
    bool search_from_first_row = false;
    // The menu build under way; none outside a build.
    std::optional<MenuBuildUnderWay> build;
    // The rows' texts as the search compares them, folded again after the queue changed.
    FoldedTexts search_texts;
};

} // namespace kevo
