#include "app/command_line.h"

namespace app {

int runCommandLine(int, char**) { return 0; }

}  // namespace app
