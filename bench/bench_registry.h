// The subcommands of oddboards-bench, each registered by the file that measures a mode:
// `oddboards-bench COMMAND MODE [ARGS...]`.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Runs one measurement; returns the process exit code. `args` are the words after MODE.
using BenchFunction = std::function<int(const std::vector<std::string>& args)>;

struct BenchCommand {
    std::string command;  // e.g. "perft"
    std::string mode;     // e.g. "Loop_ChineseChess"; empty for a command without modes
    std::string usage;    // the words after MODE, e.g. "DEPTH"
    BenchFunction run;
};

std::vector<BenchCommand>& benchCommands();

// A file-scope registration: `const bench::Registration r{{"perft", "Loop_Go", "DEPTH", fn}};`
struct Registration {
    explicit Registration(BenchCommand command) { benchCommands().push_back(std::move(command)); }
};

// The text of a file under bench/, empty (and a line on stderr) when it cannot be read.
std::string readBenchFile(const std::string& relativePath);
// The files of a folder under bench/, sorted by name.
std::vector<std::string> benchFolderFiles(const std::string& relativeFolder);

}  // namespace bench
