// The statistics box of the parts tab, in the Korean (two lines a row) or
// the English (one line a row) layout.
#include "screens/arm/arm_screen.h"

#include "foundation/text2d/text_renderer.h"
#include "shell/message_table.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstring>

// Lines follow the kinds in buildStatRows and entries follow the order in which its rows are
// added. An entry left out is 0, so a row added there without a y here would be drawn at the top
// of the box.
static const int koreanLabelY[6][STAT_ROW_CAPACITY] = {
    {8, 40, 72, 104, 136, 168},      {8, 40, 72},
    {8, 40, 72, 104, 136, 168},      {8, 40, 72, 100, 136, 168, 200},
    {8, 40, 72, 100, 136, 168, 216}, {8, 40, 72, 104, 136, 168, 200, 232, 264, 296}};

static int englishLabelY(int kind, int row)
{
    // Row 5 of this kind fills three text lines, at 112, 122 and 132, so the next row moves from
    // 132 down to 152.
    if (kind == 4 && row == 6)
        return 152;
    return 12 + 20 * row;
}

static void drawBox(bool english)
{
    const ScreenRect& f = armPanelRect;
    int bottom = english ? 284 : 404;
    setColor(&primitiveColor, 0.1f, 0.2f, 0.5f, 0.5f);
    drawRect(f.right - 220, f.top + 64, f.right + 4, f.top + bottom, 1);
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawRect(f.right - 216, f.top + 68, f.right, f.top + bottom - 4, 0);
}

static void drawKoreanRow(int kind, int i, const StatRow& row)
{
    const ScreenRect& f = armPanelRect;
    int y = f.top + 64 + koreanLabelY[kind][i];
    setTextColor(1, 1, 1, 1);
    drawTextBySize(f.right - 210, y, armMessageLine(row.label), 8);
    setTextColor(0, 1, 1, 1);
    drawTextBySize(f.right - 194, y + 16, row.value, 8);
    setTextColor(1, 1, 0, 1);
    // The separate bonus line at 264 falls between the value of row 5, at 64 + 168 + 16 = 248, and
    // the label of row 6, at 64 + 216 = 280. Any other bonus starts right after its value, 8 units
    // per character: a value of "12.5" moves it 32 to the right.
    if (row.bonusLine)
        drawTextBySize(f.right - 202, f.top + 264, row.bonus, 8);
    else
        drawTextBySize(f.right - 194 + 8 * (int)strlen(row.value), y + 16, row.bonus, 8);
}

static void drawEnglishRow(int kind, int i, const StatRow& row)
{
    const ScreenRect& f = armPanelRect;
    int y = f.top + 64 + englishLabelY(kind, i);
    setTextColor(1, 1, 1, 1);
    drawTextBySize(f.right - 210, y, armMessageLine(row.label), 5);
    setTextColor(0, 1, 1, 1);
    if (row.bonusLine) {
        drawLocalTextRight(f.right - 4, y + 10, row.value);
        drawLocalTextRight(f.right - 4, y + 20, row.bonus);
        return;
    }
    char text[2 * STAT_TEXT_SIZE];
    // Value and bonus are joined first, so that both are right-aligned as one text.
    snprintf(text, sizeof(text), "%s%s", row.value, row.bonus);
    drawLocalTextRight(f.right - 4, y, text);
}

void drawPartStatsPanel()
{
    // Only language 1 takes the Korean layout; every other setting gets the English one.
    bool english = language != 1;
    drawBox(english);
    // The kind also indexes the Korean y table, so a value outside the range is turned into the
    // summary before either use.
    int kind = armPartKind < 0 || armPartKind > ARM_SUMMARY_KIND ? ARM_SUMMARY_KIND : armPartKind;
    static StatRows rows;
    buildStatRows(kind, english, rows);
    for (int i = 0; i < rows.count; i++)
        (english ? drawEnglishRow : drawKoreanRow)(kind, i, rows.rows[i]);
}
