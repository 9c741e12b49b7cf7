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

Captured& captured() {
    static Captured c;
    return c;
}

// Keeps the most recent lines only, so a long-running server does not grow without bound.
constexpr size_t kMaxCaptured = 20000;

void write(bool isError, std::string_view module, std::string_view text) {
    std::string line = fmt::format("[{}] {}", module, text);
    Captured& c = captured();
    bool quiet;
    {
        std::lock_guard lock(c.mutex);
        c.lines.push_back(line);
        if (c.lines.size() > kMaxCaptured) c.lines.pop_front();
        quiet = c.quiet;
    }
    if (quiet) return;
    if (isError)
        spdlog::error("{}", line);
    else
        spdlog::info("{}", line);
}

}  // namespace

void Log::info(std::string_view module, std::string_view text) {
    write(false, module, text);
}
void Log::error(std::string_view module, std::string_view text) {
    write(true, module, text);
}

std::vector<std::string> Log::lines() {
    Captured& c = captured();
    std::lock_guard lock(c.mutex);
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
    c.lines.clear();
}

void Log::setQuiet(bool quiet) {
    Captured& c = captured();
    std::lock_guard lock(c.mutex);
    c.quiet = quiet;
}

}  // namespace engine
