// Graphics quality levels, 0 (lowest) to LevelCount() - 1. The renderer reads the level each
// frame to choose its render scale and texture filtering, so a change shows in the next frame
// drawn; settings screens set it.
#pragma once

#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static int GetQualityLevel() { return level_; }
    // Clamped to the defined levels.
    static void SetQualityLevel(int level) {
        int last = LevelCount() - 1;
        level_ = level < 0 ? 0 : (level > last ? last : level);
    }
    static int LevelCount() { return static_cast<int>(Names().size()); }
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> names{"Low", "Medium", "High", "Ultra"};
        return names;
    }
    // Share of the window's resolution the 3D view is drawn at, per level.
    static float RenderScale() {
        static const float scales[] = {0.5f, 0.75f, 1.0f, 1.0f};
        return scales[level_];
    }
    // How finely mipmapped textures (floors, walls, patterns) are filtered, per level: 1 is one
    // mipmap level sampled bilinearly; above 1, trilinear filtering between mipmap levels with up
    // to that many anisotropic samples, which keeps surfaces seen at a slant sharp into the
    // distance (Ultra only; the anisotropic part where the driver offers it).
    static int TextureAnisotropy() {
        static const int samples[] = {1, 1, 1, 8};
        return samples[level_];
    }

private:
    static inline int level_ = 2;
};

}  // namespace engine
