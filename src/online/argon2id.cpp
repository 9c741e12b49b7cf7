/*
 * Computes Argon2id hashes on top of libsodium's BLAKE2b and converts them to and from the text
 * form that is stored for a password. Both hashString and verifyString go through derive, which
 * hashes all inputs into a seed, expands the seed into the first two memory blocks, has
 * fillSegment compute the remaining blocks in order, and hashes the last block into the tag. The
 * work area area_ outlives a call and blocks_ says how much of it the current hash uses, so one
 * object can run only one hash at a time. Unusable input is reported through the return value.
 */
#include "online/argon2id.h"

#include <fmt/format.h>
#include <sodium.h>

#include <charconv>
#include <cstring>

namespace online {
namespace {

constexpr std::uint32_t kVersion = 0x13;
constexpr std::uint32_t kType = 2;  // Argon2id
constexpr std::uint32_t kSyncPoints = 4;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kTagBytes = 32;
constexpr std::size_t kMinTagBytes = 16, kMaxTagBytes = 64;
// A stored form asking for more than this is left to libsodium.
constexpr std::uint32_t kMaxKib = 1u << 22;
constexpr std::size_t kBlockBytes = sizeof(Argon2id::Block);
// A block of addresses is 128 words, and each word picks the reference for one block.
constexpr std::size_t kAddressesPerBlock = 128;

using Block = Argon2id::Block;

// Writes the low byte first whatever the host's byte order, so 0x13 becomes 13 00 00 00; the
// hashed input must be identical on every machine.
void put32(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(v >> (8 * i));
}

// The variable-length hash H' of the algorithm, built on BLAKE2b.
void longHash(std::span<std::uint8_t> out, std::span<const std::uint8_t> in) {
    // The output length is hashed ahead of the input, so a short result is not a prefix of a
    // longer one.
    std::uint8_t length[4];
    put32(length, std::uint32_t(out.size()));
    crypto_generichash_blake2b_state state;
    if (out.size() <= 64) {
        crypto_generichash_blake2b_init(&state, nullptr, 0, out.size());
        crypto_generichash_blake2b_update(&state, length, 4);
        crypto_generichash_blake2b_update(&state, in.data(), in.size());
        crypto_generichash_blake2b_final(&state, out.data(), out.size());
        return;
    }
    // Long outputs: 32 bytes of each 64-byte link of a chain, the last link whole.
    std::uint8_t v[64], w[64];
    crypto_generichash_blake2b_init(&state, nullptr, 0, 64);
    crypto_generichash_blake2b_update(&state, length, 4);
    crypto_generichash_blake2b_update(&state, in.data(), in.size());
    crypto_generichash_blake2b_final(&state, v, 64);
    std::memcpy(out.data(), v, 32);
    std::size_t at = 32;
    // For a 1024-byte block, 32 bytes are already written, this loop adds 29 pieces of 32 up to
    // offset 960, and the call after it writes the last 64.
    while (out.size() - at > 64) {
        crypto_generichash_blake2b(w, 64, v, 64, nullptr, 0);
        std::memcpy(v, w, 64);
        std::memcpy(out.data() + at, v, 32);
        at += 32;
    }
    crypto_generichash_blake2b(out.data() + at, out.size() - at, v, 64, nullptr, 0);
    sodium_memzero(w, sizeof w);
    sodium_memzero(v, sizeof v);
}

// Requires n from 1 to 63, since a shift by 64 would be undefined.
inline std::uint64_t rotr(std::uint64_t x, int n) {
    return (x >> n) | (x << (64 - n));
}

// Addition plus twice the product of the low halves, wrapping at 64 bits: 3 and 5 give 3 + 5 + 30
// = 38.
inline std::uint64_t blaMka(std::uint64_t x, std::uint64_t y) {
    return x + y + 2 * (x & 0xFFFFFFFFu) * (y & 0xFFFFFFFFu);
}

inline void mix(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, std::uint64_t& d) {
    a = blaMka(a, b);
    d = rotr(d ^ a, 32);
    c = blaMka(c, d);
    b = rotr(b ^ c, 24);
    a = blaMka(a, b);
    d = rotr(d ^ a, 16);
    c = blaMka(c, d);
    b = rotr(b ^ c, 63);
}

// The BLAKE2b round without message words, on sixteen words of a block.
template <typename At>
inline void round16(Block& v, At at) {
    // Seen as a 4 by 4 square, the first four calls mix the columns and the last four the
    // diagonals, which read what the columns wrote, so the two groups cannot be swapped.
    mix(v[at(0)], v[at(4)], v[at(8)], v[at(12)]);
    mix(v[at(1)], v[at(5)], v[at(9)], v[at(13)]);
    mix(v[at(2)], v[at(6)], v[at(10)], v[at(14)]);
    mix(v[at(3)], v[at(7)], v[at(11)], v[at(15)]);
    mix(v[at(0)], v[at(5)], v[at(10)], v[at(15)]);
    mix(v[at(1)], v[at(6)], v[at(11)], v[at(12)]);
    mix(v[at(2)], v[at(7)], v[at(8)], v[at(13)]);
    mix(v[at(3)], v[at(4)], v[at(9)], v[at(14)]);
}

// The compression G: next = P(prev ^ ref) ^ (prev ^ ref), or with `keep` also ^ next's old value.
void compress(const Block& prev, const Block& ref, Block& next, bool keep) {
    Block r, z;
    // The inputs are combined into a local block before next is written, so next may be the same
    // object as prev or ref; nextAddresses relies on this.
    for (std::size_t i = 0; i < 128; ++i) r[i] = prev[i] ^ ref[i];
    z = r;
    for (std::size_t row = 0; row < 8; ++row)
        round16(z, [row](std::size_t k) { return 16 * row + k; });
    // A column is two words wide: for col 1 the indices run 2, 3, 18, 19, 34, 35 and so on to 115.
    for (std::size_t col = 0; col < 8; ++col)
        round16(z, [col](std::size_t k) { return 2 * col + (k & 1) + 16 * (k >> 1); });
    if (keep) {
        for (std::size_t i = 0; i < 128; ++i) next[i] ^= z[i] ^ r[i];
    } else {
        for (std::size_t i = 0; i < 128; ++i) next[i] = z[i] ^ r[i];
    }
}

void blockFromBytes(Block& block, const std::uint8_t* bytes) {
    for (std::size_t i = 0; i < 128; ++i) {
        std::uint64_t v = 0;
        // Goes from the highest byte down so that byte 0 ends up lowest, matching blockToBytes on
        // any host.
        for (int b = 7; b >= 0; --b) v = (v << 8) | bytes[8 * i + std::size_t(b)];
        block[i] = v;
    }
}

void blockToBytes(const Block& block, std::uint8_t* bytes) {
    for (std::size_t i = 0; i < 128; ++i)
        for (int b = 0; b < 8; ++b)
            bytes[8 * i + std::size_t(b)] = std::uint8_t(block[i] >> (8 * b));
}

std::string base64(std::span<const std::uint8_t> bytes) {
    std::string out(
        sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    // The encoded length counts the terminating zero, which is cut off here; a 16-byte salt leaves
    // 22 characters.
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text, std::size_t most) {
    std::vector<std::uint8_t> out(most);
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding fails when the result needs more than `most` bytes. It can also stop early at a
    // foreign character, so the end pointer must have reached the end of the text.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

// Reads "NAME=DIGITS" from the front of `text` into `value`, then skips `after`.
bool readField(std::string_view& text, std::string_view name, std::uint32_t& value, char after) {
    if (!text.starts_with(name)) return false;
    text.remove_prefix(name.size());
    // A number too large for 32 bits is an error, and the end is compared before it is read
    // because a view has no terminator. "m=65536,t=2" with "m=" and a comma gives 65536 and leaves
    // "t=2".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + text.size() || *end != after) return false;
    text.remove_prefix(std::size_t(end - text.data()) + 1);
    return true;
}

}  // namespace

bool Argon2id::derive(std::string_view password, std::span<const std::uint8_t> salt,
                      std::uint32_t passes, std::uint32_t kib, std::span<std::uint8_t> tag) {
    // Below 8 KiB a segment would hold fewer than two blocks; the two seeded blocks would not fit
    // in the first one, and areaSize in fillSegment could reach zero and underflow.
    if (passes < 1 || kib < 2 * kSyncPoints || kib > kMaxKib || salt.size() < 8 ||
        tag.size() < kMinTagBytes || tag.size() > kMaxTagBytes)
        return false;
    // Rounds down to a multiple of four: 4099 KiB uses 4096 blocks. The seed below still takes the
    // unrounded figure, so 4096 and 4099 give different tags.
    std::uint32_t segment = kib / kSyncPoints;
    blocks_ = segment * kSyncPoints;
    // The area only grows here, and the old one is dropped first so that both need not exist at
    // once. Leftover contents do no harm because pass 0 overwrites blocks without reading their
    // old values.
    if (area_.size() < blocks_) {
        area_.clear();
        area_.shrink_to_fit();
        area_.resize(blocks_);
    }

    // H0 over the parameters and inputs; no secret key and no associated data.
    std::vector<std::uint8_t> h0in;
    auto add32 = [&](std::uint32_t v) {
        std::uint8_t b[4];
        put32(b, v);
        h0in.insert(h0in.end(), b, b + 4);
    };
    for (std::uint32_t v : {1u, std::uint32_t(tag.size()), kib, passes, kVersion, kType}) add32(v);
    // Each input follows its own length, so moving a byte from password to salt changes the hash.
    add32(std::uint32_t(password.size()));
    h0in.insert(h0in.end(), password.begin(), password.end());
    add32(std::uint32_t(salt.size()));
    h0in.insert(h0in.end(), salt.begin(), salt.end());
    // The zero lengths of the absent key and data are part of the hashed layout; dropping them
    // would change every tag.
    add32(0);
    add32(0);
    // 64 bytes of hash, then four for the column and four for the lane.
    std::uint8_t seed[72];
    crypto_generichash_blake2b(seed, 64, h0in.data(), h0in.size(), nullptr, 0);
    sodium_memzero(h0in.data(), h0in.size());

    std::uint8_t bytes[kBlockBytes];
    for (std::uint32_t column = 0; column < 2; ++column) {
        put32(seed + 64, column);
        put32(seed + 68, 0);
        longHash(bytes, seed);
        blockFromBytes(area_[column], bytes);
    }
    sodium_memzero(seed, sizeof seed);

    // The order is fixed, as each segment refers back to blocks finished before it.
    for (std::uint32_t pass = 0; pass < passes; ++pass)
        for (std::uint32_t slice = 0; slice < kSyncPoints; ++slice)
            fillSegment(pass, slice, passes);

    blockToBytes(area_[blocks_ - 1], bytes);
    longHash(tag, bytes);
    sodium_memzero(bytes, sizeof bytes);
    return true;
}

void Argon2id::fillSegment(std::uint32_t pass, std::uint32_t slice, std::uint32_t passes) {
    const std::uint32_t segment = blocks_ / kSyncPoints;
    // Argon2id takes its references independently of the data in the first half of pass 0.
    const bool independent = pass == 0 && slice < kSyncPoints / 2;
    // Only the address mode uses these: input describes the position, with word 6 as a counter,
    // and addresses holds the resulting 128 words.
    Block zero{}, input{}, addresses{};
    if (independent) {
        input[0] = pass;
        input[1] = 0;  // the lane
        input[2] = slice;
        input[3] = blocks_;
        input[4] = passes;
        input[5] = kType;
    }
    auto nextAddresses = [&] {
        ++input[6];
        compress(zero, input, addresses, false);
        compress(zero, addresses, addresses, false);
    };
    std::uint32_t first = pass == 0 && slice == 0 ? 2 : 0;
    // The loop starts at 2 here and so misses the refill at index 0; without this call the first
    // addresses would be zeros.
    if (independent && first == 2) nextAddresses();
    for (std::uint32_t i = first; i < segment; ++i) {
        std::uint32_t at = slice * segment + i;
        // In later passes block 0 follows the last block of the area.
        std::uint32_t prev = at == 0 ? blocks_ - 1 : at - 1;
        if (independent && i % kAddressesPerBlock == 0) nextAddresses();
        std::uint64_t random = independent ? addresses[i % kAddressesPerBlock] : area_[prev][0];
        std::uint64_t low = random & 0xFFFFFFFFu;
        // The blocks this one may refer to: all finished ones but the previous, within the last
        // three segments after the first pass.
        std::uint64_t areaSize =
            pass == 0 ? std::uint64_t(slice) * segment + i - 1 : blocks_ - segment + i - 1;
        // Squaring favours recent blocks. With areaSize 1000, low 0 gives 999, the newest, while
        // low 2^31 gives 1000 - 1 - 250 = 749.
        std::uint64_t relative = areaSize - 1 - ((areaSize * ((low * low) >> 32)) >> 32);
        // After pass 0 the window opens at the oldest segment, the one after this, and wraps: with
        // 1024-block segments, slice 1 starts at 2048.
        std::uint64_t start =
            pass == 0 || slice == kSyncPoints - 1 ? 0 : std::uint64_t(slice + 1) * segment;
        std::uint32_t ref = std::uint32_t((start + relative) % blocks_);
        compress(area_[prev], area_[ref], area_[at], pass > 0);
    }
}

void Argon2id::release() {
    area_.clear();
    // Clearing alone would keep the capacity. blocks_ may stay as it is, because derive sets it
    // before use.
    area_.shrink_to_fit();
}

std::string Argon2id::hashString(std::string_view password, unsigned long long ops,
                                 std::size_t memoryBytes) {
    // The upper bound comes before the cast to 32 bits, where 2^32 + 1 would turn into 1 pass.
    if (sodium_init() < 0 || ops < 1 || ops > 0xFFFFFFFFu) return {};
    std::uint8_t salt[kSaltBytes], tag[kTagBytes];
    randombytes_buf(salt, sizeof salt);
    // An oversized request is capped one above the limit, so derive refuses it instead of
    // receiving a wrapped smaller number.
    std::uint32_t kib = std::uint32_t(std::min<std::size_t>(memoryBytes / 1024, kMaxKib + 1));
    if (!derive(password, salt, std::uint32_t(ops), kib, tag)) return {};
    std::string out =
        fmt::format("$argon2id$v=19$m={},t={},p=1${}${}", kib, ops, base64(salt), base64(tag));
    sodium_memzero(tag, sizeof tag);
    return out;
}

std::optional<bool> Argon2id::verifyString(std::string_view stored, std::string_view password) {
    if (sodium_init() < 0) return std::nullopt;
    std::string_view rest = stored;
    std::uint32_t version = 0, kib = 0, passes = 0, lanes = 0;
    if (!rest.starts_with("$argon2id$")) return std::nullopt;
    rest.remove_prefix(10);
    if (!readField(rest, "v=", version, '$') || !readField(rest, "m=", kib, ',') ||
        !readField(rest, "t=", passes, ',') || !readField(rest, "p=", lanes, '$') ||
        version != kVersion || lanes != 1)
        return std::nullopt;
    std::size_t dollar = rest.find('$');
    if (dollar == std::string_view::npos) return std::nullopt;
    auto salt = fromBase64(rest.substr(0, dollar), 64);
    auto expected = fromBase64(rest.substr(dollar + 1), kMaxTagBytes);
    if (!salt || !expected) return std::nullopt;
    // The tag length enters the hash, so the recomputed tag takes the stored one's length; derive
    // refuses lengths outside 16 to 64.
    std::vector<std::uint8_t> tag(expected->size());
    if (!derive(password, *salt, passes, kib, tag)) return std::nullopt;
    // Compares in constant time, so timing does not show how many bytes matched. False means a
    // wrong password, none a form that could not be computed.
    return sodium_memcmp(tag.data(), expected->data(), tag.size()) == 0;
}

}  // namespace online
