#include "online/account_tools.h"

#include "online/account_database.h"
#include "online/account_service.h"
#include "online/login_table.h"
#include "online/server_settings_file.h"
#include "platform/core/random.h"

namespace online {
namespace {

// Runs routine on the account service of dataFolder's database and settings; -1 when the
// database cannot be opened.
template <typename Routine>
int withService(const std::filesystem::path& dataFolder, Routine routine) {
    auto db = AccountDatabase::MakeSureServerUserTableExist(dataFolder);
    if (!db) return -1;
    LoginTable logins;
    AccountService service(*db, logins, ServerSettingsFile::load(dataFolder).accounts);
    return routine(service);
}

}  // namespace

int ClearLongNameUsers(const std::filesystem::path& dataFolder) {
    return withService(dataFolder, [](AccountService& s) { return s.ClearLongNameUsers(); });
}

int AddRandomTestUsers(const std::filesystem::path& dataFolder) {
    return withService(dataFolder, [](AccountService& s) {
        engine::Random random;
        return s.TestAdd100Random(random);
    });
}

}  // namespace online
