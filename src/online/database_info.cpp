/*
 * Builds the column mapping for DatabaseInfo on the first call and returns that same shared table
 * on each later one.
 */
#include "online/database_info.h"

namespace online {

const engine::sql::Table<DatabaseInfo>& DatabaseInfo::table() {
    static const engine::sql::Table<DatabaseInfo> t =
        engine::sql::Table<DatabaseInfo>("sqlite_master")
            .column("seq", &DatabaseInfo::seq)
            .column("name", &DatabaseInfo::name)
            .column("file", &DatabaseInfo::file);
    return t;
}

}  // namespace online
