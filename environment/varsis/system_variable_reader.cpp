// The system-variable reader LEERVSV: answers from the installed source and records the newest
// reads.
#include "environment/common/kept_records.h"
#include "environment/varsis/variable_source.h"
#include "platform/system_variables.h"

#include <mutex>
#include <utility>

namespace varsis {
namespace {

// Holds the process-wide state of the system-variable reader: the installed source and the list of
// reads, both guarded by one mutex. LEERVSV notes each read, takes its own reference to the source
// and then asks it for the value. The functions in varsis swap the source or copy and clear the
// list under the same mutex.
struct Reader {
    std::mutex mutex;
    std::shared_ptr<VariableSource> source;
    std::vector<VariableRead> reads;
};

Reader& TheReader() {
    static Reader reader;
    return reader;
}

} // namespace

void InstallSource(std::shared_ptr<VariableSource> source) {
    auto& reader = TheReader();
    std::lock_guard lock(reader.mutex);
    reader.source = std::move(source);
}

std::shared_ptr<VariableSource> InstalledSource() {
    auto& reader = TheReader();
    std::lock_guard lock(reader.mutex);
    return reader.source;
}

std::vector<VariableRead> Reads() {
    auto& reader = TheReader();
    std::lock_guard lock(reader.mutex);
    return reader.reads;
}

void ClearReads() {
    auto& reader = TheReader();
    std::lock_guard lock(reader.mutex);
    reader.reads.clear();
}

} // namespace varsis

std::string VARSIS::LEERVSV(std::string_view identifier, std::string_view description,
                            std::string_view type_name, std::string_view default_value) {
    auto& reader = varsis::TheReader();
    std::shared_ptr<varsis::VariableSource> source;
    {
        std::lock_guard lock(reader.mutex);
        // Recorded before the source is asked, so a read appears in the list even when no source
        // is installed or the variable turns out to be undefined.
        kept::Append(reader.reads,
                     varsis::VariableRead{std::string(identifier), std::string(description),
                                          std::string(type_name), std::string(default_value)});
        // The copied pointer keeps the source alive through the question even if InstallSource
        // replaces it meanwhile.
        source = reader.source;
    }
    // Asked outside the lock: a source may take its time.
    std::optional<std::string> value = source ? source->Value(identifier) : std::nullopt;
    // Only a missing value yields the default: a source answering with empty text gives empty
    // text, even if the default is "N".
    return value ? std::move(*value) : std::string(default_value);
}
