#include "foundation/math/math_table.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"

#include <cmath>
#include <cstdio>
#include <vector>

float sinTable[MATH_TABLE_ANGLES];
float cosTable[MATH_TABLE_ANGLES];
float tanTable[MATH_TABLE_ANGLES];
int32_t randomTable[RANDOM_TABLE_SIZE];
uint32_t randomIndex = 0;

static const char* const MATH_TABLE_FILE = "MATHFUNC.TBL";

// The single-precision value of π/1800, used at double precision: the tables
// of every machine must hold the same bits.
static const double TENTH_DEGREE = 0.0017453293005625407;

void makeMathFunctionTableFile()
{
    for (int i = 0; i < MATH_TABLE_ANGLES; i++) {
        double r = i * TENTH_DEGREE;
        sinTable[i] = (float)sin(r);
        cosTable[i] = (float)cos(r);
        tanTable[i] = (float)((double)sinTable[i] / cos(r));
    }
    uint32_t state = 1;
    for (int i = 0; i < RANDOM_TABLE_SIZE; i++) {
        state = state * 214013u + 2531011u;
        randomTable[i] = (int32_t)((state >> 16) & 0x7FFF);
    }
    ByteWriter out;
    for (float v : sinTable)
        out.f32(v);
    for (float v : cosTable)
        out.f32(v);
    for (float v : tanTable)
        out.f32(v);
    for (int32_t v : randomTable)
        out.i32(v);
    if (!writeWholeFile(MATH_TABLE_FILE, out.data.data(), out.size()))
        reportErrorTerminationBy("can't open file MATHFFUNC.TBL in makeMathFunctionTableFile()");
}

static void readFloats(ByteReader& in, float* table, int count)
{
    for (int i = 0; i < count; i++)
        table[i] = in.f32();
}

void initMathFunction()
{
    FILE* file = openDataFile(MATH_TABLE_FILE, "rb");
    if (!file)
        makeMathFunctionTableFile();
    else
        fclose(file);
    std::vector<unsigned char> bytes;
    if (!readWholeFile(MATH_TABLE_FILE, bytes))
        reportErrorTerminationBy("can't open file MATHFUNC.TBL in initMathFunction()");
    // A table of any other size is damaged (a short one would leave every
    // later entry 0): it is made again, which also fills the tables.
    if (bytes.size() != MATH_TABLE_FILE_SIZE) {
        makeMathFunctionTableFile();
        return;
    }
    ByteReader in(bytes.data(), bytes.size());
    readFloats(in, sinTable, MATH_TABLE_ANGLES);
    readFloats(in, cosTable, MATH_TABLE_ANGLES);
    readFloats(in, tanTable, MATH_TABLE_ANGLES);
    for (int i = 0; i < RANDOM_TABLE_SIZE; i++)
        randomTable[i] = in.i32();
}
