#pragma once

#include "tools/writers/pack_writer.h"

#include <string>
#include <vector>

// The interface's glyph textures, rasterised at build time through FreeType
// from Debian's unifont (Hangul and the 8-pixel Latin font) and DejaVu (the
// other Latin fonts, the pen font and its digits). Each image is a coverage
// map of 256 x 256 bytes, rows top-down, laid out cell by cell as the text
// renderer and the pen font read them.

enum { GLYPH_TEXTURE_SIZE = 256, GLYPH_TEXTURE_BYTES = 256 * 256 };

// False when a font file cannot be found or opened. "iftex/english8" also
// holds the online ranking's rank emblems below its glyphs.
bool drawEnglish8Glyphs(unsigned char* coverage);
bool drawEnglish16Glyphs(unsigned char* coverage);
bool drawHangulGlyphs(unsigned char* initialCoverage, unsigned char* medialFinalCoverage);
bool drawPenFontGlyphs(unsigned char* coverage);

// A 256 x 256 picture (RGBA, rows top-down) as the two items the texture
// pools read: "NAME" and "NAME_ALPHA" (its alpha as grey), PTX type 130.
bool addPictureItems(const std::string& name, const unsigned char* rgba, std::vector<PackItem>& items);

// The five glyph textures, white with their coverage as alpha:
// "IFTEX\ENGLISH8", "IFTEX\ENGLISH16", "IFTEX\HAN_CHO",
// "IFTEX\HAN_JUNG_JONG" and "INTERFACE\PENFONT", each with its "_ALPHA".
bool makeGlyphTextureItems(std::vector<PackItem>& items);
