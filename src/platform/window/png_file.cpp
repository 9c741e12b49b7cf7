/*
 * Writes a picture read back from the screen to a PNG file through libpng's simplified interface,
 * logging the reason when it refuses or fails.
 */
#include "platform/window/png_file.h"

#include <png.h>

#include "platform/core/log.h"

namespace engine::window {

bool writePng(const std::string& path, const ScreenPixels& pixels) {
    // The byte count must match exactly: a picture of 4 by 2 needs 24. Casting before multiplying
    // keeps large sizes from overflowing int.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgb.size() !=
            static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 3) {
        Log::errorf("window", "no picture to write to {}", path);
        return false;
    }
    // libpng wants the structure zeroed, with the version set, before the call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGB;
    // A negative stride walks the bottom-up rows from the top of the picture.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.rgb.data(), -pixels.width * 3,
                                 nullptr)) {
        Log::errorf("window", "cannot write {}: {}", path, image.message);
        return false;
    }
    return true;
}

}  // namespace engine::window
