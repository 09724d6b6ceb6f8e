// The manager of one shared table on one thread, reading through the installed table source.
#include "environment/bdcom/file_manager_state.h"
#include "environment/bdcom/installed_table_source.h"

// Reads a table forward, one record at a time, into a buffer that Field then looks names up in.
// Next delivers records only while the open flag is set, which RelationManager::Open does through
// the shared State. The source is looked up again on each call and not kept here.
FileManager::FileManager(std::string_view table_name)
    : table_name_(table_name), state_(std::make_unique<State>()) {}

FileManager::~FileManager() = default;

std::string FileManager::DriverName() const {
    return bdcom::InstalledTableSource()->DriverName(table_name_);
}

std::string FileManager::SendDriverCommand(std::string_view command) {
    return bdcom::InstalledTableSource()->SendDriverCommand(table_name_, command);
}

void FileManager::ClearBuffer() {
    state_->buffer.clear();
}

void FileManager::SetToStart() {
    state_->position = 0;
}

int FileManager::Next() {
    if (!state_->open) {
        ClearBuffer();
        return bdcom::kTableNotOpen;
    }
    // Positions are 1-based, so position 0 asks for record 1. The position advances only after a
    // successful read, so a failed Next leaves it where it was.
    auto record = bdcom::InstalledTableSource()->Record(table_name_, state_->position + 1);
    if (!record) {
        ClearBuffer();
        return bdcom::kNoRecord;
    }
    ++state_->position;
    state_->buffer = std::move(*record);
    return 0;
}

std::string FileManager::Field(std::string_view field_name) const {
    const auto found = state_->buffer.find(field_name);
    return found == state_->buffer.end() ? std::string() : found->second;
}
