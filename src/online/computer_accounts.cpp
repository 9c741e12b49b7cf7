#include "online/computer_accounts.h"

#include <sodium.h>

#include "online/account_database.h"
#include "online/password_hasher.h"

namespace online {
namespace {

// Nobody logs in as a computer account, so its password is a random secret no one knows.
std::string unknowablePassword() {
    unsigned char bytes[32];
    char hex[sizeof bytes * 2 + 1];
    randombytes_buf(bytes, sizeof bytes);
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return PasswordHasher::hashNow(hex, PasswordHasher::Cost::interactive());
}

}  // namespace

int AddComputerAccounts(const std::filesystem::path& dataFolder,
                        const std::vector<std::string>& names) {
    auto db = AccountDatabase::MakeSureServerUserTableExist(dataFolder);
    if (!db || sodium_init() < 0) return -1;
    int made = 0;
    for (const auto& name : names) {
        // Hashed before the transaction, so a running server is not kept waiting meanwhile.
        std::string password = name.empty() ? std::string() : unknowablePassword();
        bool taken = false;
        bool ok = !password.empty() && db->request("computer account", [&] {
            if ((taken = db->nameTaken(name))) return;
            User user(name, password, name);
            user.AI = true;
            db->addAccount(user, {});
        });
        if (ok && !taken) {
            ++made;
            engine::Log::info("accounts",
                              "computer account " + engine::Log::clientText(name) + " made");
        } else {
            engine::Log::errorf("accounts", "computer account \"{}\" not made: {}",
                                engine::Log::clientText(name),
                                taken ? "name taken" : "empty name or database error");
        }
    }
    return made;
}

}  // namespace online
