// oddboards-bench: the measurements of the search players, scorers and server paths. Each mode's
// file registers its subcommands; `micro` runs the Google Benchmark cases linked in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "bench_registry.h"

namespace bench {

// The list is created on the first call, so static objects in other source files can add commands
// before main() in whatever order they are initialised.
std::vector<BenchCommand>& benchCommands() {
    static std::vector<BenchCommand> commands;
    return commands;
}

// Paths are taken from the source tree fixed at build time, not from the working directory. An
// unreadable file gives the same empty text as an empty one; only the message tells them apart.
std::string readBenchFile(const std::string& relativePath) {
    std::ifstream in(std::filesystem::path(ODDBOARDS_SOURCE_DIR) / "bench" / relativePath);
    if (!in) {
        std::cerr << "bench: cannot read " << relativePath << "\n";
        return "";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> benchFolderFiles(const std::string& relativeFolder) {
    std::vector<std::string> files;
    // With the error code, a missing folder yields an empty list instead of an exception.
    std::error_code ec;
    auto folder = std::filesystem::path(ODDBOARDS_SOURCE_DIR) / "bench" / relativeFolder;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file())
            files.push_back(relativeFolder + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting keeps the table rows in the same order on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace bench

namespace {

int usage() {
    std::cerr << "usage: oddboards-bench COMMAND [MODE] [ARGS...]\n"
                 "       oddboards-bench micro [google-benchmark flags]\n";
    for (const bench::BenchCommand& c : bench::benchCommands()) {
        std::cerr << "  " << c.command << (c.mode.empty() ? "" : " ") << c.mode
                  << (c.usage.empty() ? "" : " ") << c.usage << "\n";
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "micro") {
        // The program name moves over the word "micro", so the library sees a normal command line:
        // "bench micro --x" with argc 3 becomes "bench --x" with 2.
        argv[1] = argv[0];
        int rest = argc - 1;
        benchmark::Initialize(&rest, argv + 1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    if (argc < 2) return usage();
    std::string command = argv[1], mode = argc >= 3 ? argv[2] : "";
    for (const bench::BenchCommand& c : bench::benchCommands()) {
        // A command without modes takes every word after it as its arguments.
        if (c.command == command && c.mode.empty())
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
        // An entry without a mode has returned above, so a match here means a mode word was given
        // and argv + 3 is at most the end.
        if (c.command == command && c.mode == mode)
            return c.run(std::vector<std::string>(argv + 3, argv + argc));
    }
    return usage();
}
