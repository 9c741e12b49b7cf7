// The Argon2id of the hash workers against libsodium's: each verifies the other's
// crypto_pwhash_str strings at the costs the server uses, and a wrong password or a changed
// string never matches.
#include "online/argon2id.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "online/password_hasher.h"

namespace online::testing {
namespace {

using Cost = PasswordHasher::Cost;

// libsodium returns 0 for a match. It reads the stored string up to its terminating zero, hence
// c_str(), while the password goes with its length.
bool sodiumVerifies(const std::string& stored, const std::string& password) {
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

// The buffer size includes the terminating zero, so the array converts straight to a string. The
// memory cost is in bytes.
std::string sodiumHash(const std::string& password, Cost cost) {
    char out[crypto_pwhash_STRBYTES];
    EXPECT_EQ(crypto_pwhash_str(out, password.data(), password.size(), cost.ops, cost.memory), 0);
    return out;
}

TEST(Argon2id, ItsStringsAndLibsodiumsVerifyEachOtherAtTheServersCosts) {
    // sodium_init gives 1 when the library was already initialised, so only a negative value is a
    // failure.
    ASSERT_GE(sodium_init(), 0);
    struct Case {
        const char* name;
        Cost cost;
        std::string password;
    } cases[] = {
        {"minimum", Cost::minimum(), "pw"},
        {"minimum, empty password", Cost::minimum(), ""},
        {"three passes over 64 KiB", {3, 64 * 1024}, "密码 with ünïcode"},
        {"interactive", Cost::interactive(), "correct horse battery staple"},
    };
    Argon2id argon;  // one work area for every case, as a hash worker keeps it
    for (const Case& c : cases) {
        std::string mine = argon.hashString(c.password, c.cost.ops, c.cost.memory);
        // Memory is passed in bytes but written in KiB: the case with 64 * 1024 bytes and three
        // passes must begin with "$argon2id$v=19$m=64,t=3,p=1$".
        EXPECT_TRUE(mine.starts_with("$argon2id$v=19$m=" + std::to_string(c.cost.memory / 1024) +
                                     ",t=" + std::to_string(c.cost.ops) + ",p=1$"))
            << c.name << ": " << mine;
        EXPECT_TRUE(sodiumVerifies(mine, c.password)) << c.name;
        EXPECT_FALSE(sodiumVerifies(mine, c.password + "x")) << c.name;

        // libsodium salts each string at random, so the two strings cannot be compared as text.
        // Each side has to verify the other's instead.
        std::string theirs = sodiumHash(c.password, c.cost);
        // The result has three states, and an empty optional equals neither true nor false.
        // Comparing with false therefore demands a real verdict, not just the absence of a match.
        EXPECT_EQ(argon.verifyString(theirs, c.password), true) << c.name;
        EXPECT_EQ(argon.verifyString(theirs, c.password + "x"), false) << c.name;
        EXPECT_EQ(argon.verifyString(mine, c.password), true) << c.name;
    }
}

TEST(Argon2id, AChangedOrForeignStringNeverMatches) {
    Argon2id argon;
    std::string good = argon.hashString("pw", Cost::minimum().ops, Cost::minimum().memory);
    std::string flipped = good;
    char& inHash = flipped[flipped.size() - 10];  // a character holding six bits of the hash
    // Swaps to whichever of the two letters is not there, so the string is sure to differ.
    inHash = inHash == 'A' ? 'B' : 'A';
    std::string otherCost = good;
    // Relies on the minimum cost being one pass; otherwise find comes up empty and replace throws.
    // The altered string is still well formed, but hashing with two passes gives another result,
    // so the verdict is false.
    otherCost.replace(otherCost.find(",t=1,"), 5, ",t=2,");
    struct Case {
        const char* name;
        std::string stored;
        std::optional<bool> expected;  // none: left to libsodium
    } cases[] = {
        {"a changed hash", flipped, false},
        {"a changed cost", otherCost, false},
        {"argon2i", "$argon2i$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA", std::nullopt},
        {"two lanes", "$argon2id$v=19$m=8,t=1,p=2$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA",
         std::nullopt},
        {"no salt", "$argon2id$v=19$m=8,t=1,p=1$$aGFzaGhhc2hoYXNoaGFzaA", std::nullopt},
        {"cut short", good.substr(0, 30), std::nullopt},
        {"no passes", "$argon2id$v=19$m=8,t=0,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA",
         std::nullopt},
        {"huge memory", "$argon2id$v=19$m=4294967295,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA",
         std::nullopt},
    };
    // Well-formed strings get false; those the code does not handle itself get no verdict. The
    // huge memory case asks for almost 4 TiB and must be turned down, not attempted.
    for (const Case& c : cases) EXPECT_EQ(argon.verifyString(c.stored, "pw"), c.expected) << c.name;
}

}  // namespace
}  // namespace online::testing
