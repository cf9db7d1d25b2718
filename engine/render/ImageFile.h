// Reading and writing image files: screenshots are written as PNG, and sprites or reference
// pictures are read back as textures. Failures are logged as errors.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// Writes the texture's pixels as an RGBA PNG file. False (and an error logged) when it cannot.
bool WritePng(const Texture& image, const std::filesystem::path& path);
// Reads a PNG (or JPEG, BMP, TGA) file as an RGBA texture; null (and an error logged) when it
// cannot.
std::shared_ptr<Texture> ReadImageFile(const std::filesystem::path& path);

}  // namespace engine
