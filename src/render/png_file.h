// Writes RGBA pixels (rows top first) to a PNG file with stb_image_write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace regolith::render {

// False when the file cannot be written or the pixel count does not match the size.
bool writePngFile(const std::filesystem::path& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba);

}  // namespace regolith::render
