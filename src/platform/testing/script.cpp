/*
 * Plays a text script against a World. Each line is stripped of its comment, split by parse and
 * handed to Runner, which looks up the command and calls its handler. Handlers act through one
 * shared Driver or compare the world with what the line expects, so every line starts from the
 * state the lines before it left. The first status other than Ok ends the run, after a message
 * with the line number has been written.
 */
#include "platform/testing/script.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/workers.h"
#include "platform/core/world.h"
#include "platform/testing/driver.h"

namespace engine::testing {
namespace {

// args and rest hold the same text in two forms. For "click New  game", args is "New" and "game",
// while rest is "New  game" with both blanks kept.
struct Line {
    int number;
    std::string command;
    std::vector<std::string> args;  // the words after the command
    std::string rest;               // everything after the command, as written
};

// Carriage returns count as blanks, so scripts with Windows line endings work. A string of blanks
// alone gives an empty one.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Expects text with at least one word; run skips blank lines before calling this.
Line parse(int number, const std::string& text) {
    Line l{number, {}, {}, {}};
    std::istringstream words(text);
    words >> l.command;
    std::string w;
    while (words >> w) l.args.push_back(w);
    // The command is the first word, so the first match is the command itself. For "wait 2" the
    // cut falls at 4 and rest becomes "2".
    size_t cut = text.find(l.command) + l.command.size();
    l.rest = trim(text.substr(cut));
    return l;
}

template <typename T>
bool number(const std::string& s, T& out) {
    // The whole word has to be used up: "12x" is refused, and so is "1.5" when T is int. Use out
    // only when the result is true.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits "NAME TEXT..." into the first word and the rest of the line.
std::pair<std::string, std::string> nameAndText(const Line& l) {
    // rest is already trimmed, so the first blank ends the name: "Title  New game" gives "Title"
    // and "New game". A single word gives an empty text, which callers accept.
    size_t space = l.rest.find_first_of(" \t");
    if (space == std::string::npos) return {l.rest, {}};
    return {l.rest.substr(0, space), trim(l.rest.substr(space))};
}

// Handlers check their arguments before they touch the world, so a line that ends in BadScript has
// changed nothing.
class Runner {
public:
    Runner(World& w, std::ostream& out) : world_(w), driver_(w), out_(out) {}

    Script::Status execute(const Line& l) {
        auto it = commands().find(l.command);
        if (it == commands().end()) return bad(l, "unknown command '" + l.command + "'");
        return (this->*(it->second))(l);
    }

private:
    using Handler = Script::Status (Runner::*)(const Line&);

    static const std::map<std::string, Handler>& commands() {
        // Built on the first call and shared by later runners. A new command needs an entry here
        // and a handler with the Handler signature.
        static const std::map<std::string, Handler> table{
            {"wait", &Runner::wait},
            {"frames", &Runner::frames},
            {"click", &Runner::click},
            {"type", &Runner::type},
            {"toggle", &Runner::toggle},
            {"tap", &Runner::tap},
            {"expect-scene", &Runner::expectScene},
            {"expect-text", &Runner::expectText},
            {"expect-log", &Runner::expectLog},
            {"dump", &Runner::dump},
        };
        return table;
    }

    Script::Status bad(const Line& l, const std::string& why) {
        out_ << "line " << l.number << ": " << why << "\n";
        return Script::BadScript;
    }

    // Actions use this too: a click that finds no widget counts as a failed expectation, not as a
    // bad script.
    Script::Status failed(const Line& l, const std::string& expected, const std::string& found) {
        out_ << "line " << l.number << ": expected " << expected << ", found " << found << "\n";
        return Script::ExpectFailed;
    }

    Script::Status wait(const Line& l) {
        double s;
        // The order of the tests matters: s has no value until number succeeds. Zero is accepted
        // and runs no frame.
        if (l.args.size() != 1 || !number(l.args[0], s) || s < 0)
            return bad(l, "wait needs SECONDS");
        driver_.runFor(s);
        return Script::Ok;
    }

    Script::Status frames(const Line& l) {
        int n;
        if (l.args.size() != 1 || !number(l.args[0], n) || n < 0)
            return bad(l, "frames needs a count");
        driver_.frames(n);
        return Script::Ok;
    }

    Script::Status click(const Line& l) {
        if (l.rest.empty()) return bad(l, "click needs a widget name or text");
        // rest rather than args, so that names and texts with blanks in them can be clicked.
        if (!driver_.click(l.rest)) return failed(l, "a visible widget '" + l.rest + "'", "none");
        return Script::Ok;
    }

    Script::Status type(const Line& l) {
        auto [name, text] = nameAndText(l);
        if (name.empty()) return bad(l, "type needs NAME TEXT");
        if (!driver_.type(name, text)) return failed(l, "an input field '" + name + "'", "none");
        return Script::Ok;
    }

    Script::Status toggle(const Line& l) {
        if (l.args.size() != 2 || (l.args[1] != "on" && l.args[1] != "off"))
            return bad(l, "toggle needs NAME on|off");
        // Fails both when no such toggle is found and when the click did not bring it to the
        // wanted state.
        if (!driver_.setToggle(l.args[0], l.args[1] == "on"))
            return failed(l, "a toggle '" + l.args[0] + "' set " + l.args[1], "none");
        return Script::Ok;
    }

    Script::Status tap(const Line& l) {
        if (l.args.size() < 2 || l.args.size() > 3) return bad(l, "tap needs A B [C]");
        std::vector<int> at;
        for (auto& a : l.args) {
            int v;
            if (!number(a, v)) return bad(l, "tap coordinates must be integers");
            at.push_back(v);
        }
        // False covers several cases: the game gave no probe, it does not know the point, or the
        // point cannot be clicked through the main camera.
        if (!driver_.tap(at))
            return failed(l, "a board point " + l.rest, "none on the loaded scene");
        return Script::Ok;
    }

    Script::Status expectScene(const Line& l) {
        if (l.args.size() != 1) return bad(l, "expect-scene needs NAME_OR_INDEX");
        const Scene& s = world_.activeScene();
        int index;
        // A word that reads wholly as an integer is compared with the build index, anything else
        // with the name. A scene named "2" is therefore matched by its index only.
        bool match = number(l.args[0], index) ? s.buildIndex == index : s.name == l.args[0];
        if (!match)
            return failed(l, "scene " + l.args[0],
                          "scene " + s.name + " (" + std::to_string(s.buildIndex) + ")");
        return Script::Ok;
    }

    Script::Status expectText(const Line& l) {
        auto [name, text] = nameAndText(l);
        if (name.empty()) return bad(l, "expect-text needs NAME TEXT");
        auto shown = driver_.text(name);
        if (!shown) return failed(l, "'" + name + "' showing '" + text + "'", "no such object");
        // An exact comparison with what a person would read: an empty input field shows its
        // placeholder, a password its asterisks. No frame is run to wait for a change, so the
        // script has to wait first.
        if (*shown != text)
            return failed(l, "'" + name + "' showing '" + text + "'", "'" + *shown + "'");
        return Script::Ok;
    }

    Script::Status expectLog(const Line& l) {
        if (l.rest.empty()) return bad(l, "expect-log needs TEXT");
        if (!Log::contains(l.rest))
            return failed(l, "a log line containing '" + l.rest + "'", "none");
        return Script::Ok;
    }

    Script::Status dump(const Line& l) {
        if (!l.args.empty()) return bad(l, "dump takes no argument");
        out_ << driver_.dump() << "\n";
        return Script::Ok;
    }

    World& world_;
    Driver driver_;
    std::ostream& out_;
};

}  // namespace

Script::Status Script::run(World& world, std::istream& lines, std::ostream& out) {
    // A script counts frames, so work off the frame must land by frame count to play the same
    // way every time.
    world.service<Workers>().setLockstep(true);
    Runner runner(world, out);
    std::string text;
    int number = 0;
    while (std::getline(lines, text)) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the script.
        ++number;
        size_t hash = text.find('#');
        // The cut is made at the first # anywhere in the line, so arguments cannot contain one.
        if (hash != std::string::npos) text.resize(hash);
        text = trim(text);
        if (text.empty()) continue;
        Status s = runner.execute(parse(number, text));
        if (s != Ok) return s;
        // A quit ends the script with Ok, and the remaining lines are not run.
        if (world.quitRequested()) break;
    }
    return Ok;
}

Script::Status Script::runFile(World& world, const std::string& path, std::ostream& out) {
    std::ifstream in(path);
    if (!in) {
        out << "cannot read script " << path << "\n";
        return BadScript;
    }
    return run(world, in, out);
}

}  // namespace engine::testing
