/*
 * Fills the opaque colours that text escapes pick by digit; until initTextColorTable runs, the
 * entries are zero.
 */
#include "foundation/text2d/text_color_table.h"

RealColor textColorTable[TEXT_COLOR_COUNT];

void initTextColorTable()
{
    textColorTable[0] = {1, 1, 1, 1};
    textColorTable[1] = {1, 0, 0, 1};
    textColorTable[2] = {0, 1, 0, 1};
    textColorTable[3] = {0, 0, 1, 1};
    textColorTable[4] = {0, 1, 1, 1};
    textColorTable[5] = {1, 1, 0, 1};
    textColorTable[6] = {1, 0, 1, 1};
}
