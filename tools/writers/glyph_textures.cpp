/*
 * Rasterises font glyphs into 256 x 256 coverage maps and packs each map as a colour and an alpha
 * item. FontFace opens a font, drawCharacter adds a glyph to a map inside a clipping cell, and the
 * draw functions lay the cells out. Hangul takes a longer way: whole syllables are rendered to bit
 * rows, split into initials, medials and finals by voting, and then placed. Drawing only raises or
 * sets texels, so each map is cleared before its first glyph; makeGlyphTextureItems relies on that
 * to reuse its buffers.
 */
#include "tools/writers/glyph_textures.h"

#include "foundation/text2d/johab.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_glyphs.h"
#include "tools/writers/ptx_encoder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <unistd.h>
#include <vector>

// Debian's font packages (unifont, fonts-dejavu-core).
static const char* const unifontFiles[] = {
    "/usr/share/fonts/opentype/unifont/unifont.otf",
    "/usr/share/fonts/truetype/unifont/unifont.ttf",
    nullptr,
};
static const char* const sansFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr};
static const char* const sansBoldFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr};
static const char* const monoFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", nullptr};

// One face at one pixel size, closed with its library.
class FontFace {
public:
    // Tries the files in order until one opens; the list must end in nullptr. A failure leaves
    // `face` null, which callers have to test through ready() before they draw.
    FontFace(const char* const* files, int pixelSize)
    {
        if (FT_Init_FreeType(&library))
            return;
        for (int i = 0; files[i] && !face; i++)
            if (access(files[i], R_OK) == 0 && FT_New_Face(library, files[i], 0, &face))
                face = nullptr;
        // A width of 0 means the same as the height. A face that cannot take the size is closed at
        // once, so ready() also vouches for the size.
        if (face && FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
            FT_Done_Face(face);
            face = nullptr;
        }
    }
    ~FontFace()
    {
        // The face goes first: closing the library also destroys the faces opened through it, and
        // the face pointer would then dangle.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    // A copy would hold the same handles and close them a second time.
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool ready() const { return face != nullptr; }
    FT_Face face = nullptr;

private:
    FT_Library library = nullptr;
};

// A cell of the 256 x 256 coverage map that a glyph may not leave.
struct GlyphCell {
    // The right and bottom edges are exclusive: x = 16 with width = 16 covers columns 16 to 31.
    int x, y, width, height;
};

// Renders `code` with its pen at (penX, baseline) of the map; mono keeps
// bitmap fonts exact, grey gives the small outline fonts their edges.
static int drawCharacter(FT_Face face, unsigned code, int penX, int baseline, const GlyphCell& cell, bool mono,
                         unsigned char* coverage)
{
    int flags = FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME : FT_LOAD_TARGET_LIGHT);
    // A character that fails to load draws nothing and advances by 0.
    if (FT_Load_Char(face, code, flags))
        return 0;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int left = penX + face->glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline while map rows count downwards, hence the
    // subtraction: baseline 14 and bitmap_top 10 put the first row at 4.
    int top = baseline - face->glyph->bitmap_top;
    for (int row = 0; row < (int)bitmap.rows; row++) {
        int y = top + row;
        // Clipping drops the parts of a glyph that stick out, so they do not spoil a neighbouring
        // cell.
        if (y < cell.y || y >= cell.y + cell.height)
            continue;
        const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
        for (int column = 0; column < (int)bitmap.width; column++) {
            int x = left + column;
            if (x < cell.x || x >= cell.x + cell.width)
                continue;
            // Mono bitmaps hold eight pixels a byte, leftmost in the high bit; the shift binds
            // tighter than the &. Column 10 reads byte 1 with mask 0x20. Grey bitmaps hold one
            // byte a pixel.
            int value = mono ? (source[column >> 3] & 0x80 >> (column & 7) ? 255 : 0) : source[column];
            unsigned char& texel = coverage[y * GLYPH_TEXTURE_SIZE + x];
            // Keeps the stronger value, so a faint edge drawn later cannot erase ink that is
            // already there.
            if (value > texel)
                texel = (unsigned char)value;
        }
    }
    // FreeType gives advances in 1/64 pixel; the shift drops the fraction.
    return (int)(face->glyph->advance.x >> 6);
}

// Horizontal offset that centres a glyph's ink in `width` pixels.
static int centredPen(FT_Face face, unsigned code, int width)
{
    if (FT_Load_Char(face, code, FT_LOAD_TARGET_LIGHT))
        return 0;
    // Metrics are in 1/64 pixel; the width is rounded up so that a partly covered column counts.
    // For width 13, ink 7 wide and a bearing of 1, the pen is (13 - 7) / 2 - 1 = 2 and the ink
    // starts at column 3. Ink wider than the cell can give a negative pen, and drawCharacter clips
    // what sticks out.
    int inkLeft = (int)(face->glyph->metrics.horiBearingX >> 6);
    int inkWidth = (int)((face->glyph->metrics.width + 63) >> 6);
    return (width - inkWidth) / 2 - inkLeft;
}

// The rank emblems of the online ranking, classes 1..19: cells of 24 x 16
// texels, ten a row, from texel row 224, well below the small font. Each is
// a framed plate with marks: one to five bars, then chevrons, diamonds and,
// for the highest classes, filled squares.
enum { EMBLEM_TOP = 224, EMBLEM_WIDTH = 24, EMBLEM_HEIGHT = 16, EMBLEMS_PER_ROW = 10 };

// x and y are relative to the emblem's cell; texels outside it are dropped, so a mark cannot run
// into the next emblem.
static void setEmblemTexel(unsigned char* coverage, int left, int top, int x, int y)
{
    if (x >= 0 && x < EMBLEM_WIDTH && y >= 0 && y < EMBLEM_HEIGHT)
        coverage[(top + y) * GLYPH_TEXTURE_SIZE + left + x] = 255;
}

// Mark `shape` of a class's tier, three texels wide, centred at column cx.
static void drawEmblemMark(unsigned char* coverage, int left, int top, int shape, int cx)
{
    for (int y = 4; y < 12; y++)
        for (int dx = -1; dx <= 1; dx++) {
            bool on = false;
            // Rows 4 to 11 give 0, 1, 2, 3, 3, 2, 1, 0. The diamond thus shows only its centre
            // column in the first and last row and all three columns between.
            int half = y < 8 ? y - 4 : 11 - y; // 0..3 up to the middle row and back
            switch (shape) {
            case 0: on = dx == 0 || y == 4 || y == 11; break;
            // The lit column steps through -1, 0, 1 and starts again every three rows; rows 10 and
            // 11 are filled across.
            case 1: on = dx == (y - 4) % 3 - 1 || y > 9; break;
            case 2: on = half >= (dx < 0 ? -dx : dx); break;
            default: on = true; break;
            }
            if (on)
                setEmblemTexel(coverage, left, top, cx + dx, y);
        }
}

static void drawRankEmblems(unsigned char* coverage)
{
    // `cell` is the class less one. Cell 12 lies at left 24 * 2 = 48 and top 224 + 16 = 240; the
    // second row ends at 256, the last row of the map.
    for (int cell = 0; cell < 19; cell++) {
        int left = EMBLEM_WIDTH * (cell % EMBLEMS_PER_ROW), top = EMBLEM_TOP + EMBLEM_HEIGHT * (cell / EMBLEMS_PER_ROW);
        for (int x = 1; x < EMBLEM_WIDTH - 1; x++) {
            setEmblemTexel(coverage, left, top, x, 1);
            setEmblemTexel(coverage, left, top, x, EMBLEM_HEIGHT - 2);
        }
        for (int y = 1; y < EMBLEM_HEIGHT - 1; y++) {
            setEmblemTexel(coverage, left, top, 1, y);
            setEmblemTexel(coverage, left, top, EMBLEM_WIDTH - 2, y);
        }
        // Five classes share a shape and differ by their number of marks. Cell 12 has shape 2 and
        // 3 marks, the first at 12 - 4 = 8, so they centre on columns 8, 12 and 16. Five marks
        // span columns 3 to 21, still inside the frame at 1 and 22.
        int shape = cell / 5, marks = cell % 5 + 1;
        int first = EMBLEM_WIDTH / 2 - 2 * (marks - 1);
        for (int m = 0; m < marks; m++)
            drawEmblemMark(coverage, left, top, shape, first + 4 * m);
    }
}

// The 8-pixel and the small font share "iftex/english8": 8 x 16 cells of
// unifont above, 8 x 8 cells of DejaVu Sans Mono from texel row 128. Both
// are read from one texel right of their cell, so glyphs go there too.
bool drawEnglish8Glyphs(unsigned char* coverage)
{
    FontFace unifont(unifontFiles, 16);
    FontFace mono(monoFiles, 8);
    if (!unifont.ready() || !mono.ready())
        return false;
    memset(coverage, 0, GLYPH_TEXTURE_BYTES);
    // Codes 33 to 126 are the printable ASCII characters after the space, whose cell stays empty.
    // 'A' (65) has its large cell at x 9, y 32 and its small one at x 9, y 144.
    for (unsigned code = 33; code < 127; code++) {
        GlyphCell large = {8 * (int)(code % 32) + 1, 16 * (int)(code / 32), 8, 16};
        // The baseline at row 14 leaves rows 14 and 15 of the cell for descenders; the small font
        // has just row 7 for them.
        drawCharacter(unifont.face, code, large.x, large.y + 14, large, true, coverage);
        GlyphCell small = {8 * (int)(code % 32) + 1, 128 + 8 * (int)(code / 32), 8, 8};
        drawCharacter(mono.face, code, small.x, small.y + 7, small, false, coverage);
    }
    drawRankEmblems(coverage);
    return true;
}

// Below the glyphs, at u 0..0.5 and v 0.5..1, the frame the face choice
// lays around the chosen face: a square border with a gap at each side.
static void drawFaceFrame(unsigned char* coverage)
{
    const int left = 0, top = 128, size = 128, width = 6;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            // On the top and bottom edges x opens the gap, on the left and right edges y does.
            // Texels 41 to 87 stay empty, which leaves four corner pieces. The last glyph row ends
            // at texel 127, just above the frame.
            bool edge = x < width || y < width || x >= size - width || y >= size - width;
            bool gap = (x > 40 && x < 88) || (y > 40 && y < 88);
            if (edge && !gap)
                coverage[(top + y) * GLYPH_TEXTURE_SIZE + left + x] = 255;
        }
}

// "iftex/english16": 16 x 16 cells, drawn by the 13-pixel font (advance 13)
// and enlarged by the 22-pixel font.
bool drawEnglish16Glyphs(unsigned char* coverage)
{
    FontFace sans(sansBoldFiles, 15);
    if (!sans.ready())
        return false;
    memset(coverage, 0, GLYPH_TEXTURE_BYTES);
    for (unsigned code = 33; code < 127; code++) {
        GlyphCell cell = {16 * (int)(code % 16), 16 * (int)(code / 16), 16, 16};
        // Glyphs are centred in the font's advance and not in the 16-texel cell, so they sit left
        // of the cell's middle. 'I' and 'i' use 11 and land about a texel further left than with
        // 13.
        int advance = code == 'I' || code == 'i' ? 11 : 13;
        drawCharacter(sans.face, code, cell.x + centredPen(sans.face, code, advance), cell.y + 12, cell, false,
                      coverage);
    }
    drawFaceFrame(coverage);
    return true;
}

// Hangul: the jamo glyphs are taken apart from unifont's precomposed
// syllables (which it builds from jamo, so each syllable is the union of its
// parts). A glyph keeps the pixels that most of the syllables using it show
// and that their other parts do not explain.
enum { SYLLABLE_INITIALS = 19, SYLLABLE_MEDIALS = 21, SYLLABLE_FINALS = 28 };

typedef unsigned short GlyphBits[16]; // one row a word, bit 15 leftmost

// A rendered syllable with the indices of the three glyphs that composeHangulGlyphs picks for it;
// many syllables share one glyph.
struct SyllableParts {
    GlyphBits bits;
    int initial, medial, final;
};

// Johab's medial codes are not consecutive: 8, 9, 16, 17, 24 and 25 are left out, so a table maps
// the medial's Unicode order to them.
static const unsigned char johabMedialCode[SYLLABLE_MEDIALS] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                                                 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};

// Code 1 stands for no final, and code 18 is skipped: 16 gives 17, while 17 gives 19.
static int johabFinalCode(int jong)
{
    return jong == 0 ? 1 : jong <= 16 ? jong + 1 : jong + 2;
}

static void renderBits(FT_Face face, unsigned code, GlyphBits bits)
{
    // Only 16 rows are needed, but they keep the full map's stride because drawCharacter computes
    // its offsets with GLYPH_TEXTURE_SIZE. The box keeps it within these rows.
    unsigned char cell[16 * GLYPH_TEXTURE_SIZE] = {};
    GlyphCell box = {0, 0, 16, 16};
    drawCharacter(face, code, 0, 14, box, true, cell);
    for (int y = 0; y < 16; y++) {
        bits[y] = 0;
        for (int x = 0; x < 16; x++)
            if (cell[y * GLYPH_TEXTURE_SIZE + x])
                bits[y] |= (unsigned short)(0x8000 >> x);
    }
}

// Votes of the syllables that use a glyph: per pixel, how many show it.
struct GlyphVotes {
    int pixels[16][16];
    int syllables;
};

static void addVote(GlyphVotes& votes, const GlyphBits bits)
{
    votes.syllables++;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            if (bits[y] & 0x8000 >> x)
                votes.pixels[y][x]++;
}

// Takes a strict majority: with 10 syllables a pixel needs 6 votes, as 5 are not enough. A glyph
// that no syllable uses comes out blank.
static void electGlyph(const GlyphVotes& votes, GlyphBits bits)
{
    for (int y = 0; y < 16; y++) {
        bits[y] = 0;
        for (int x = 0; x < 16; x++)
            if (2 * votes.pixels[y][x] > votes.syllables)
                bits[y] |= (unsigned short)(0x8000 >> x);
    }
}

// Splits each syllable by comparing it with its relatives, then lets the syllables that share a
// glyph vote on its pixels. The vector must hold all syllables in Unicode order, and the glyph
// indices must lie within the vote tables, as neither is checked. The vote vectors start at zero
// because the vector value-initialises its elements.
static void decomposeSyllables(const std::vector<SyllableParts>& syllables, GlyphBits* initials, GlyphBits* medials,
                               GlyphBits* finals)
{
    auto at = [&](int cho, int jung, int jong) -> const SyllableParts& {
        return syllables[(cho * SYLLABLE_MEDIALS + jung) * SYLLABLE_FINALS + jong];
    };
    std::vector<GlyphVotes> initialVotes(INITIAL_GLYPHS), medialVotes(MEDIAL_GLYPHS), finalVotes(FINAL_GLYPHS);
    for (int cho = 0; cho < SYLLABLE_INITIALS; cho++)
        for (int jung = 0; jung < SYLLABLE_MEDIALS; jung++)
            for (int jong = 0; jong < SYLLABLE_FINALS; jong++) {
                const SyllableParts& s = at(cho, jung, jong);
                GlyphBits initialOnly, finalOnly;
                for (int y = 0; y < 16; y++) {
                    // ANDing the syllables that differ only in their initial leaves what the
                    // medial and final draw; removing that from this syllable leaves its initial.
                    // A row of 0xC000 with a common part of 0x4000 yields 0x8000. The final is
                    // isolated the same way.
                    unsigned short others = 0xFFFF, otherFinals = 0xFFFF;
                    for (int c = 0; c < SYLLABLE_INITIALS; c++)
                        others &= at(c, jung, jong).bits[y];
                    // Starts at 1 so that the common part comes only from syllables that have a
                    // final.
                    for (int f = 1; f < SYLLABLE_FINALS; f++)
                        otherFinals &= at(cho, jung, f).bits[y];
                    initialOnly[y] = s.bits[y] & ~others;
                    finalOnly[y] = s.bits[y] & ~otherFinals;
                }
                addVote(initialVotes[s.initial], initialOnly);
                // A syllable without a final has no say in what a final looks like.
                if (jong)
                    addVote(finalVotes[s.final], finalOnly);
            }
    for (int i = 0; i < INITIAL_GLYPHS; i++)
        electGlyph(initialVotes[i], initials[i]);
    for (int i = 0; i < FINAL_GLYPHS; i++)
        electGlyph(finalVotes[i], finals[i]);
    // The medials are what remains once the elected initials and finals are taken away, so this
    // pass must come after both elections.
    for (const SyllableParts& s : syllables) {
        GlyphBits rest;
        for (int y = 0; y < 16; y++)
            rest[y] = s.bits[y] & ~initials[s.initial][y] & ~finals[s.final][y];
        addVote(medialVotes[s.medial], rest);
    }
    for (int i = 0; i < MEDIAL_GLYPHS; i++)
        electGlyph(medialVotes[i], medials[i]);
}

static void putBits(const GlyphBits bits, int cellX, int cellY, unsigned char* coverage)
{
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            if (bits[y] & 0x8000 >> x)
                coverage[(cellY + y) * GLYPH_TEXTURE_SIZE + cellX + x] = 255;
}

bool drawHangulGlyphs(unsigned char* initialCoverage, unsigned char* medialFinalCoverage)
{
    FontFace unifont(unifontFiles, 16);
    if (!unifont.ready())
        return false;
    std::vector<SyllableParts> syllables(SYLLABLE_INITIALS * SYLLABLE_MEDIALS * SYLLABLE_FINALS);
    for (int cho = 0; cho < SYLLABLE_INITIALS; cho++)
        for (int jung = 0; jung < SYLLABLE_MEDIALS; jung++)
            for (int jong = 0; jong < SYLLABLE_FINALS; jong++) {
                // Unicode orders syllables by initial, medial and final from 0xAC00. Initial 1
                // with medial 0 and no final has index 588, which is 0xAE4C. `at` in
                // decomposeSyllables uses the same formula.
                int index = (cho * SYLLABLE_MEDIALS + jung) * SYLLABLE_FINALS + jong;
                SyllableParts& s = syllables[index];
                renderBits(unifont.face, 0xAC00 + index, s.bits);
                // Johab packs a set top bit and three 5-bit codes. All indices zero give 0x8000 |
                // 2 << 10 | 3 << 5 | 1 = 0x8861, passed on as the bytes 0x88 and 0x61.
                int johab = 0x8000 | (cho + 2) << 10 | johabMedialCode[jung] << 5 | johabFinalCode(jong);
                composeHangulGlyphs(johab >> 8, johab & 0xFF, &s.initial, &s.medial, &s.final);
            }
    std::vector<GlyphBits> initials(INITIAL_GLYPHS), medials(MEDIAL_GLYPHS), finals(FINAL_GLYPHS);
    decomposeSyllables(syllables, initials.data(), medials.data(), finals.data());
    memset(initialCoverage, 0, GLYPH_TEXTURE_BYTES);
    memset(medialFinalCoverage, 0, GLYPH_TEXTURE_BYTES);
    for (int i = 0; i < INITIAL_GLYPHS; i++)
        putBits(initials[i], 16 * (i % 16), 16 * (i / 16), initialCoverage);
    for (int i = 0; i < MEDIAL_GLYPHS; i++)
        putBits(medials[i], 16 * (i % 16), 16 * (i / 16), medialFinalCoverage);
    // Medials and finals share one map. Finals start at texel row 96, which leaves the medials six
    // rows of 16 cells, or 96 glyphs.
    for (int i = 0; i < FINAL_GLYPHS; i++)
        putBits(finals[i], 16 * (i % 16), 96 + 16 * (i / 16), medialFinalCoverage);
    return true;
}

// "Interface\PenFont": the large proportional font in rows of 14 texels,
// the small font in 8 x 8 cells below it, then the digit sprites.
bool drawPenFontGlyphs(unsigned char* coverage)
{
    FontFace sans(sansFiles, 14);
    FontFace mono(monoFiles, 8);
    FontFace digits(sansBoldFiles, 30);
    if (!sans.ready() || !mono.ready() || !digits.ready())
        return false;
    memset(coverage, 0, GLYPH_TEXTURE_BYTES);
    // Index 0, the character PEN_FIRST_CODE itself, is left blank; the last index is code 126.
    // Cell positions come from penGlyphCell, so a change of layout there needs no change here.
    for (int index = 1; index < 127 - PEN_FIRST_CODE; index++) {
        unsigned code = PEN_FIRST_CODE + index;
        PenCell large = penGlyphCell(PEN_FONT_LARGE, index);
        GlyphCell largeBox = {large.x, large.y, large.width, large.height};
        drawCharacter(sans.face, code, large.x + centredPen(sans.face, code, large.width), large.y + 11, largeBox,
                      false, coverage);
        PenCell small = penGlyphCell(PEN_FONT_SMALL, index);
        GlyphCell smallBox = {small.x, small.y, small.width, small.height};
        drawCharacter(mono.face, code, small.x + centredPen(mono.face, code, small.width), small.y + 7, smallBox,
                      false, coverage);
    }
    // The sprites count up from '0', and the last one, PEN_MINUS, holds the minus sign.
    for (int digit = 0; digit <= PEN_MINUS; digit++) {
        PenCell cell = penDigitCell(digit);
        unsigned code = digit == PEN_MINUS ? '-' : '0' + digit;
        GlyphCell box = {cell.x, cell.y, cell.width, cell.height};
        drawCharacter(digits.face, code, cell.x + centredPen(digits.face, code, cell.width), cell.y + 25, box, false,
                      coverage);
    }
    return true;
}

bool addPictureItems(const std::string& name, const unsigned char* rgba, std::vector<PackItem>& items)
{
    // The mask is an opaque grey picture of the alpha: alpha 128 becomes 128, 128, 128, 255.
    std::vector<unsigned char> alpha(GLYPH_TEXTURE_BYTES * 4);
    for (int i = 0; i < GLYPH_TEXTURE_BYTES; i++) {
        unsigned char a = rgba[i * 4 + 3];
        alpha[i * 4 + 0] = alpha[i * 4 + 1] = alpha[i * 4 + 2] = a;
        alpha[i * 4 + 3] = 255;
    }
    PackItem colour = {name, {}};
    PackItem mask = {name + "_ALPHA", {}};
    // Both pictures are encoded before either is added, so a failure cannot leave a colour item
    // without its mask.
    if (!encodePtx(rgba, GLYPH_TEXTURE_SIZE, GLYPH_TEXTURE_SIZE, true, 100, colour.bytes) ||
        !encodePtx(alpha.data(), GLYPH_TEXTURE_SIZE, GLYPH_TEXTURE_SIZE, true, 100, mask.bytes))
        return false;
    items.push_back(std::move(colour));
    items.push_back(std::move(mask));
    return true;
}

static bool addCoverageItems(const std::string& name, const unsigned char* coverage, std::vector<PackItem>& items)
{
    // Starts as opaque white and replaces only the alpha, so a coverage of 128 becomes 255, 255,
    // 255, 128.
    std::vector<unsigned char> rgba(GLYPH_TEXTURE_BYTES * 4, 255);
    for (int i = 0; i < GLYPH_TEXTURE_BYTES; i++)
        rgba[i * 4 + 3] = coverage[i];
    return addPictureItems(name, rgba.data(), items);
}

// Stops at the first failure; items added before it stay in the vector, so a caller that gets
// false should not take it as unchanged.
bool makeGlyphTextureItems(std::vector<PackItem>& items)
{
    std::vector<unsigned char> first(GLYPH_TEXTURE_BYTES), second(GLYPH_TEXTURE_BYTES);
    if (!drawEnglish8Glyphs(first.data()) || !addCoverageItems("IFTEX\\ENGLISH8", first.data(), items))
        return false;
    if (!drawEnglish16Glyphs(first.data()) || !addCoverageItems("IFTEX\\ENGLISH16", first.data(), items))
        return false;
    if (!drawHangulGlyphs(first.data(), second.data()) ||
        !addCoverageItems("IFTEX\\HAN_CHO", first.data(), items) ||
        !addCoverageItems("IFTEX\\HAN_JUNG_JONG", second.data(), items))
        return false;
    return drawPenFontGlyphs(first.data()) && addCoverageItems("INTERFACE\\PENFONT", first.data(), items);
}
