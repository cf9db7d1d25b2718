// A follow shot of someone while they talk: a camera that swings round in front of them,
// `distance` from the point `lookHeight` above their feet and `degrees` round from straight
// ahead, `rise` above that point, covering `smoothSpeed` of the way each frame (a CameraFollow
// shot), and looks at that point.
#pragma once

namespace content {

struct FollowShot {
    float distance = 2.8f;
    float degrees = 35;
    float rise = 0.2f;
    float smoothSpeed = 0.08f;
    // Their face (1.3), or lower, which puts their face higher on the screen, above a dialogue
    // panel along the bottom.
    float lookHeight = 1.3f;
};

}  // namespace content
