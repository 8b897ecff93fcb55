#pragma once

#include <cstdint>

// The lookup tables that stand in for trigonometry and randomness at run
// time, loaded from "MATHFUNC.TBL" (made when missing).

enum {
    MATH_TABLE_ANGLES = 3600,
    RANDOM_TABLE_SIZE = 4096,
    RANDOM_TABLE_MASK = RANDOM_TABLE_SIZE - 1,
    MATH_TABLE_FILE_SIZE = 3 * MATH_TABLE_ANGLES * 4 + RANDOM_TABLE_SIZE * 4 // 59,584 bytes
};

extern float sinTable[MATH_TABLE_ANGLES];
extern float cosTable[MATH_TABLE_ANGLES];
extern float tanTable[MATH_TABLE_ANGLES];
extern int32_t randomTable[RANDOM_TABLE_SIZE];
// Never masked when stored, only when used: every machine that starts from
// the same index draws the same sequence. Unsigned so that its wrap is defined.
extern uint32_t randomIndex;

// The next value of the shared random sequence (0..32767).
inline int32_t drawRandom() { return randomTable[randomIndex++ & RANDOM_TABLE_MASK]; }

void initMathFunction();
void makeMathFunctionTableFile();
