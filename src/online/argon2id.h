// Argon2id, version 1.3 with one lane (what libsodium's crypto_pwhash_str makes), over a work
// area kept from one hash to the next: libsodium maps and unmaps its memory on every hash, which
// takes the process's memory-map lock that the server's main thread also needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace online {

class Argon2id {
public:
    // One 1 KiB memory block.
    using Block = std::array<std::uint64_t, 128>;

    // The crypto_pwhash_str form ("$argon2id$v=19$m=...,t=...,p=1$salt$hash") of `password`
    // with a fresh random salt; empty when the cost is out of range.
    std::string hashString(std::string_view password, unsigned long long ops,
                           std::size_t memoryBytes);
    // Whether `password` matches a stored crypto_pwhash_str form; none when the form is not one
    // this class computes (another variant or version, several lanes, out-of-range figures).
    std::optional<bool> verifyString(std::string_view stored, std::string_view password);
    // The raw hash of `password` and `salt` with `passes` passes over `kib` KiB into `tag`;
    // false when a figure is out of range.
    bool derive(std::string_view password, std::span<const std::uint8_t> salt, std::uint32_t passes,
                std::uint32_t kib, std::span<std::uint8_t> tag);
    // Gives the work area back to the system; the next hash takes a new one.
    void release();

private:
    void fillSegment(std::uint32_t pass, std::uint32_t slice, std::uint32_t passes);

    std::vector<Block> area_;
    std::uint32_t blocks_ = 0;
};

}  // namespace online
