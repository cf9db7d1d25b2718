// Graphics quality levels, 0 (lowest) to LevelCount() - 1. The renderer reads the level to
// choose its render scale and effects; settings screens step it.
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

private:
    static inline int level_ = 2;
};

}  // namespace engine
