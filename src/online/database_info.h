// One row of the database's table list; the list query fills only the name.
#pragma once

#include <string>

#include "platform/sql/table.h"

namespace online {

struct DatabaseInfo {
    int seq = 0;
    std::string name;
    std::string file;

    // Describes the rows of the table list, read from "sqlite_master".
    static const engine::sql::Table<DatabaseInfo>& table();
};

}  // namespace online
