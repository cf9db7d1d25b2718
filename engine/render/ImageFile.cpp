// Image files through stb. Both stb parts are compiled with static linkage here, so another
// file of the engine that uses stb for something else cannot clash with them.
#include "engine/render/ImageFile.h"

#include <cstring>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {

bool WritePng(const Texture& image, const std::filesystem::path& path) {
    const int stride = image.Width() * 4;
    if (stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Pixels().data(),
                       stride) == 0) {
        Log::Error("Could not write the PNG file " + path.string());
        return false;
    }
    return true;
}

std::shared_ptr<Texture> ReadImageFile(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        Log::Error("Could not read the image file " + path.string() + ": " + stbi_failure_reason());
        return nullptr;
    }
    auto texture = Texture::Create(width, height);
    std::memcpy(texture->Pixels().data(), data, static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return texture;
}

}  // namespace engine
