/*
 * Maps the four account fields to columns once, on the first call; later calls return the same
 * static table, keyed by login name.
 */
#include "online/user.h"

namespace online {

const engine::sql::Table<User>& User::table() {
    using namespace engine::sql;
    static const Table<User> t = Table<User>("User")
                                     .column("UserName", &User::UserName, PrimaryKey)
                                     .column("Password", &User::Password)
                                     .column("Name", &User::Name)
                                     .column("AI", &User::AI);
    return t;
}

}  // namespace online
