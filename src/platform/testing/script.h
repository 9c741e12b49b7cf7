// The headless client script: one command a line, `#` starts a comment.
//   wait SECONDS | frames N | click NAME_OR_TEXT | type NAME TEXT | toggle NAME on|off
//   tap A B [C] | expect-scene NAME_OR_INDEX | expect-text NAME TEXT | expect-log TEXT | dump
// A failed expect exits with status 1, an unknown command or a bad argument with status 2.
#pragma once

#include <iosfwd>
#include <string>

namespace engine {
class World;
}

namespace engine::testing {

class Script {
public:
    enum Status { Ok = 0, ExpectFailed = 1, BadScript = 2 };

    // Runs the script's lines against the world, writing what it reports to `out`.
    static Status run(World& world, std::istream& lines, std::ostream& out);
    static Status runFile(World& world, const std::string& path, std::ostream& out);
};

}  // namespace engine::testing
