#pragma once

#include "cutscene/scene_player.h"

#include <cstdint>

// The one object through which the game plays a cut-scene: it owns the
// player and adds the play clock (seconds to scene frames, the length and
// the end test).
class Scene {
public:
    Scene();
    virtual ~Scene();

    void reset();
    void release();
    // Opens directory + "\" + file name. Even a scene that fails to load
    // counts as loaded: it draws nothing and ends at its first advance.
    void loadFrom(const char* fileName, const char* directory);
    // 1 while the scene runs, 0 once it has passed its length (or nothing is loaded).
    int advanceBy(float seconds);
    // A rectangle in window pixels, y down from the top.
    void drawBy(int left, int top, int right, int bottom);

    ScenePlayer* player;
    int32_t loaded;
    float length; // seconds
    float elapsed;
    float frame;
    float previousFrame;
};
