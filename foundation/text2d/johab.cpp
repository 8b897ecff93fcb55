#include "foundation/text2d/johab.h"

// Johab bit fields -> jamo order (0 is the fill).
static const unsigned char initialIndex[32] = {
    0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
static const unsigned char medialIndex[32] = {
    0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11,
    0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0, 0,
};
static const unsigned char finalIndex[32] = {
    0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0,
};

// The vowel's shape picks the initial's variant, the initial picks the
// vowel's, and the vowel's width picks the final's.
static const unsigned char jungVariantNoFinal[20] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
static const unsigned char jungVariantWithFinal[20] = {2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3};
static const unsigned char choVariantNoFinal[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
static const unsigned char choVariantWithFinal[22] = {1, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
static const unsigned char jongVariantTable[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};

// Row 0xA4 from 0xA1 on: the 51 modern jamo, each as the standard lone-jamo
// Johab code (consonant clusters that only end a syllable sit in the final
// field).
// The filler (A4D4) and the old jamo after it have no lone form here and
// draw as the Johab filler, all three fields blank.
enum { JAMO_COUNT = 51, JAMO_OTHER = 0x8761, JOHAB_FILLER = 0x8441, JAMO_ROW_END = 0xFE - 0xA1 };
static const unsigned short jamoJohab[JAMO_COUNT] = {
    0x8841, 0x8C41, 0x8444, 0x9041, 0x8446, 0x8447, 0x9441, 0x9841, 0x9C41, 0x844A, 0x844B, 0x844C, 0x844D,
    0x844E, 0x844F, 0x8450, 0xA041, 0xA441, 0xA841, 0x8454, 0xAC41, 0xB041, 0xB441, 0xB841, 0xBC41, 0xC041,
    0xC441, 0xC841, 0xCC41, 0xD041, 0x8461, 0x8481, 0x84A1, 0x84C1, 0x84E1, 0x8541, 0x8561, 0x8581, 0x85A1,
    0x85C1, 0x85E1, 0x8641, 0x8661, 0x8681, 0x86A1, 0x86C1, 0x86E1, 0x8741, 0x8761, 0x8781, 0x87A1,
};

static bool isRowByte(int low)
{
    return low >= 0xA1 && low <= 0xFE;
}

// KS X 1001 Annex 3: two Wansung rows share one Johab high byte.
static int symbolJohab(int high, int low, int offset, int base)
{
    int johabHigh = offset / 2 + base;
    int johabLow = low;
    if (offset % 2 == 0)
        johabLow = low - 0x70 <= 0x7E ? low - 0x70 : low - 0x5E;
    return johabHigh << 8 | johabLow;
}

int toJohab(int code)
{
    int high = code >> 8 & 0xFF;
    int low = code & 0xFF;
    if (high == 0xA4) {
        int index = low - 0xA1;
        if (index < 0 || index > JAMO_ROW_END)
            return JAMO_OTHER;
        return index < JAMO_COUNT ? jamoJohab[index] : (int)JOHAB_FILLER;
    }
    if (high >= 0xA1 && high <= 0xAC)
        return isRowByte(low) ? symbolJohab(high, low, high - 0xA1, 0xD9) : 0;
    if (high >= 0xCA && high <= 0xFD)
        return isRowByte(low) ? symbolJohab(high, low, high - 0xCA, 0xE0) : 0;
    if (high == 0xAD)
        return isRowByte(low) ? 0xD400 + (low - 0x21) : 0;
    if (high == 0xAE)
        return low >= 0xA1 && low <= 0xC1 ? 0xD400 + (low + 0x3D) : 0;
    if (high >= 0xB0 && high <= 0xC8)
        return isRowByte(low) ? hangulSyllableJohab[(high - 0xB0) * 94 + (low - 0xA1)] : 0;
    return 0;
}

void composeHangulGlyphs(int high, int low, int* initialGlyph, int* medialGlyph, int* finalGlyph)
{
    int w = (high & 0xFF) << 8 | (low & 0xFF);
    int cho = initialIndex[w >> 10 & 31];
    int jung = medialIndex[w >> 5 & 31];
    int jong = finalIndex[w & 31];
    int choVariant, jungVariant;
    if (jong == 0) {
        choVariant = choVariantNoFinal[jung];
        jungVariant = jungVariantNoFinal[cho];
    } else {
        choVariant = choVariantWithFinal[jung];
        jungVariant = jungVariantWithFinal[cho];
    }
    *initialGlyph = cho + 20 * choVariant;
    *medialGlyph = jung + 22 * jungVariant;
    *finalGlyph = jong + 28 * jongVariantTable[jung];
}
