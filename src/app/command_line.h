// The `oddboards` command line: server, client and account tools.
#pragma once

namespace app {

// Parses the arguments and runs the chosen role; returns the process exit status.
int runCommandLine(int argc, char** argv);

}  // namespace app
