/*
 * Checks how clicks and keys on the three tabs change the working design, and how the summary
 * turns values into text. Most tests open the panel with enterFrom(), choose a tab or set the
 * working arrays directly, and then send input through handleArmMouse() or handleArmKeys(). The
 * results are read from the same globals the screen draws from. Slot numbers and array places
 * differ: slots 0 to 3 are the hands in armWeapons[2] to [5], and slot 4 is the shoulder in
 * armWeapons[0].
 */
#include "screens/lobby/online_account.h"
#include "tests/arm/arm_fixture.h"
#include "tests/screens/key_taps.h"
#include "world/character_profile.h"

namespace {

void clickAt(int x, int y)
{
    mouseX = x;
    mouseY = y;
    leftClicked = 1;
    handleArmMouse();
    // Dropped after one call, so that a later call of the handler does not see the same click
    // again.
    leftClicked = 0;
}

void clickIn(const ScreenRect& r)
{
    clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Right and bottom edges belong to a rectangle: part button 0 still answers at x = 122, but 123
// hits nothing.
TEST_F(ArmScreenTest, HitTestsIncludeTheEdgesInIndexOrder)
{
    armEntryMode = 1;
    enterArmScreen();
    struct Case {
        int (*hit)(int, int);
        int x, y, index;
    } cases[] = {
        {hitTestPartsPanel, 26, 2, 0},    {hitTestPartsPanel, 122, 34, 0},  {hitTestPartsPanel, 123, 20, -1},
        {hitTestPartsPanel, 26, 438, 3},   {hitTestPartsPanel, 222, 470, 4}, {hitTestPartsPanel, 186, 118, 6},
        {hitTestPartsPanel, 186, 119, -1}, {hitTestPartsPanel, 26, 314, 11}, {hitTestPartsPanel, 238, 442, 14},
        {hitTestPartsPanel, 430, 466, 15}, {hitTestPartsPanel, 470, 438, 16}, {hitTestPartsPanel, 0, 0, 5},
        {hitTestWeaponPanel, 170, 94, 6},  {hitTestWeaponPanel, 26, 365, 11}, {hitTestWeaponPanel, 396, 364, 12},
        {hitTestWeaponPanel, 636, 396, 13}, {hitTestWeaponPanel, 630, 470, 14}, {hitTestWeaponPanel, 637, 380, -1},
        {hitTestPaintPanel, 26, 74, 5},    {hitTestPaintPanel, 186, 358, 10}, {hitTestPaintPanel, 448, 98, 11},
        {hitTestPaintPanel, 602, 214, 13}, {hitTestPaintPanel, 448, 274, 14}, {hitTestPaintPanel, 602, 390, 16},
        {hitTestPaintPanel, 603, 98, -1},  {hitTestPaintPanel, 600, 440, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(c.hit(c.x, c.y), c.index);
    }
}

// The sliders are zero at x = 524 and reach one full unit 80 pixels away. At 448 the value is -76
// / 80 = -0.95; the hue is 180 times that, -171, and wraps to 189. At 602 the value is 78 / 80 =
// 0.975 and the hue 175.5.
TEST_F(ArmScreenTest, SlidersMapTheClickAcrossTheirWidth)
{
    struct Case {
        int x;
        float hue, value;
    } cases[] = {{630 - 106, 0, 0}, {630 - 182, 189, -0.95f}, {630 - 28, 175.5f, 0.975f}};
    enterFrom(1);
    armTab = ARM_TAB_PAINT;
    armPaintLayer = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Rectangles 11 to 16 set colour values 0 to 5 in order; 11 and 14 are hues. Clicking on
        // the top and bottom edges also shows that these count.
        clickAt(c.x, paintPanelRects[11].top);
        clickAt(c.x, paintPanelRects[12].bottom);
        clickAt(c.x, paintPanelRects[14].top);
        clickAt(c.x, paintPanelRects[16].top);
        EXPECT_NEAR(armColors[2][0], c.hue, 1e-3);
        EXPECT_NEAR(armColors[2][1], c.value, 1e-5);
        EXPECT_NEAR(armColors[2][3], c.hue, 1e-3);
        EXPECT_NEAR(armColors[2][5], c.value, 1e-5);
        EXPECT_EQ(armPaintChanged, 1);
    }
}

// Layer 1 is the chest and layer 5 stands for all. Going up from 0 or pressing A copies the
// chest's colours, even if layer 5 is already chosen. Stepping down from 4, or clicking it while
// it is chosen, keeps the colours it has.
TEST_F(ArmScreenTest, TheAllLayerTakesTheChestOnlyWhenChosenFromAbove)
{
    struct Case {
        const char* how;
        int from;
        SDL_Scancode key; // or a click on the all layer
        bool copied;
    } cases[] = {
        {"up from 0", 0, SDL_SCANCODE_UP, true},
        {"A", 3, SDL_SCANCODE_A, true},
        {"A again", 5, SDL_SCANCODE_A, true},
        {"down from 4", 4, SDL_SCANCODE_DOWN, false},
        {"click while all", 5, SDL_SCANCODE_UNKNOWN, false},
        {"click from 2", 2, SDL_SCANCODE_UNKNOWN, true},
    };
    enterFrom(1);
    armTab = ARM_TAB_PAINT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        for (int v = 0; v < 6; v++) {
            // The chest holds 7 to 12, so a copy puts 7 + 4 = 11 in value 4, where -1 means
            // nothing was copied.
            armColors[1][v] = 7 + v;
            armColors[5][v] = -1;
        }
        armPaintLayer = c.from;
        if (c.key == SDL_SCANCODE_UNKNOWN)
            clickIn(paintPanelRects[10]);
        else
            tapKey(c.key, handleArmKeys);
        EXPECT_EQ(armPaintLayer, 5);
        EXPECT_EQ(armColors[5][4], c.copied ? 11 : -1);
    }
}

// With a single candidate the step must wrap from index 0 to index 0, by either arrow or by key,
// and must not run off the list.
TEST_F(ArmScreenTest, AListOfOnlyTheEmptyChoiceKeepsTheSlotEmpty)
{
    onlineAccount = OnlineAccount();
    onlineAccount.design.items[2] = 0xFF;
    enterFrom(3);
    clickIn(partsPanelRects[1]);
    ASSERT_EQ(armTab, ARM_TAB_WEAPONS);
    ASSERT_EQ(armWeaponSlot, 0);
    clickIn(weaponPanelRects[12]);
    EXPECT_EQ(armWeapons[2], -1);
    EXPECT_EQ(armCandidateIndex, 0);
    clickIn(weaponPanelRects[13]);
    EXPECT_EQ(armWeapons[2], -1);
    tapKey(SDL_SCANCODE_RIGHT, handleArmKeys);
    EXPECT_EQ(armWeapons[2], -1);
}

// The hand list is -1, 1, 3, 2, 8, 4, 11. From item 1 a step right gives 3, two steps left give
// the empty choice, and one more wraps to 11.
TEST_F(ArmScreenTest, ArrowsEquipTheNextCandidateAtOnce)
{
    enterFrom(1);
    tapKey(SDL_SCANCODE_W, handleArmKeys);
    ASSERT_EQ(armTab, ARM_TAB_WEAPONS);
    EXPECT_EQ(armCandidateIndex, 1); // item 1 of the hand list
    clickIn(weaponPanelRects[13]);
    EXPECT_EQ(armWeapons[2], 3);
    tapKey(SDL_SCANCODE_LEFT, handleArmKeys);
    tapKey(SDL_SCANCODE_LEFT, handleArmKeys);
    EXPECT_EQ(armWeapons[2], -1);
    tapKey(SDL_SCANCODE_LEFT, handleArmKeys);
    EXPECT_EQ(armWeapons[2], 11); // below the first: the last
    // Key 5 chooses slot 4, whose item comes from the shoulder list -1, 13, 21, 19.
    tapKey(SDL_SCANCODE_5, handleArmKeys);
    EXPECT_EQ(armWeaponSlot, 4);
    EXPECT_EQ(armCandidateIndex, 1); // item 13 of the shoulder list
    tapKey(SDL_SCANCODE_RIGHT, handleArmKeys);
    EXPECT_EQ(armWeapons[0], 21);
}

// The slot's new picture is taken on the weapons tab's next draw.
TEST_F(ArmScreenTest, AnEquippedSlotShowsItsPictureFromTheNextDraw)
{
    enterFrom(1);
    tapKey(SDL_SCANCODE_W, handleArmKeys);
    ASSERT_EQ(armWeaponSlot, 0);
    TextureId before = itemSnapshots[0];
    ASSERT_GE(before, 0);
    clickIn(weaponPanelRects[13]);
    ASSERT_EQ(armWeapons[2], 3);
    // The click equips the item and makes the candidate's picture at once, but the slot keeps its
    // old picture until the draw sees this flag.
    EXPECT_EQ(armSnapshotReload, 1);
    EXPECT_EQ(itemSnapshots[0], before);
    ASSERT_GE(itemSnapshots[ITEM_CANDIDATE], 0);
    EXPECT_NE(itemSnapshots[ITEM_CANDIDATE], before);
    drawWeaponPanel();
    EXPECT_EQ(armSnapshotReload, 0);
    EXPECT_EQ(itemSnapshots[0], itemSnapshots[ITEM_CANDIDATE]);
}

// With no armed hand the choice falls to slot 4, the shoulder; with two armed hands the lower slot
// wins.
TEST_F(ArmScreenTest, ThePartsTabSelectsTheFirstArmedHand)
{
    struct Case {
        int hands[4], slot;
    } cases[] = {{{-1, -1, -1, -1}, 4}, {{-1, -1, 3, -1}, 2}, {{1, 3, -1, -1}, 0}};
    enterFrom(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        memcpy(&armWeapons[2], c.hands, sizeof(c.hands));
        openWeaponTab();
        // Starting from slot 4 shows, in the last two cases, that the return to the parts tab
        // moves the selection.
        selectWeaponSlot(4);
        clickIn(weaponPanelRects[0]);
        EXPECT_EQ(armTab, ARM_TAB_PARTS);
        EXPECT_EQ(armWeaponSlot, c.slot);
    }
}

TEST_F(ArmScreenTest, PartsCycleThroughSixAndTheSummaryNever)
{
    enterFrom(1);
    armParts[3] = 5;
    armPartKind = 3;
    tapKey(SDL_SCANCODE_RIGHT, handleArmKeys);
    EXPECT_EQ(armParts[3], 0);
    tapKey(SDL_SCANCODE_LEFT, handleArmKeys);
    EXPECT_EQ(armParts[3], 5);
    EXPECT_EQ(armPartsChanged, 1);
    // Kind 5 is the summary. armParts has five entries, so there is no part for the arrows to
    // change while it is chosen.
    tapKey(SDL_SCANCODE_A, handleArmKeys);
    EXPECT_EQ(armPartKind, 5);
    int before[5];
    memcpy(before, armParts, sizeof(before));
    clickIn(partsPanelRects[15]);
    EXPECT_EQ(memcmp(before, armParts, sizeof(before)), 0);
    // The kinds form a ring of six: down from the summary gives 0, and up from 0 gives the
    // summary.
    tapKey(SDL_SCANCODE_DOWN, handleArmKeys);
    EXPECT_EQ(armPartKind, 0);
    tapKey(SDL_SCANCODE_UP, handleArmKeys);
    EXPECT_EQ(armPartKind, 5);
    tapKey(SDL_SCANCODE_G, handleArmKeys);
    EXPECT_EQ(armPartKind, 3);
}

// Row 5 shows value 5 and the pilot's bonus as a percentage of it. The stat depends on value 1: 0
// takes stats[0], 2 takes stats[1], and 7 and -1 take stats[3]. So 100 with 20 per cent gives +20,
// and 55 with 10 per cent gives 5.5, cut to +5.
TEST_F(ArmScreenTest, SummaryRowsFormatTheirValuesAndThePilotBonus)
{
    // Picks characterProfiles[1], whose stats are set next, as the source of the bonus.
    currentProfile.face = 1;
    int* stats = characterProfiles[1].stats;
    stats[0] = 10;
    stats[1] = 20;
    stats[3] = -30;
    snprintf(messageTable[322], MESSAGE_LINE_SIZE, "class one");
    snprintf(messageTable[756], MESSAGE_LINE_SIZE, "rd");
    struct Case {
        int row;
        float v0, v1, v5;
        const char* text;
    } cases[] = {
        {5, 1, 2, 0, "0 +0"},           {5, 1, 2, 100, "100 +20"},   {5, 1, 7, 100, "100 -30"},
        {5, 1, 0, 55, "55 +5"},         {5, 1, -1, 10, "10 -3"},     {0, 1, 0, 0, "class one"},
        {0, 900, 0, 0, ""},             {4, 1, 0, 0, messageTable[327]}, {2, 1, 0, 0, "4rd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ItemSummary s;
        s.values[0] = c.v0;
        s.values[1] = c.v1;
        // Row 2 prints this number followed by message 756, which makes "4rd".
        s.values[2] = 4;
        s.values[5] = c.v5;
        char text[256];
        formatSummaryValue(s, c.row, text, sizeof(text));
        EXPECT_STREQ(text, c.text);
    }
    ItemSummary far;
    // A value that leads outside the message table must give empty text, as 900 does in row 0.
    far.values[4] = -400;
    char text[256];
    formatSummaryValue(far, 4, text, sizeof(text));
    EXPECT_STREQ(text, "");
}

} // namespace
