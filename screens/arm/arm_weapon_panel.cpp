// The weapons tab: the six slots, the candidate box and the summary of the
// shown candidate.
#include "screens/arm/arm_screen.h"

#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/menus/panel_drawing.h"
#include "shell/interface_skin.h"
#include "shell/message_table.h"
#include "shell/pilot_profiles.h"
#include "world/character_profile.h"

#include <GL/gl.h>
#include <cstdio>

// The pilot's percent for the item's ammunition kind, applied to its value 5.
int pilotBonus(const ItemSummary& s)
{
    // A face outside the profile table falls back to profile 0, so the lookup below stays within
    // the array.
    int face = currentProfile.face;
    if (face < 0 || face >= CHARACTER_PROFILE_COUNT)
        face = 0;
    const int* stats = characterProfiles[face].stats;
    int kind = (int)s.values[1];
    // Kind 2 takes stats[1], kind 3 takes stats[2], and kinds above 3 or below 0 take stats[3].
    // What remains, kinds 0 and 1, takes stats[0].
    int percent = kind == 2 ? stats[1] : kind == 3 ? stats[2] : kind > 3 || kind < 0 ? stats[3] : stats[0];
    // The cast drops the fraction towards zero: 15 percent of 50 is 7.5 and gives 7, and -15
    // percent gives -7.
    return (int)(percent * 0.01 * s.values[5]);
}

// One summary row: the value formatted with its unit line.
void formatSummaryValue(const ItemSummary& s, int row, char* out, int size)
{
    // Rows 0, 1 and 4 have no format because the switch below answers them with a message line. A
    // row given nullptr here needs its own case, or snprintf would receive a null format.
    static const char* const formats[ITEM_SUMMARY_VALUES] = {
        nullptr, nullptr, "%.0f%s", "%.0f%s", nullptr, "%.0f", "%.0f%s", "%.0f%s",
        "%.1f%s", "%.1f%s", "%.1f%s", "%.0f%s", "%.0f%s", "%.1f%s", "%.1f%s", "%.1f%s"};
    // Message line numbers of the units; 0 means the row has no unit, and an empty text fills the
    // second %s.
    static const int units[ITEM_SUMMARY_VALUES] = {0, 0, 756, 758, 0, 0, 751, 759, 752, 751, 751, 0, 754, 752, 754, 755};
    float v = s.values[row];
    switch (row) {
    case 0: snprintf(out, size, "%s", armMessageLine(321 + (int)v)); return;
    case 1: snprintf(out, size, "%s", armMessageLine(323 + (int)v)); return;
    case 4: snprintf(out, size, "%s", armMessageLine(327 + (int)v)); return;
    case 5: {
        int bonus = pilotBonus(s);
        // The plus is written in the format because %d prints a sign only for negative numbers: 50
        // with a bonus of 7 reads "50 +7", and with -7 it reads "50 -7".
        snprintf(out, size, bonus >= 0 ? "%d +%d" : "%d %d", (int)v, bonus);
        return;
    }
    default: break;
    }
    snprintf(out, size, formats[row], v, units[row] ? armMessageLine(units[row]) : "");
}

static void drawSlots()
{
    const ScreenRect& f = armPanelRect;
    // With no slot selected the flag stays set, and the reload happens on the first draw that has
    // one.
    if (armSnapshotReload && armWeaponSlot >= 0) {
        loadItemSnapshot(armWeaponSlot);
        armSnapshotReload = 0;
    }
    for (int k = 0; k < ARM_SLOTS; k++) {
        const ScreenRect& r = weaponPanelRects[6 + k];
        bindInterfaceSkin(k == armWeaponSlot ? 1 : 0.4f);
        drawSkinButton(r.left, r.top, r.right, r.bottom, 0);
    }
    glDisable(GL_TEXTURE_2D);
    // A second pass, so that pictures and texts lie on top of the buttons. Slots are 63 pixels
    // apart: the label of slot 2 sits at 25 + 126 = 151 below the panel's top.
    for (int k = 0; k < ARM_SLOTS; k++) {
        const ItemSummary& s = itemSummaries[k];
        if (s.name[0] && itemSnapshots[k] >= 0)
            drawTextureCell(itemSnapshots[k], f.left + 64, f.top + 42 + 63 * k, f.left + 156, f.top + 78 + 63 * k, 0,
                            0, 1, 1);
        setTextColor(0, 1, 1, 1);
        drawText(f.left + 20, f.top + 25 + 63 * k, messageTable[291 + k]);
        setTextColor(1, 1, 0, 1);
        if (s.values[0] == -1)
            drawTextCentred(f.left + 16, f.top + 54 + 63 * k, f.left + 160, messageTable[319]);
        else
            drawTextSmall(f.left + 24, f.top + 45 + 63 * k, s.name);
    }
}

static void drawCandidateBox()
{
    const ScreenRect& f = armPanelRect;
    const ItemSummary& c = itemSummaries[ITEM_CANDIDATE];
    setColor(&primitiveColor, 0, 0, 0, 0.7f);
    drawRect(f.right - 194, f.top + 320, f.right - 34, f.top + 420, 1);
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawRect(f.right - 194, f.top + 320, f.right - 34, f.top + 420, 0);
    if (c.name[0]) {
        if (itemSnapshots[ITEM_CANDIDATE] >= 0)
            drawTextureCell(itemSnapshots[ITEM_CANDIDATE], f.right - 178, f.top + 324, f.right - 50, f.top + 384, 0, 0,
                            1, 1);
        int list = armWeaponSlot < 4 ? handCandidates[armCandidateIndex] : shoulderCandidates[armCandidateIndex];
        setTextColor(1, 1, 1, 1);
        drawText(f.right - 189, f.top + 384, c.name);
        drawText(f.right - 189, f.top + 402, armMessageLine(711 + list));
    } else {
        setTextColor(1, 1, 0, 1);
        drawTextCentred(f.right - 194, f.top + 362, f.right - 34, messageTable[320]);
    }
    const ScreenRect* r = weaponPanelRects;
    bindInterfaceSkin(1);
    // Rectangles 12 and 13 are the hits that handleWeaponMouse turns into a step back and a step
    // forward, so the arrows must keep these indices.
    drawSkinArrowLeft(r[12].left, r[12].top, r[12].right, r[12].bottom, cursorIn(r[12]) ? 1 : 0);
    drawSkinArrowRight(r[13].left, r[13].top, r[13].right, r[13].bottom, cursorIn(r[13]) ? 1 : 0);
    glDisable(GL_TEXTURE_2D);
}

static void drawSummaryBox()
{
    const ScreenRect& f = armPanelRect;
    const ItemSummary& c = itemSummaries[ITEM_CANDIDATE];
    setColor(&primitiveColor, 0.1f, 0.2f, 0.5f, 0.7f);
    drawRect(f.right - 194, f.top + 40, f.right + 6, f.top + 310, 1);
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawRect(f.right - 190, f.top + 44, f.right + 2, f.top + 306, 0);
    // An empty candidate ends here, before its placeholder -1 could be used as an offset into the
    // message lines.
    if (c.values[0] == -1) {
        setTextColor(1, 1, 0, 1);
        drawTextCentred(f.right - 194, f.top + 104, f.right + 6, messageTable[319]);
        return;
    }
    char text[MESSAGE_LINE_SIZE * 2];
    // Rows are 16 pixels apart: the last, row 15, starts at 48 + 240 = 288, still inside the frame
    // that ends at 306.
    for (int k = 0; k < ITEM_SUMMARY_VALUES; k++) {
        setTextColor(1, 1, 1, 1);
        drawLocalText(f.right - 186, f.top + 48 + 16 * k, messageTable[301 + k]);
        formatSummaryValue(c, k, text, sizeof(text));
        setTextColor(0, 1, 1, 1);
        drawLocalTextRight(f.right - 2, f.top + 48 + 16 * k, text);
    }
}

// The slots come first, so a pending snapshot reload is done before any slot picture is drawn.
void drawWeaponPanel()
{
    drawSlots();
    drawCandidateBox();
    drawSummaryBox();
}
