// stb_image_write's implementation lives here, and only here.
#include "render/png_file.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace regolith::render {

bool writePngFile(const std::filesystem::path& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
    // The product is taken in size_t, so a large image cannot overflow int before the comparison.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    // The last argument is the byte distance between rows: they are packed with no padding, so a
    // width of 100 gives 400. stb returns 0 on failure.
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace regolith::render
