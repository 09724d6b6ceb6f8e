// The path comes from the runtime's rule for a tree list's rows, over the menu's queue.
#include "environment/host/menu_listing.h"

#include <cstdlib>

#include "environment/host/json_text.h"
#include "environment/runtime/tree_rows.h"

namespace host {
namespace {

// The rows as a tree list would show them; nothing reshapes them.
class RowsSource : public winrt::ListSource {
  public:
    // Keeps a reference to the queue, not a copy, so the vector must outlive the source and keep
    // its size; ListedRows holds both within one call.
    explicit RowsSource(const std::vector<QPRCRecord>& rows) : rows_(rows) {}
    int Count() const override { return static_cast<int>(rows_.size()); }
    winrt::ListRow Row(int position) const override {
        winrt::ListRow row;
        // Positions count from 1 while the vector counts from 0. A position below 1 or past
        // Count() gives a default row instead of a read outside the queue.
        if (position < 1 || position > Count())
            return row;
        const QPRCRecord& record = rows_[static_cast<std::size_t>(position - 1)];
        row.text = record.TEXTO.Trimmed();
        row.level = record.LEVEL;
        return row;
    }
    // Does nothing because the rows are borrowed as const; a level change asked for through the
    // source leaves the queue as it was stored.
    void SetLevel(int, std::int32_t) override {}

  private:
    const std::vector<QPRCRecord>& rows_;
};

void WriteJson(const std::vector<ListedRow>& rows, std::ostream& out) {
    WriteJsonObjects(
        rows.size(),
        [&rows](std::size_t i) -> std::vector<JsonField> {
            const ListedRow& row = rows[i];
            return {
                {"order", row.order},   {"level", row.level}, {"stored_level", row.stored_level},
                {"text", row.text},     {"key", row.key},     {"process", row.process},
                {"branch", row.branch}, {"path", row.path}};
        },
        out);
}

} // namespace

std::vector<ListedRow> ListedRows(const std::vector<QPRCRecord>& rows) {
    const RowsSource source(rows);
    // Worked out once for the whole list, before the loop, since a row's path depends on the rows
    // above it. Entry 0 belongs to position 1.
    std::vector<std::string> paths = winrt::JoinedPaths(source);
    std::vector<ListedRow> listed;
    listed.reserve(rows.size());
    for (int position = 1; position <= source.Count(); ++position) {
        const QPRCRecord& row = rows[static_cast<std::size_t>(position - 1)];
        const int depth = std::abs(row.LEVEL);
        // The minus sign is kept only for a row that has something to close: a stored -2 is listed
        // as -2 on a node but as 2 on a leaf, while a stored 2 is 2 on both.
        const bool node = winrt::MarkOf(source, position) != winrt::NodeMark::Leaf;
        listed.push_back({std::string(row.ORDEN.Trimmed()), node && row.LEVEL < 0 ? -depth : depth,
                          row.LEVEL, std::string(row.TEXTO.Trimmed()),
                          std::string(row.PROCEDIMIENTO.Trimmed()),
                          std::string(row.PROCESO.Trimmed()), std::string(row.MODULO.Trimmed()),
                          std::move(paths[static_cast<std::size_t>(position - 1)])});
    }
    return listed;
}

void WriteListing(const std::vector<ListedRow>& rows, ListingFormat format, std::ostream& out) {
    if (format == ListingFormat::Json)
        return WriteJson(rows, out);
    // Plain and Tsv share this code and differ in two columns, so the heading and the row loop
    // must test the flag at the same places to stay aligned.
    const bool tsv = format == ListingFormat::Tsv;
    out << "order\tlevel\t" << (tsv ? "stored_level\t" : "") << "text\tkey\tprocess\tbranch"
        << (tsv ? "\tpath" : "") << "\n";
    for (const ListedRow& row : rows) {
        out << row.order << '\t' << row.level << '\t';
        if (tsv)
            out << row.stored_level << '\t';
        out << row.text << '\t' << row.key << '\t' << row.process << '\t' << row.branch;
        if (tsv)
            out << '\t' << row.path;
        out << '\n';
    }
}

} // namespace host
