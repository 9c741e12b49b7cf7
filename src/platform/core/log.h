// The log: information and error lines, each naming its module, through spdlog.
// Tests read back what was written with Log::lines() / Log::contains().
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static void info(std::string_view module, std::string_view text);
    static void error(std::string_view module, std::string_view text);

    template <typename... Args>
    static void infof(std::string_view module, fmt::format_string<Args...> f, Args&&... args) {
        info(module, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void errorf(std::string_view module, fmt::format_string<Args...> f, Args&&... args) {
        error(module, fmt::format(f, std::forward<Args>(args)...));
    }

    // A text that came from outside (a client, a file) made safe for one log line: backslash,
    // control characters (CR and LF included) and bytes that are not valid UTF-8 are escaped as
    // \\, \n, \r, \t or \xNN, so no text can start a line of its own; past kMaxClientTextBytes
    // the text is cut and its length given.
    static std::string clientText(std::string_view text);
    static constexpr std::size_t kMaxClientTextBytes = 256;

    // Every line written since the start or the last clear(), as "[module] text".
    static std::vector<std::string> lines();
    static bool contains(std::string_view fragment);
    static void clear();
    // Silences the console (tests keep the captured lines only).
    static void setQuiet(bool quiet);
};

}  // namespace engine
