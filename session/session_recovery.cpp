// The working table as the recovery of a session cut short keeps it and takes it back.

#include "session/session.h"
#include "table/table_file.h"

namespace lumivo {

std::optional<std::string> Session::unsavedTableBytes() const {
    if (!Modified_) {
        return std::nullopt;
    }
    return TableFileBytes(StringGrid1_);
}

void Session::takeRecoveredTable(std::string_view bytes) {
    noteTableEdited();
    takeEditedTable(TableFromFileBytes(bytes));
}

}  // namespace lumivo
