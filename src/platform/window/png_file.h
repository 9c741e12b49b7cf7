// Writes pixels read back from the screen as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::window {

// RGB pixels, three bytes each, rows from the bottom up as OpenGL reads them.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// False (with a log line) when the file cannot be written.
bool writePng(const std::string& path, const ScreenPixels& pixels);

}  // namespace engine::window
