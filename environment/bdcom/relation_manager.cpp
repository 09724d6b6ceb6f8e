// Opens and closes one table; a table that cannot be opened is reported through its manager's
// error manager.
#include "environment/bdcom/file_manager_state.h"
#include "environment/bdcom/installed_table_source.h"

RelationManager::RelationManager(FileManager& file) : file_(file) {}

int RelationManager::Open() {
    if (!bdcom::InstalledTableSource()->Open(file_.TableName())) {
        if (file_.Errors() != nullptr)
            file_.Errors()->Throw(bdcom::kCannotOpenTable,
                                  "cannot open table " + std::string(file_.TableName()));
        return bdcom::kCannotOpenTable;
    }
    file_.state_->open = true;
    file_.state_->position = 0;
    return 0;
}

int RelationManager::Close() {
    if (!file_.state_->open)
        return bdcom::kTableNotOpen;
    bdcom::InstalledTableSource()->Close(file_.TableName());
    file_.state_->open = false;
    return 0;
}
