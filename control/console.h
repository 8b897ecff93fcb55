#pragma once

// The game object. Until the game control is built the game is a frame that
// ends at once.
class Console {
public:
    Console();
    virtual ~Console();

    void initGameBy(int sessionRole, int playKind);
    void setZoneNameBy(const char* name);
    int processFrame(); // 0 leaves the game
};
