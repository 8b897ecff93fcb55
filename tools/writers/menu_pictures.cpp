/*
 * Draws a fixed set of interface pictures and appends them, with their names, to the caller's
 * list. The drawing functions mostly start from a uniformly filled picture, shade it pixel by
 * pixel or in rectangles, and add outlines and text last, since later writes replace earlier ones
 * instead of blending. Functions that draw text share one flag by reference, which turns false at
 * the first failed label and stays so. The title artwork differs: it is drawn at double size and
 * then cut into four.
 */
#include "tools/writers/menu_pictures.h"

#include "tools/writers/picture_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

static constexpr int S = MENU_PICTURE_SIZE;

typedef std::vector<unsigned char> Picture;

static Picture blank(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Picture p((size_t)S * S * 4);
    for (int i = 0; i < S * S; i++) {
        p[i * 4 + 0] = r;
        p[i * 4 + 1] = g;
        p[i * 4 + 2] = b;
        p[i * 4 + 3] = a;
    }
    return p;
}

// Takes channels as 0..1 and clamps them, because converting an out-of-range float to a byte is
// undefined. Points outside the picture are dropped, which lets callers draw past the edge.
static void put(Picture& p, int x, int y, float r, float g, float b, float a)
{
    if (x < 0 || y < 0 || x >= S || y >= S)
        return;
    uint8_t* px = &p[((size_t)y * S + x) * 4];
    px[0] = (uint8_t)std::clamp(r * 255.0f, 0.0f, 255.0f);
    px[1] = (uint8_t)std::clamp(g * 255.0f, 0.0f, 255.0f);
    px[2] = (uint8_t)std::clamp(b * 255.0f, 0.0f, 255.0f);
    px[3] = (uint8_t)std::clamp(a * 255.0f, 0.0f, 255.0f);
}

// Covers x1..x2-1 and y1..y2-1, clipped to the picture. Alpha is overwritten along with the
// colour, so a translucent fill replaces what was there.
static void fillRect(Picture& p, int x1, int y1, int x2, int y2, const uint8_t c[4])
{
    for (int y = std::max(y1, 0); y < std::min(y2, (int)S); y++)
        for (int x = std::max(x1, 0); x < std::min(x2, (int)S); x++) {
            uint8_t* px = &p[((size_t)y * S + x) * 4];
            px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = c[3];
        }
}

// The 2-pixel border lies inside the rectangle, so outlining the full picture loses nothing to
// clipping.
static void outline(Picture& p, int x1, int y1, int x2, int y2, const uint8_t c[4])
{
    fillRect(p, x1, y1, x2, y1 + 2, c);
    fillRect(p, x1, y2 - 2, x2, y2, c);
    fillRect(p, x1, y1, x1 + 2, y2, c);
    fillRect(p, x2 - 2, y1, x2, y2, c);
}

static const uint8_t white[4] = {255, 255, 255, 255};
static const uint8_t cyan[4] = {0, 255, 255, 255};
static const uint8_t dimCyan[4] = {40, 150, 170, 255};

// The title artwork is one 512 x 512 picture cut into four quadrants: a
// blue grid with the game's name across the middle; the glow layer keeps
// only the bright strokes.
static void drawTitleQuadrants(std::vector<MenuPicture>& out, bool glow, bool& fontOk)
{
    const int W = 2 * S;
    std::vector<unsigned char> whole((size_t)W * W * 4, 0);
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            // Dividing by the full width gives offsets of -0.5 to 0.5. The distance d then stays
            // below 0.71, so the factor 1 - d below never turns negative.
            float dx = (x - W / 2) / (float)W, dy = (y - W / 2) / (float)W;
            float d = sqrtf(dx * dx + dy * dy);
            bool line = (x % 32 == 0) || (y % 32 == 0);
            uint8_t* px = &whole[((size_t)y * W + x) * 4];
            // The glow layer has no base, so everything between its grid lines is black. In the
            // plain layer a line crossing at the centre gets 0.35 + 0.25 = 0.6 in blue, about 153.
            float base = glow ? 0 : 0.35f * (1 - d);
            float grid = line ? (glow ? 0.5f : 0.25f) * (1 - d) : 0;
            px[0] = (uint8_t)(255 * std::clamp(base * 0.2f + grid * 0.1f, 0.0f, 1.0f));
            px[1] = (uint8_t)(255 * std::clamp(base * 0.4f + grid * 0.8f, 0.0f, 1.0f));
            px[2] = (uint8_t)(255 * std::clamp(base + grid, 0.0f, 1.0f));
            px[3] = 255;
        }
    const uint8_t nameColor[4] = {glow ? (uint8_t)120 : (uint8_t)230, 255, 255, 255};
    // &= evaluates its right side even when the flag is already false, so one failed text does not
    // stop later ones from being tried.
    fontOk &= drawPictureTextCentred(whole.data(), W, W, W / 2, W / 2 + 50, "VEMO", 150, PICTURE_FONT_SANS_BOLD, nameColor);
    const uint8_t subColor[4] = {255, 200, 60, 255};
    fontOk &= drawPictureTextCentred(whole.data(), W, W, W / 2, W / 2 + 110, "ARMOURED COMBAT ARENA", 30,
                                     PICTURE_FONT_SANS_BOLD, subColor);
    // The first index is the glow flag: row 0 names the plain quadrants, row 1 the glow quadrants.
    const char* names[2][4] = {{"iftex/m_intro1", "iftex/m_intro2", "iftex/m_intro3", "iftex/m_intro4"},
                               {"iftex/m2_intro1", "iftex/m2_intro2", "iftex/m2_intro3", "iftex/m2_intro4"}};
    for (int q = 0; q < 4; q++) {
        MenuPicture picture = {names[glow][q], Picture((size_t)S * S * 4)};
        // Quadrants go left to right, then down: q = 2 starts at (0, 256).
        int ox = (q % 2) * S, oy = (q / 2) * S;
        for (int y = 0; y < S; y++)
            std::copy_n(&whole[((size_t)(oy + y) * W + ox) * 4], S * 4, &picture.rgba[(size_t)y * S * 4]);
        out.push_back(std::move(picture));
    }
}

static Picture drawTitlePicture(bool& fontOk)
{
    Picture p = blank(4, 10, 30, 255);
    // Marks one-pixel diagonals, 16 pixels apart along each row. They are drawn before the outline
    // and texts, which would otherwise be crossed by them.
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++)
            if ((x + y) % 16 == 0)
                put(p, x, y, 0.05f, 0.2f, 0.4f, 1);
    outline(p, 6, 6, S - 6, S - 6, dimCyan);
    const uint8_t nameColor[4] = {220, 250, 255, 255};
    fontOk &= drawPictureTextCentred(p.data(), S, S, S / 2, 150, "VEMO", 64, PICTURE_FONT_SANS_BOLD, nameColor);
    const uint8_t subColor[4] = {255, 200, 60, 255};
    fontOk &= drawPictureTextCentred(p.data(), S, S, S / 2, 190, "ARMOURED COMBAT ARENA", 15, PICTURE_FONT_SANS_BOLD,
                                     subColor);
    return p;
}

static Picture drawBoxScreen()
{
    Picture p = blank(8, 20, 48, 215);
    // Every fourth row is a lighter and slightly more opaque stripe. The rest keeps alpha 215, so
    // the whole picture is translucent until the outline is added.
    for (int y = 0; y < S; y += 4)
        {
        const uint8_t stripe[4] = {14, 34, 70, 225};
        fillRect(p, 0, y, S, y + 1, stripe);
    }
    outline(p, 0, 0, S, S, dimCyan);
    return p;
}

// A square frame with a spiral of arms inside, clear elsewhere.
static Picture drawSpiral(int index)
{
    Picture p = blank(0, 0, 0, 0);
    float hue = index / 6.0f;
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float dx = x - S / 2 + 0.5f, dy = y - S / 2 + 0.5f;
            // 1 at the middle of each side and above 1 in the corners, where the arms are cut off.
            float r = sqrtf(dx * dx + dy * dy) / (S / 2);
            float a = atan2f(dy, dx);
            // Three to five arms, depending on the index. The multiplier must be a whole number,
            // or a seam would show where atan2f jumps from pi to -pi. The r term bends the arms
            // into a spiral.
            float arm = 0.5f + 0.5f * sinf(a * (3 + index % 3) + r * 9.0f);
            // The larger of the two offsets measures distance in squares, not circles, which makes
            // the frame square. Above 0.9 it covers the outer 13 pixels on each side.
            float edge = std::max(fabsf(dx), fabsf(dy)) / (S / 2);
            float frame = edge > 0.9f ? 1.0f : 0.0f;
            // Squaring narrows the arms, and 1 - r fades them to nothing at the rim. The maximum
            // keeps the frame opaque whatever the arms do beneath it.
            float alpha = std::max(frame, r < 1 ? arm * arm * (1 - r) * 0.8f : 0.0f);
            put(p, x, y, 0.4f + 0.6f * hue, 0.8f - 0.4f * hue, 1.0f, alpha);
        }
    return p;
}

static Picture drawCylinder()
{
    Picture p = blank(0, 0, 0, 255);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            // Grid lines, 3 pixels wide down and 2 high across, have full brightness. Between them
            // the sine keeps the value within 0.10 to 0.40, so the lines stand out.
            float band = (x % 64 < 3 || y % 32 < 2) ? 1.0f : 0.25f + 0.15f * sinf(y * 0.1f);
            put(p, x, y, band * 0.6f, band * 0.9f, band, 1);
        }
    return p;
}

static Picture drawMetal(uint8_t r, uint8_t g, uint8_t b)
{
    Picture p = blank(r, g, b, 255);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            // The remainder runs from 0 to 16, so the shade runs from 0.7 to 1.0 and can't push a
            // channel above its given value. At x = 1, y = 0 it is 7, giving about 0.83 and
            // turning 90 into 74.
            float shade = 0.7f + 0.3f * ((x * 7 + y * 13) % 17) / 16.0f;
            uint8_t* px = &p[((size_t)y * S + x) * 4];
            px[0] = (uint8_t)(r * shade), px[1] = (uint8_t)(g * shade), px[2] = (uint8_t)(b * shade);
        }
    // Both outlines come after the shading loop, which rewrites the colour of the entire picture.
    outline(p, 0, 0, S, S, white);
    outline(p, 16, 16, S - 16, S - 16, dimCyan);
    return p;
}

// Panel k's label in the horizontal strip k of `strip` rows.
static Picture drawMenuLabels(const char* const* labels, int count, int strip, bool highlight, bool& fontOk)
{
    Picture p = blank(0, 0, 0, 0);
    int half = strip / 2;
    for (int k = 0; k < count; k++) {
        int top = k * strip, bottom = top + strip;
        if (highlight) {
            for (int y = top; y < bottom; y++) {
                // Rises from 0 on the strip's top row to 1 at its middle and falls again, so glow
                // alpha peaks at 200. The cast comes before the division, which would otherwise
                // round down to whole numbers.
                float t = 1 - fabsf((float)(y - top - half) / half);
                const uint8_t glow[4] = {255, 255, 255, (uint8_t)(200 * t)};
                fillRect(p, 0, y, S, y + 1, glow);
            }
        } else {
            // The 3-row inset leaves 6 clear rows between the boxes of adjacent panels.
            outline(p, 4, top + 3, S - 4, bottom - 3, cyan);
        }
        static const uint8_t magenta[4] = {255, 60, 255, 255};
        const uint8_t* color = highlight ? magenta : white;
        // Text follows the glow or box, since the glow rows would overwrite it.
        fontOk &= drawPictureTextCentred(p.data(), S, S, S / 2, top + half + 8, labels[k], 20, PICTURE_FONT_SANS_BOLD,
                                         color);
    }
    return p;
}

static Picture drawPanelGlow()
{
    Picture p = blank(0, 0, 0, 0);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float ex = fabsf(x - S / 2 + 0.5f) / (S / 2), ey = fabsf(y - S / 2 + 0.5f) / (S / 2);
            float e = std::max(ex, ey);
            // Opacity grows from about 0.35 at the centre to 0.63, then jumps to 1 for the
            // outermost 10 pixels.
            float alpha = e > 0.92f ? 1.0f : 0.35f + 0.3f * e;
            put(p, x, y, 0.6f + 0.4f * e, 0.6f + 0.4f * e, 1, alpha);
        }
    return p;
}

// The interface skin: buttons, bars, arrows and scroll cells at the texture
// rectangles the 2D layer draws them from.
static Picture drawSkin()
{
    Picture p = blank(0, 0, 0, 0);
    // Corners are fractions of the picture, truncated to pixels: 0.375 becomes 96 and 0.005
    // becomes 1. Areas that no cell covers stay fully transparent.
    auto cell = [&](float u1, float v1, float u2, float v2, const uint8_t fill[4], const uint8_t edge[4]) {
        int x1 = (int)(u1 * S), y1 = (int)(v1 * S), x2 = (int)(u2 * S), y2 = (int)(v2 * S);
        fillRect(p, x1, y1, x2, y2, fill);
        outline(p, x1, y1, x2, y2, edge);
    };
    const uint8_t normal[4] = {30, 80, 120, 220}, lit[4] = {60, 160, 220, 240};
    cell(0.005f, 0.375f, 0.375f, 0.5f, normal, cyan);
    cell(0.38f, 0.375f, 0.75f, 0.5f, lit, white);
    cell(0, 0.5f, 0.625f, 0.65625f, normal, cyan);
    cell(0, 0.65625f, 0.625f, 0.8125f, lit, white);
    // Four arrow cells, 64 x 32 pixels each: a left and a right arrow in the normal colour, then
    // the same pair lit.
    for (int i = 0; i < 4; i++) {
        float u = i * 0.25f;
        cell(u, 0.25f, u + 0.25f, 0.375f, i < 2 ? normal : lit, cyan);
        int cx = (int)((u + 0.125f) * S), cy = (int)(0.3125f * S);
        bool left = i % 2 == 0;
        // Each step adds one column of height 2d + 1, from 1 row at the tip to 19 at the base. For
        // the first cell, with its centre at (32, 80), the tip is at x = 24 and the base at x =
        // 33; right arrows mirror this.
        for (int d = 0; d < 10; d++)
            fillRect(p, left ? cx - 8 + d : cx + 8 - d - 1, cy - d, left ? cx - 7 + d : cx + 8 - d, cy + d + 1, white);
    }
    cell(0.75f, 0.375f, 0.875f, 0.625f, normal, cyan);
    cell(0.875f, 0.375f, 1, 0.625f, lit, white);
    cell(0.75f, 0.625f, 0.875f, 0.875f, normal, cyan);
    cell(0.875f, 0.625f, 1, 0.875f, lit, white);
    // The stat bar strip at v 0.1875.
    const uint8_t bar[4] = {255, 160, 40, 255};
    // Rows 40 to 55, with v 0.1875, or row 48, in the middle.
    fillRect(p, 0, 40, S, 56, bar);
    return p;
}

// Nine pilot faces in 86-pixel cells, three by three.
static Picture drawFaces()
{
    Picture p = blank(0, 0, 0, 255);
    for (int face = 0; face < 9; face++) {
        int ox = (face % 3) * 86, oy = (face / 3) * 86;
        float hue = face / 9.0f;
        // Painting 85 of the 86 pixels leaves a black line between faces. The last column starts
        // at 172, so its final pixel would fall on x = 256 and is dropped by put.
        for (int y = 0; y < 85; y++)
            for (int x = 0; x < 85; x++) {
                float dx = (x - 42) / 30.0f, dy = (y - 40) / 36.0f;
                bool head = dx * dx + dy * dy < 1;
                // Two discs of radius about 3.5, placed 11 pixels to either side of the head's
                // centre column.
                bool eye = ((x - 31) * (x - 31) + (y - 34) * (y - 34) < 12) || ((x - 53) * (x - 53) + (y - 34) * (y - 34) < 12);
                bool mouth = y > 54 && y < 58 && x > 32 && x < 52;
                float r = 0.2f + 0.5f * hue, g = 0.3f, b = 0.6f - 0.4f * hue;
                if (head)
                    r = 0.9f - 0.2f * hue, g = 0.75f - 0.1f * hue, b = 0.6f;
                // Must follow the head colour, which would otherwise paint over the features.
                if (head && (eye || mouth))
                    r = g = b = 0.1f;
                put(p, ox + x, oy + y, r, g, b, 1);
            }
    }
    return p;
}

static Picture drawConnectScreen(bool& fontOk)
{
    Picture p = blank(255, 255, 255, 255);
    const uint8_t ink[4] = {20, 40, 80, 255};
    fontOk &= drawPictureTextCentred(p.data(), S, S, S / 2, 136, "CONNECTING", 28, PICTURE_FONT_SANS_BOLD, ink);
    return p;
}

// The slides shown on quitting: five credits, then the closing picture.
static Picture drawEndingSlide(int index, bool& fontOk)
{
    // Indexed directly by the slide number, which must be 0 to 5.
    static const char* const lines[6] = {"VEMO", "DESIGN", "PROGRAM", "ART", "SOUND", "THANK YOU"};
    Picture p = blank(0, 0, 0, 255);
    for (int y = 0; y < S; y++) {
        float t = (float)y / S;
        // Red and blue grow down the picture while green depends on the slide, from 30 for the
        // first to 130 for the last. All stay within a byte.
        const uint8_t band[4] = {(uint8_t)(20 + 40 * t), (uint8_t)(30 + 20 * index), (uint8_t)(80 + 100 * t), 255};
        fillRect(p, 0, y, S, y + 1, band);
    }
    outline(p, 8, 8, S - 8, S - 8, cyan);
    fontOk &= drawPictureTextCentred(p.data(), S, S, S / 2, 138, lines[index], 26, PICTURE_FONT_SANS_BOLD, white);
    return p;
}

bool drawMenuPictures(std::vector<MenuPicture>& pictures)
{
    // A failed label doesn't end the run: the full list is still appended, and the caller learns
    // of the failure from the result.
    bool fontOk = true;
    drawTitleQuadrants(pictures, false, fontOk);
    drawTitleQuadrants(pictures, true, fontOk);
    pictures.push_back({"iftex/vemo_title", drawTitlePicture(fontOk)});
    pictures.push_back({"iftex/boxscreen", drawBoxScreen()});
    static const char* const mainItems[6] = {"STAGE", "MULTI PLAY", "LADDER", "SETUP", "ARM DESIGN", "EXIT"};
    static const char* const arenaItems[4] = {"PLAYER", "JOIN GAME", "CREATE GAME", "BACK"};
    static const char* const ctrlItems[4] = {"SOUND", "GRAPHIC", "CONTROL", "BACK"};
    static const char* const ladderItems[6] = {"ACCOUNT", "ROOMS", "CREATE", "ARM DESIGN", "RANKING", "LOG OUT"};
    // The four-panel menus show panel k in the quarter strip k.
    struct Menu {
        const char* base;
        const char* const* items;
        // Six labels in strips of 40 use 240 rows and leave the bottom 16 clear; four strips of 64
        // fill the picture.
        int count, strip;
    } menus[] = {{"mainmenu", mainItems, 6, 40}, {"arenamenu", arenaItems, 4, S / 4}, {"ctrlmenu", ctrlItems, 4, S / 4},
                 {"laddermenu", ladderItems, 6, 40}};
    for (const Menu& m : menus) {
        // Each menu yields two pictures with the same layout: 01 has outlined labels, 02 the
        // highlighted ones.
        pictures.push_back(
            {std::string("iftex/") + m.base + "01", drawMenuLabels(m.items, m.count, m.strip, false, fontOk)});
        pictures.push_back(
            {std::string("iftex/") + m.base + "02", drawMenuLabels(m.items, m.count, m.strip, true, fontOk)});
    }
    for (int i = 0; i < 6; i++)
        pictures.push_back({"iftex/spiral" + std::to_string(i + 1), drawSpiral(i)});
    pictures.push_back({"iftex/gameconnect", drawConnectScreen(fontOk)});
    pictures.push_back({"iftex/option", drawSkin()});
    pictures.push_back({"iftex/cylinder", drawCylinder()});
    pictures.push_back({"iftex/cylinder_menu", drawMetal(90, 100, 120)});
    pictures.push_back({"iftex/menu34", drawPanelGlow()});
    pictures.push_back({"iftex/character", drawFaces()});
    for (int i = 0; i < 5; i++)
        pictures.push_back({"iftex/vemoend0" + std::to_string(i + 1), drawEndingSlide(i, fontOk)});
    // The sixth slide breaks the numbering: it takes index 5 but has no number in its name.
    pictures.push_back({"iftex/vemoend", drawEndingSlide(5, fontOk)});
    return fontOk;
}
