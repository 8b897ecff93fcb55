/*
 * Exercises the stage select by calling its mouse, key, camera and drawing functions directly,
 * without the program's loop. The fixture fills four maps and four stages with values worked out
 * from their index, so an expected value tells which stage it came from. Most tests enter the
 * screen with a given progress and skip the glide; those about gliding call
 * updateStageSelectCamera until the state changes. The last test looks at the quads handed to
 * quadRecorder instead of at pixels.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/platform_events.h"
#include "foundation/text2d/quad_batch.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/panel_glide.h"
#include "screens/menus/wall_menu.h"
#include "screens/screen_modes.h"
#include "screens/stage_select/stage_select.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "tests/screens/key_taps.h"
#include "tests/shelldata/shell_fixture.h"
#include "tools/writers/offscreen_gl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Kept outside the test because recordQuad, which the drawing code calls through quadRecorder,
// gets nothing but the quad. It has to be cleared before each recording.
std::vector<QuadRecord> recorded;

void recordQuad(const QuadRecord& quad)
{
    recorded.push_back(quad);
}

class StageSelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        mapCount = 4;
        skirmishCount = 4;
        const char* names[4] = {"Arena", "Canyon", "Harbor", "Fortress"};
        for (int i = 0; i < 4; i++) {
            snprintf(mapNames[i], MAP_NAME_SIZE, "%s", names[i]);
            // Clearing the whole record also removes the face rows that another test may have
            // filled in.
            skirmishInfos[i] = {};
            // Stage 2, for example, gets play type 2, frag limit 10 and time limit 20, while stage
            // 0 has no limits at all.
            skirmishInfos[i].playType = i;
            skirmishInfos[i].fragLimit = 5 * i;
            skirmishInfos[i].timeLimit = 10 * i;
        }
        // Each message line reads as its own number, so a rule text shows which table lines it was
        // put together from.
        for (int line : {451, 452, 453, 454, 471, 472, 473, 553, 554, 555})
            snprintf(messageTable[line], MESSAGE_LINE_SIZE, "L%d", line);
        gameStartPending = 0;
        gameKind = 0;
        panelAnimating = 0;
        frameFactor = 1;
        leftClicked = rightClicked = 0;
        screenWidth = 640;
        screenHeight = 480;
    }
    void TearDown() override { shutdownInput(); }

    // The progress has to be set before entering, since the entry picks the starting stage from
    // it. Setting GLIDE_SHOWN afterwards skips the glide in, so clicks and keys work at once.
    void enterWithProgress(int progress)
    {
        currentProfile.progress = progress;
        enterStageSelectScreen();
        stageState = GLIDE_SHOWN;
    }
    void clickRect(int index)
    {
        const ScreenRect& r = stageRects[index];
        mouseX = (r.left + r.right) / 2;
        mouseY = (r.top + r.bottom) / 2;
        leftClicked = 1;
        handleStageSelectMouse();
        leftClicked = 0;
    }
};

TEST_F(StageSelect, TheArrowsBrowseTheStagesUpToTheProgressHeldToTheTables)
{
    // Browsing stays between 0 and the progress, and the progress itself is held to the four
    // stages: 99 enters at 3 and -4 at 0. With progress 0 neither arrow moves.
    struct Case {
        int progress, entersAt;
        std::vector<int> clicks; // rectangles in order
        int endsAt;
    } cases[] = {
        {0, 0, {STAGE_PREVIOUS, STAGE_NEXT, STAGE_NEXT}, 0},
        {2, 2, {STAGE_NEXT, STAGE_PREVIOUS, STAGE_PREVIOUS, STAGE_PREVIOUS}, 0},
        {2, 2, {STAGE_PREVIOUS, STAGE_NEXT, STAGE_NEXT}, 2},
        {99, 3, {STAGE_NEXT}, 3},
        {-4, 0, {STAGE_PREVIOUS}, 0},
    };
    for (const Case& c : cases) {
        enterWithProgress(c.progress);
        EXPECT_EQ(stagePosition, c.entersAt) << "progress " << c.progress;
        for (int rect : c.clicks)
            clickRect(rect);
        EXPECT_EQ(stagePosition, c.endsAt) << "progress " << c.progress;
        EXPECT_EQ(stagePreviewPosition, stagePosition);
    }
    // The shorter table sets the limit: four maps but two stages make 1 the last position,
    // whatever the progress.
    skirmishCount = 2; // a map list longer than the stages
    enterWithProgress(7);
    EXPECT_EQ(stagePosition, 1);
}

TEST_F(StageSelect, OrdinalsAndRulesShowWhatTheStageHolds)
{
    const char* suffixes[5] = {"ST ", "ND ", "RD ", "TH ", "TH "};
    for (int position = 0; position < 5; position++)
        EXPECT_STREQ(ordinalSuffix(position), suffixes[position]) << position;
    // The play type picks the line from 471 on, so type 2 shows L473. A limit of 0 is shown by a
    // line of its own, L453 or L451, and any other limit as its number followed by L454 or L452.
    struct Case {
        int position;
        const char* lines[3];
    } cases[] = {
        {0, {"L553 : L471", "L554 : L453", "L555 : L451"}},
        {2, {"L553 : L473", "L554 : 10 L454", "L555 : 20 L452"}},
    };
    enterWithProgress(3);
    for (const Case& c : cases) {
        stagePosition = c.position;
        for (int k = 0; k < 3; k++) {
            char line[160];
            stageRuleLine(k, line, sizeof(line));
            EXPECT_STREQ(line, c.lines[k]) << c.position << " line " << k;
        }
    }
}

TEST_F(StageSelect, StartFillsTheSetUpAndTheGlideEndsInTheMainMenu)
{
    for (bool byKey : {true, false}) {
        enterWithProgress(3);
        // Steps back from stage 3 to 2, so the set-up below must come from the stage on show and
        // not from the progress.
        clickRect(STAGE_PREVIOUS);
        // The first pass leaves this at 1, which would hide a start that failed in the second.
        gameStartPending = 0;
        if (byKey)
            tapKey(SDL_SCANCODE_O, handleStageSelectKeys);
        else
            clickRect(STAGE_START);
        EXPECT_STREQ(roomTitle, "Harbor");
        EXPECT_EQ(selectedMap, 2);
        EXPECT_EQ(playType, 2);
        EXPECT_EQ(fragLimit, 10);
        EXPECT_EQ(timeLimit, 20);
        EXPECT_EQ(nextZoneFlag, 0);
        EXPECT_EQ(gameStartPending, 1);
        EXPECT_EQ(gameKind, 3);
        ASSERT_EQ(stageState, GLIDE_OUT);
        // Any value but 0 will do here; it lets the check below see that leaving resets the fade.
        startFadeLevel = 0.7f;
        int frames = 0;
        // The mark stays 0 until the glide out is over. The cap of 1000 frames keeps a glide that
        // never ends from hanging the test.
        while (stageLeaveMark == 0 && frames < 1000) {
            updateStageSelectCamera();
            frames++;
        }
        EXPECT_LT(frames, 200);
        EXPECT_EQ(stageLeaveMark, -1);
        EXPECT_EQ(interfaceMode, 300);
        EXPECT_EQ(nextInterfaceMode, 300);
        EXPECT_EQ(enteredInterfaceMode, 300) << "directly, without a transition";
        EXPECT_EQ(startFadeLevel, 0) << "the fade into the game starts afresh";
        EXPECT_FLOAT_EQ(interfaceCameraTarget[2], -550);
    }
}

TEST_F(StageSelect, BackAndEscapeLeaveWithoutAStartAndTheGlideInOpensThePanel)
{
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_C}) {
        enterWithProgress(1);
        tapKey(key, handleStageSelectKeys);
        EXPECT_EQ(stageState, GLIDE_OUT);
        EXPECT_EQ(gameStartPending, 0);
    }
    enterWithProgress(1);
    clickRect(STAGE_BACK);
    EXPECT_EQ(stageState, GLIDE_OUT);

    // Entered without the helper, so the state stays at GLIDE_IN and the glide is really played.
    enterStageSelectScreen();
    EXPECT_EQ(interfaceMode, 500);
    // Cleared so that the 1 expected after the loop can only have been set during the glide.
    panelAnimating = 0;
    int frames = 0;
    while (stageState == GLIDE_IN && frames < 1000) {
        updateStageSelectCamera();
        frames++;
    }
    EXPECT_LT(frames, 200);
    EXPECT_EQ(stageState, GLIDE_SHOWN);
    EXPECT_EQ(panelAnimating, 1);
    EXPECT_EQ(stageShowTunnel, 0);
    // The screen is already in GLIDE_SHOWN, so it is panelAnimating alone that holds this key
    // back.
    tapKey(SDL_SCANCODE_O, handleStageSelectKeys);
    EXPECT_EQ(gameStartPending, 0) << "nothing while the panel opens";
}

// Each row draws as many faces as it counts, at most eight, each from its
// cell of the face sheet.
TEST_F(StageSelect, FaceRowsHoldAtMostEightFacesFromTheirCells)
{
    OffscreenGL gl;
    ASSERT_TRUE(gl.ready());
    enterWithProgress(0);
    stagePreviewReload = 0;
    // A made-up texture number that marks the face quads among everything the panel draws.
    characterTexture = 77;
    SkirmishInfo& stage = skirmishInfos[0];
    // More than the eight places of a row, to show that the count is cut.
    stage.firstRowCount = 12;
    for (int i = 0; i < 8; i++)
        stage.firstRowFaces[i] = i;
    stage.secondRowCount = 2;
    stage.secondRowFaces[0] = 4;
    stage.secondRowFaces[1] = 99; // no such face: its place stays empty
    recorded.clear();
    quadRecorder = recordQuad;
    drawStagePanel();
    quadRecorder = nullptr;
    std::vector<QuadRecord> first, second;
    for (const QuadRecord& q : recorded)
        if (q.texture == 77)
            (q.y1 == stageFrame.top + 260 ? first : second).push_back(q);
    ASSERT_EQ(first.size(), 8u);
    // The row is centred on 326 with 64 for each face, and its width comes from the eight faces
    // drawn, not from the count of 12: it starts at 326 - 256 = 70.
    EXPECT_FLOAT_EQ(first[0].x1, 326 - 32 * 8);
    EXPECT_FLOAT_EQ(first[1].x1 - first[0].x1, 64);
    // Face 4 lies one cell to the right and one down on a sheet three faces wide, so u and v both
    // start at 86.
    EXPECT_NEAR(first[4].u1, 86 / 256.0f, 1e-6);
    EXPECT_NEAR(first[4].v1, 86 / 256.0f, 1e-6);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FLOAT_EQ(second[0].y1, stageFrame.top + 340);
    // The missing face still counts towards the width: the row starts at 262, as for two faces,
    // though one quad is drawn.
    EXPECT_FLOAT_EQ(second[0].x1, 326 - 32 * 2);
    characterTexture = -1;
}

} // namespace
