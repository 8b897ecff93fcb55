#pragma once

// Hangul in KS X 1001 (Wansung) is drawn from jamo glyphs, so each character
// is first turned into its Johab code, whose bit fields name the jamo.

// KS X 1001 code (high byte x 256 + low byte) -> Johab code, or 0 when the
// code has no Johab form.
int toJohab(int code);

// The glyph numbers of the initial, medial and final jamo of a Johab code,
// each already shifted to the variant that suits its neighbours.
void composeHangulGlyphs(int high, int low, int* initialGlyph, int* medialGlyph, int* finalGlyph);

// The 2,350 syllables of rows 0xB0..0xC8, by (high - 0xB0) x 94 + (low - 0xA1).
enum { HANGUL_SYLLABLE_COUNT = 2350 };
extern const unsigned short hangulSyllableJohab[HANGUL_SYLLABLE_COUNT];
