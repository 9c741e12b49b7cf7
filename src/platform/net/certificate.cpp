/*
 * Builds an EC key and an X.509 certificate signed with that same key, then writes both as PEM
 * files. All of the certificate is made in memory first, so a failure there leaves no file behind.
 * The key file is written before the certificate file, and is removed again if the second write
 * fails. OpenSSL objects sit in unique_ptr types that free them on each early return.
 */
#include "platform/net/certificate.h"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <asio/ip/address.hpp>
#include <cstdio>
#include <memory>

#include "platform/core/log.h"

namespace engine::net {
namespace {

constexpr const char* kModule = "net";
// Ten years of 365 days, 315,360,000 seconds, counted from the moment of creation.
constexpr long kValidSeconds = 10L * 365 * 24 * 3600;

// The free function is a template argument, so the pointer types need not store or be passed one.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, Deleter<BN_free>>;

bool isDnsName(const std::string& name) {
    if (name.empty() || name.size() > 253) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The subjectAltName value: DNS and IP entries, skipping names that are neither.
std::string altNames(const std::vector<std::string>& hostNames) {
    // The list starts non-empty, so each later entry can begin with a comma.
    std::string names = "DNS:localhost,IP:127.0.0.1";
    for (const auto& name : hostNames) {
        std::error_code ec;
        asio::ip::make_address(name, ec);
        if (!ec)
            names += ",IP:" + name;
        else if (isDnsName(name))
            names += ",DNS:" + name;
        else
            Log::errorf(kModule, "certificate: skipped host name \"{}\": not a DNS name or IP",
                        name);
    }
    return names;
}

bool addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is its own issuer, hence both roles. The "hash" value of the key identifier
    // is computed from the subject's public key, found through this context.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    ExtensionPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    // X509_add_ext appends a copy (-1 means at the end), so ext still frees its own object.
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool setRandomSerial(X509* cert) {
    // Masking the top bit leaves 127 random bits, so two certificates practically never share a
    // serial.
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) return false;
    raw[0] &= 0x7F;  // serial numbers are positive
    BignumPtr serial(BN_bin2bn(raw, sizeof raw, nullptr));
    return serial && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert)) != nullptr;
}

CertPtr makeCertificate(EVP_PKEY* key, const std::vector<std::string>& hostNames) {
    CertPtr cert(X509_new());
    // Version numbers count from zero: 2 means X.509 v3, the version that allows extensions.
    if (!cert || X509_set_version(cert.get(), 2) != 1 || !setRandomSerial(cert.get())) return {};
    // Starting an hour back lets a peer with a slightly slow clock accept a new certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
    // This points into the certificate, which owns the name; it must not be freed here.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Order matters in this chain: the public key must be set before the key identifier is hashed
    // from it, and signing comes last because the signature covers everything before it.
    bool ok = X509_set_issuer_name(cert.get(), name) == 1 &&
              X509_set_pubkey(cert.get(), key) == 1 &&
              addExtension(cert.get(), NID_subject_alt_name, altNames(hostNames)) &&
              addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE") &&
              addExtension(cert.get(), NID_key_usage, "critical,digitalSignature") &&
              addExtension(cert.get(), NID_ext_key_usage, "serverAuth") &&
              addExtension(cert.get(), NID_subject_key_identifier, "hash") &&
              X509_sign(cert.get(), key, EVP_sha256()) > 0;
    return ok ? std::move(cert) : CertPtr{};
}

// Opens a new file for writing with the given mode; never replaces an existing one.
FILE* createFile(const std::filesystem::path& path, mode_t mode) {
    // The mode applies from creation, so the key file is at no moment open to more users than
    // asked. O_CLOEXEC keeps the descriptor out of programs started by exec.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "w");
    if (!f) ::close(fd);
    return f;
}

bool writePem(const std::filesystem::path& path, mode_t mode, auto write) {
    FILE* f = createFile(path, mode);
    if (!f) return false;
    bool ok = write(f) == 1;
    // fclose stands first so that it runs even after a failed write. It also flushes the buffer,
    // so a full disk may show up only here.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (!ok) std::filesystem::remove(path, ec);  // ours: made above with O_EXCL
    return ok;
}

}  // namespace

bool createSelfSignedCertificate(const std::filesystem::path& certificateFile,
                                 const std::filesystem::path& keyFile,
                                 const std::vector<std::string>& hostNames) {
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert = key ? makeCertificate(key.get(), hostNames) : CertPtr{};
    if (!cert) {
        Log::error(kModule, "certificate: could not make a self-signed certificate");
        return false;
    }
    bool keyWritten = writePem(keyFile, 0600, [&](FILE* f) {
        // With no cipher given, the PEM is unencrypted and loads without a passphrase.
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    if (!keyWritten) {
        Log::errorf(kModule, "certificate: could not write the key file {}", keyFile.string());
        return false;
    }
    if (!writePem(certificateFile, 0644, [&](FILE* f) { return PEM_write_X509(f, cert.get()); })) {
        std::error_code ec;
        std::filesystem::remove(keyFile, ec);  // a lone key would block the next attempt
        Log::errorf(kModule, "certificate: could not write the certificate file {}",
                    certificateFile.string());
        return false;
    }
    Log::infof(kModule, "made a self-signed certificate {} with key {}", certificateFile.string(),
               keyFile.string());
    return true;
}

}  // namespace engine::net
