// TLS: the server's own pair, and a client that trusts only its CA file and the expected name.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "loopback.h"
#include "platform/core/log.h"
#include "platform/net/certificate.h"

namespace nettest {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(Loopback, TheServerMakesItsPairOnceWithAPrivateKey) {
    struct stat key {};
    ASSERT_EQ(::stat((folder.path() / "server.key").c_str(), &key), 0);
    // The mask keeps only the permission bits, which must allow the owner alone to read and write.
    EXPECT_EQ(key.st_mode & 0777, 0600u);

    std::string certificate = contents(folder.path() / "server.crt");
    // A second server on the same folder. Port 0 lets it run beside the fixture's server, and an
    // unchanged certificate shows that the existing pair was used again.
    Network again(clock);
    engine::net::ServerSettings settings;
    settings.dataFolder = folder.path();
    ASSERT_TRUE(again.startServer(0, settings));
    EXPECT_EQ(contents(folder.path() / "server.crt"), certificate);
}

TEST(ServerPair, ALoneCertificateOrKeyIsNotReplaced) {
    TempFolder folder;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server looks at it.
    std::ofstream(folder.path() / "server.crt") << "not a certificate";
    engine::ManualClock clock;
    Network server(clock);
    engine::net::ServerSettings settings;
    settings.dataFolder = folder.path();
    engine::Log::clear();
    EXPECT_FALSE(server.startServer(0, settings));
    EXPECT_TRUE(engine::Log::contains("found only one of"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "server.key"));
}

TEST_F(Loopback, AClientConnectsOnlyToAServerItCanVerify) {
    TempFolder other;
    // A valid certificate that the server does not use, so trusting it must not be enough to
    // connect.
    ASSERT_TRUE(engine::net::createSelfSignedCertificate(other.path() / "other.crt",
                                                         other.path() / "other.key", {}));
    struct Case {
        std::string name;
        std::string host;
        std::filesystem::path ca;
        bool connects;
    };
    const std::vector<Case> cases = {
        {"its own CA by name", "localhost", folder.path() / "server.crt", true},
        {"its own CA by address", "127.0.0.1", folder.path() / "server.crt", true},
        {"another CA", "localhost", other.path() / "other.crt", false},
        {"an address the certificate does not name", "127.0.0.2", folder.path() / "server.crt",
         false},
    };
    for (const Case& c : cases) {
        // This client is not in the fixture's list, so pumpUntil would not poll it; the loop below
        // polls both sides itself.
        Network client(clock);
        bool ended = false;
        client.onClientDisconnected.subscribe([&](ClientId) { ended = true; });
        engine::Log::clear();
        // Starting succeeds even for the cases that must fail, because the certificate is checked
        // only later, while both sides are polled.
        ASSERT_TRUE(client.startClient(c.host, server.boundPort(), {c.ca})) << c.name;
        bool settled = false;
        for (int i = 0; i < 200000 && !settled; ++i) {
            server.poll();
            client.poll();
            // Either outcome ends the wait, so a refused client does not use up all the rounds.
            settled = client.isConnected() || ended;
        }
        EXPECT_EQ(client.isConnected(), c.connects) << c.name;
        if (!c.connects) {
            EXPECT_TRUE(engine::Log::contains("certificate verify failed")) << c.name;
        }
    }
}

TEST(ServerPair, AMadeCertificateNamesLocalhostAndTheGivenHostsOnly) {
    TempFolder folder;
    const auto crt = folder.path() / "server.crt";
    // The third host contains a comma, which separates entries in OpenSSL's text form of
    // alternative names. Pasted in unchecked, it would add evil.example as a name of its own. The
    // call must still succeed, without that name.
    ASSERT_TRUE(engine::net::createSelfSignedCertificate(
        crt, folder.path() / "server.key", {"board.example", "10.1.2.3", "bad,DNS:evil.example"}));
    FILE* file = std::fopen(crt.c_str(), "r");
    ASSERT_NE(file, nullptr);
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    ASSERT_NE(certificate, nullptr);
    auto namesHost = [&](const char* host) {
        // X509_check_host returns 1 for a match, 0 for none and a negative number on an error, so
        // only 1 counts. A length of 0 means that the name ends at its zero byte.
        return X509_check_host(certificate, host, 0, 0, nullptr) == 1;
    };
    EXPECT_TRUE(namesHost("localhost"));
    EXPECT_TRUE(namesHost("board.example"));
    EXPECT_FALSE(namesHost("evil.example"));
    EXPECT_EQ(X509_check_ip_asc(certificate, "127.0.0.1", 0), 1);
    EXPECT_EQ(X509_check_ip_asc(certificate, "10.1.2.3", 0), 1);
    X509_free(certificate);
}

TEST(ClientTrust, AClientWithoutACaFileDoesNotConnect) {
    engine::ManualClock clock;
    Network client(clock);
    engine::Log::clear();
    // The refusal comes from startClient itself, before any polling, so nothing needs to listen on
    // port 1.
    EXPECT_FALSE(client.startClient("localhost", 1, {}));
    EXPECT_TRUE(engine::Log::contains("no CA file set"));
    EXPECT_FALSE(client.isClient());
}

}  // namespace
}  // namespace nettest
