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

// The next value of the sequence modulo `modulus` ("a random value 0..N" is
// modulus N + 1). It always takes exactly one entry, also for an empty range
// (the value is then 0), so the sequence depends only on the order of draws.
inline int32_t drawRandomModulo(int32_t modulus)
{
    int32_t value = drawRandom();
    return modulus > 0 ? value % modulus : 0;
}

void initMathFunction();
void makeMathFunctionTableFile();
