/*
 * Sends each log line to spdlog and to a bounded list in memory that lines() and contains() read
 * back. One mutex guards the list and the quiet flag, so these calls may come from several
 * threads. Text received from clients is not escaped on the way: callers pass it through
 * clientText() first, which keeps it on one line.
 */
#include "platform/core/log.h"

#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace engine {
namespace {

struct Captured {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool quiet = false;
};

// Created on first use, so logging also works while other static objects are being initialised.
Captured& captured() {
    static Captured c;
    return c;
}

// Keeps the most recent lines only, so a long-running server does not grow without bound.
constexpr size_t kMaxCaptured = 20000;

// Quiet mode silences only spdlog; the line is still captured.
void write(bool isError, std::string_view module, std::string_view text) {
    std::string line = fmt::format("[{}] {}", module, text);
    Captured& c = captured();
    bool quiet;
    {
        std::lock_guard lock(c.mutex);
        c.lines.push_back(line);
        if (c.lines.size() > kMaxCaptured) c.lines.pop_front();
        // Copied under the lock so that the slower output below runs without holding it.
        quiet = c.quiet;
    }
    if (quiet) return;
    if (isError)
        spdlog::error("{}", line);
    else
        spdlog::info("{}", line);
}

// The length of the valid UTF-8 character at the start of text that may stand in a log line
// as it is (no overlong form, surrogate or C1 control; not a line or paragraph separator), or 0.
std::size_t printableCharacterLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    // Leads 0xC0 and 0xC1 could only begin overlong forms, so two-byte characters start at 0xC2.
    // ASCII gives 0 as well and is left to the caller.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
    // The mask strips the length marker from the lead byte. For E9 BB 91 it leaves 9, and adding
    // six bits from each following byte gives 0x27B, then 0x9ED1.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length: E0 80 80 decodes to 0, below 0x800, and is refused.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    bool control = code <= 0x9F || code == 0x2028 || code == 0x2029;
    return valid && !control ? length : 0;
}

void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            out += fmt::format("\\x{:02X}", c);
    }
}

}  // namespace

std::string Log::clientText(std::string_view text) {
    // The cut may split a character; its leftover bytes then fail the check below and are escaped
    // one by one.
    std::string_view kept = text.substr(0, kMaxClientTextBytes);
    std::string out;
    out.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size();) {
        auto c = static_cast<unsigned char>(kept[i]);
        // A backslash is escaped too, so a client that sends the two characters \n cannot be
        // confused with a real line break, which alone yields a single backslash.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += kept[i++];
        } else if (std::size_t n = c >= 0x80 ? printableCharacterLength(kept.substr(i)) : 0) {
            out.append(kept.substr(i, n));
            i += n;
        } else {
            appendEscaped(out, c);
            ++i;
        }
    }
    // Gives the size before the cut, in bytes of the original text.
    if (kept.size() < text.size()) out += fmt::format("...({} bytes)", text.size());
    return out;
}

void Log::info(std::string_view module, std::string_view text) {
    write(false, module, text);
}
void Log::error(std::string_view module, std::string_view text) {
    write(true, module, text);
}

std::vector<std::string> Log::lines() {
    Captured& c = captured();
    std::lock_guard lock(c.mutex);
    // Returns a copy, so the caller can read it while other threads go on logging.
    return {c.lines.begin(), c.lines.end()};
}

bool Log::contains(std::string_view fragment) {
    Captured& c = captured();
    std::lock_guard lock(c.mutex);
    for (const auto& l : c.lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    Captured& c = captured();
    std::lock_guard lock(c.mutex);
    // Leaves the quiet flag as it is.
    c.lines.clear();
}

void Log::setQuiet(bool quiet) {
    Captured& c = captured();
    std::lock_guard lock(c.mutex);
    c.quiet = quiet;
}

}  // namespace engine
