#pragma once

#include "foundation/image/texture_manager.h"
#include "foundation/math/real_color.h"

// Interface and HUD text on the 640 x 480 virtual screen, from bitmap fonts.
// Texts are KS X 1001 byte strings: a byte below 0x80 is Latin, a byte of
// 0x80 or more starts a two-byte Hangul character. A text is drawn in three
// passes from the same start point: the initial consonants of its syllables,
// then their vowels and finals, then its Latin characters. '|' and CR LF
// break lines; "$[d" plus two bytes colours the single character after them
// with escape colour d.

extern TextureId fontEnglish8;     // "iftex/english8": the 8-pixel and the small Latin font
extern TextureId fontEnglish16;    // "iftex/english16": the 13- and 22-pixel Latin fonts
extern TextureId fontHanCho;       // "iftex/han_cho": initial consonants
extern TextureId fontHanJungJong;  // "iftex/han_jung_jong": vowels and finals

extern RealColor textColor;
extern int textClipWidth;  // a run wraps when its pen x reaches it
extern int textClipHeight; // a run stops when its pen y reaches it
extern int textClipped;    // set when a Latin run stopped at textClipHeight
extern int textEndX, textEndY; // the pen after the last Latin run
extern int latinAdvance;   // what the Hangul passes give a Latin byte

enum { TEXT_LINE_SIZE = 100 }; // line buffer of the centred multi-line drawers

void drawText(int x, int y, const char* text);
void drawTextCentred(int x1, int y, int x2, const char* text);
void drawTextMedium(int x, int y, const char* text);
void drawTextLinesCentred(int x1, int y, int x2, const char* text);
void drawTextLargeLinesCentred(int x1, int y, int x2, const char* text);
void drawTextSmall(int x, int y, const char* text);
void drawTextSmallCentred(int x1, int y, int x2, const char* text);
// Size 5 small, 8 the 8-pixel font, 16 the 13-pixel font; other sizes draw nothing.
void drawTextBySize(int x, int y, const char* text, int size);
void drawTextCentredBySize(int x1, int y, int x2, const char* text, int size);

void setTextColor(float r, float g, float b, float a);
void setTextClipWidth(int x);
void setTextClipHeight(int y);

// Latin bytes that show ink (not blanks; an escape counts as its character).
int countVisibleLatinChars(const char* text);
int countTextEscapes(const char* text);
