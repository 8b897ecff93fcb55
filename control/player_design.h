#pragma once

#include <cstdint>

// The own player's machine: what the game start takes from the front end and
// the design screens set part by part.

enum {
    DESIGN_NAME_SIZE = 17,
    DESIGN_ITEM_COUNT = 6,
    DESIGN_PAINT_PARTS = 6
};

struct PlayerDesign {
    char name[DESIGN_NAME_SIZE] = {};
    int32_t character = 0;
    int32_t team = -1;
    int32_t lobbyLevel = 0;
    int32_t lobbyScore = 0;
    int32_t head = 0, chest = 0, arm = 0, leg = 0, booster = 0;
    int32_t items[DESIGN_ITEM_COUNT] = {-1, -1, -1, -1, -1, -1};
    // Per part two colours: the hue in degrees and two factors in -1..1.
    float hue[DESIGN_PAINT_PARTS][2] = {};
    float factor1[DESIGN_PAINT_PARTS][2] = {};
    float factor2[DESIGN_PAINT_PARTS][2] = {};
};

// A part index wrapped into a table of `count` entries, so that stepping
// past either end comes round; an empty table gives 0.
int wrapPartIndexBy(int index, int count);

// An item index kept when the item table holds it, else -1 (no item): the
// value may come from a stored profile or an account.
int checkedItemIndexBy(int index, int count);

// The test drive's camera distance a frame nearer or farther, within
// 500..10000.
float nearerTestDriveDistanceBy(float distance, float seconds);
float fartherTestDriveDistanceBy(float distance, float seconds);

// The previous (-1) or next (1) entry of a table of `count`, stopping at its
// ends.
int steppedPartIndexBy(int index, int step, int count);
