/*
 * Reads each row from the queue on request and keeps no copy, so a level stored here shows the
 * next time a list asks for that row.
 */
#include "window/queue_list_source.h"

namespace kevo {

int QueueListSource::Count() const {
    return queue_.Count();
}

winrt::ListRow QueueListSource::Row(int position) const {
    if (!queue_.Inside(position))
        return {};
    const QPRCEntryView entry = queue_[position];
    winrt::ListRow row;
    row.text = entry.TEXTO;
    row.normal_fg = entry.NORMALFG;
    row.normal_bg = entry.NORMALBG;
    row.selected_fg = entry.SELECTEDFG;
    row.selected_bg = entry.SELECTEDBG;
    row.icon = entry.ICONO;
    row.level = entry.LEVEL;
    return row;
}

void QueueListSource::SetLevel(int position, std::int32_t level) {
    if (queue_.Inside(position))
        queue_.ShortFields(position).LEVEL = level;
}

std::uint64_t QueueListSource::Generation() const {
    // The same number SearchTexts compares to decide whether its folded texts are still current.
    return queue_.Generation();
}

} // namespace kevo
