// The menu queue operations: appending entries and groups under the security service's answers,
// finishing the built tree and opening or closing all of its nodes.
#include "menu/entry_queue.h"

#include <cstdlib>
#include <string>

#include "menu/access_check.h"
#include "platform/security.h"
#include "platform/shared_data.h"

namespace kevo {

namespace {

constexpr std::int32_t kNormalForeground = 0;          // black
constexpr std::int32_t kNormalBackground = -1;         // the list's default
constexpr std::int32_t kSelectedForeground = 0xFFFFFF; // white
constexpr std::int32_t kSelectedBackground = 0x2FAAFB; // orange
constexpr std::int32_t kDefaultDepth = 2;

void StoreSccAnswer(SccAnswerFields& fields, std::string_view answer) {
    fields.SCCNOEJEC = answer;
    fields.SCCVER = answer.size() > 1 ? answer.substr(1) : std::string_view{};
}

// The last three digits of the rows' 1-based positions, counted up row by row instead of divided
// out of each position, and written digit by digit into the field: gathering them in a little
// array first made the processor wait for the array's bytes at every row.
class OrderDigits {
  public:
    // Moves to the next position and writes its digits into the entry.
    void WriteNext(QPRCShortFields& entry) {
        if (++ones_ > '9') {
            ones_ = '0';
            if (++tens_ > '9') {
                tens_ = '0';
                hundreds_ = hundreds_ == '9' ? '0' : static_cast<char>(hundreds_ + 1);
            }
        }
        entry.ORDEN.SetAt(1, hundreds_);
        entry.ORDEN.SetAt(2, tens_);
        entry.ORDEN.SetAt(3, ones_);
    }

  private:
    char hundreds_ = '0';
    char tens_ = '0';
    char ones_ = '0';
};

// Of the entry buffer or of a row in the queue.
template <class Entry> void SetColours(Entry& entry) {
    entry.NORMALFG = kNormalForeground;
    entry.NORMALBG = kNormalBackground;
    entry.SELECTEDFG = kSelectedForeground;
    entry.SELECTEDBG = kSelectedBackground;
}

std::int32_t DepthAt(const QPRCQueue& queue, int position) {
    return position <= queue.Count() ? std::abs(queue.ShortFields(position).LEVEL) : 0;
}

bool EntryGranted(const TreeAppState& state, std::string_view key) {
    return state.loc.EntryCheck != "1" || UserMayUse(state, text::TrimRight(key));
}

// Sets loc.GroupAdded and, when it asks, loc.SccAnswer. Kept out of ShownAs, which every entry
// row calls: inlined, its saving of registers came with every entry.
[[gnu::noinline]] RowShown AnswerForGroup(TreeAppState& state, std::string_view process,
                                          std::string_view key) {
    state.loc.GroupAdded = 0;
    RowShown shown = RowShown::AsWritten;
    if (state.loc.GroupCheck == "1") {
        const std::string answer = ZEGLIB::LEERSCC(ZEG::APLICACION.Get(), text::TrimRight(process),
                                                   text::TrimRight(key), ZEG::GRUPO.Get());
        StoreSccAnswer(state.loc.SccAnswer, answer);
        if (state.loc.SccAnswer.SCCNOEJEC == "1") {
            // Restricted: shown disabled keeps the node without a key, anything else hides it.
            if (!text::EqualIgnoringCase(state.loc.SccAnswer.SCCVER.View(), "D"))
                return RowShown::Hidden;
            shown = RowShown::WithoutKey;
        }
    }
    state.loc.GroupAdded = 1;
    return shown;
}

// The entry buffer appended as a row of the given kind; its position, or 0.
int AddBuffer(TreeAppState& state, AddKind kind) {
    QPRCEntryView entry = TrimmedView(state.Entry);
    const RowShown shown = ShownAs(state, entry.PROCEDIMIENTO, entry.PROCESO, kind);
    if (shown == RowShown::Hidden)
        return 0;
    if (shown == RowShown::WithoutKey)
        entry.PROCEDIMIENTO = {};
    return state.QPRC.Add(entry);
}

} // namespace

RowShown ShownAs(TreeAppState& state, std::string_view key, std::string_view process,
                 AddKind kind) {
    if (kind == AddKind::Group)
        return AnswerForGroup(state, process, key);
    return EntryGranted(state, key) ? RowShown::AsWritten : RowShown::Hidden;
}

void AddEntry(TreeAppState& state) {
    AddBuffer(state, AddKind::Entry);
}

void AddGroup(TreeAppState& state) {
    if (const int added = AddBuffer(state, AddKind::Group))
        state.Entry.PROCEDIMIENTO = state.QPRC[added].PROCEDIMIENTO;
}

void ColourEntry(TreeAppState& state) {
    SetColours(state.Entry);
}

// The rows are rewritten where they lie; the entry buffer ends up holding the last row, as if each
// had been loaded into it in turn.
void FinishEntries(TreeAppState& state) {
    const int count = state.QPRC.Count();
    OrderDigits order;
    for (int position = 1; position <= count; ++position) {
        QPRCShortFields& row = state.QPRC.ShortFields(position);
        order.WriteNext(row);
        if (row.LEVEL == 0)
            row.LEVEL = kDefaultDepth;
        SetColours(row);
    }
    state.QPRC.Get(count, state.Entry);
}

void CollapseAll(TreeAppState& state) {
    const int count = state.QPRC.Count();
    for (int position = 1; position <= count; ++position) {
        const std::int32_t next_depth = DepthAt(state.QPRC, position + 1);
        std::int32_t& level = state.QPRC.ShortFields(position).LEVEL;
        const std::int32_t depth = std::abs(level);
        level = depth < next_depth ? -depth : depth;
    }
    state.loc.Position = 1;
    state.QPRC.Get(1, state.Entry); // an empty queue leaves the buffer as it was
    if (state.window != nullptr)
        winrt::Display(*state.window);
}

void ExpandAll(TreeAppState& state) {
    const int count = state.QPRC.Count();
    for (int position = 1; position <= count; ++position) {
        std::int32_t& level = state.QPRC.ShortFields(position).LEVEL;
        level = std::abs(level);
    }
    state.QPRC.Get(count, state.Entry);
}

} // namespace kevo
