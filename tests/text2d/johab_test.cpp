#include "foundation/text2d/johab.h"

#include <gtest/gtest.h>
#include <iconv.h>

// glibc's own conversion, the reference for every table.
class IconvJohab {
public:
    IconvJohab() : cd(iconv_open("JOHAB", "EUC-KR")) {}
    ~IconvJohab()
    {
        if (cd != (iconv_t)-1)
            iconv_close(cd);
    }
    bool ready() const { return cd != (iconv_t)-1; }
    // -1 when iconv has no conversion.
    int convert(int code)
    {
        char in[2] = {(char)(code >> 8), (char)code};
        unsigned char out[4];
        char* inPointer = in;
        char* outPointer = (char*)out;
        size_t inLeft = 2, outLeft = sizeof(out);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft) == (size_t)-1 || outLeft != 2)
            return -1;
        return out[0] << 8 | out[1];
    }

private:
    iconv_t cd;
};

TEST(Johab, AllSyllablesMatchIconv)
{
    IconvJohab reference;
    ASSERT_TRUE(reference.ready());
    int checked = 0;
    for (int high = 0xB0; high <= 0xC8; high++)
        for (int low = 0xA1; low <= 0xFE; low++) {
            int code = high << 8 | low;
            ASSERT_EQ(toJohab(code), reference.convert(code)) << std::hex << code;
            checked++;
        }
    EXPECT_EQ(checked, HANGUL_SYLLABLE_COUNT);
}

TEST(Johab, SymbolAndHanjaRowsMatchIconvWhereItConverts)
{
    IconvJohab reference;
    ASSERT_TRUE(reference.ready());
    int checked = 0;
    for (int high = 0xA1; high <= 0xFD; high++) {
        if (high == 0xA4 || (high >= 0xAD && high <= 0xC9))
            continue;
        for (int low = 0xA1; low <= 0xFE; low++) {
            int expected = reference.convert(high << 8 | low);
            if (expected < 0)
                continue;
            ASSERT_EQ(toJohab(high << 8 | low), expected) << std::hex << (high << 8 | low);
            checked++;
        }
    }
    EXPECT_GT(checked, 5000);
}

TEST(Johab, ModernJamoAreTheStandardLoneJamo)
{
    IconvJohab reference;
    ASSERT_TRUE(reference.ready());
    for (int low = 0xA1; low <= 0xD3; low++)
        EXPECT_EQ(toJohab(0xA400 | low), reference.convert(0xA400 | low)) << std::hex << low;
}

TEST(Johab, EdgeCodes)
{
    struct Case {
        int code, johab;
    } cases[] = {
        {0xB0A1, 0x8861}, // the first syllable
        {0xC8FE, 0xD3B7}, // the last syllable
        {0xA4B1, 0xA041}, // a lone initial consonant
        {0xA4A3, 0x8444}, // a cluster that only ends a syllable sits in the final field
        {0xA4A5, 0x8446},
        {0xA4C8, 0x85C1}, // compound vowels
        {0xA4CD, 0x86A1},
        {0xA4D4, 0x8441}, // the filler and old jamo have no lone form: blank
        {0xA4D5, 0x8441},
        {0xA4FE, 0x8441},
        {0xA4A0, 0x8761}, // low bytes outside the row
        {0xA4FF, 0x8761},
        {0xA1A1, 0xD931}, // even symbol row: low - 0x70
        {0xA1EF, 0xD991}, // even symbol row past 0x7E: low - 0x5E
        {0xA2A1, 0xD9A1}, // odd symbol row: low kept
        {0xCAA1, 0xE031}, // hanja
        {0xADA1, 0xD480},
        {0xADFE, 0xD4DD},
        {0xAEA1, 0xD4DE},
        {0xAEC1, 0xD4FE},
        {0xAEC2, 0},
        {0xB0A0, 0}, // low bytes outside the row
        {0xB0FF, 0},
        {0xA1A0, 0},
        {0xC9A1, 0}, // rows with no Johab form
        {0xFEA1, 0},
        {0x0041, 0},
        {0x80A1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toJohab(c.code), c.johab) << std::hex << c.code;
}

TEST(Johab, ComposedGlyphsFollowTheirNeighbours)
{
    struct Case {
        int johab;
        int initial, medial, final;
    } cases[] = {
        {0x8861, 1, 1, 0},             // 가: initial beside a vertical vowel, no final
        {0x8862, 1 + 100, 1 + 44, 1},  // 각: with a final
        {0x89A1, 1 + 20, 9, 84},       // 고: over a horizontal vowel; the vowel after ㄱ
        {0x9061, 3, 1 + 22, 0},        // 나: the vowel after another initial
        {0x91A1, 3 + 20, 9 + 22, 84},  // 노
        {0x8E81, 2 + 40, 14 + 22, 84}, // 꾸: ㅜ
        {0xB5C6, 12 + 140, 10 + 66, 5}, // 왅: compound vowel with a final
        {0x8444, 0 + 20, 0 + 44, 3},   // ㄳ alone: only its final glyph shows
        {0x0000, 0, 0, 0},            // no Johab form: the blank glyphs
        {0x8441, 0, 0, 0},            // the filler: blank too
    };
    for (const Case& c : cases) {
        int initial, medial, final;
        composeHangulGlyphs(c.johab >> 8, c.johab & 0xFF, &initial, &medial, &final);
        EXPECT_EQ(initial, c.initial) << std::hex << c.johab;
        EXPECT_EQ(medial, c.medial) << std::hex << c.johab;
        EXPECT_EQ(final, c.final) << std::hex << c.johab;
    }
}
