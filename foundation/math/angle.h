#pragma once

// Angles of the game logic are tenths of a degree; a full turn is 3600.

constexpr int FULL_TURN = 3600;
constexpr int HALF_TURN = 1800;

// An integer angle wrapped into 0..3599, ready to index the math tables.
inline int wrapAngle(int a) { return ((a % FULL_TURN) + FULL_TURN) % FULL_TURN; }

// A float angle wrapped into [0, 3600). Non-finite input (angles also arrive
// from peers) gives 0.
float normalizeAngle(float a);
// The signed difference b − a along the shorter way, in [−1800, 1800].
float getAngleDifference(float a, float b);
// The angle a fraction t of the way from a to b along the shorter way.
float interpolateAngle(float a, float b, float t);
