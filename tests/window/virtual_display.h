// A private X display for the window tests: when DISPLAY is unset, starts Xvfb on a display
// number it picks itself and points DISPLAY at it for the rest of the test program.
#pragma once

#include <string>

namespace engine::window::testing {

class VirtualDisplay {
public:
    // True when a display is there to open windows on; otherwise `why` says what is missing.
    static bool ensure(std::string& why);
    // Stops the Xvfb started here, if any.
    static void stop();
};

}  // namespace engine::window::testing
