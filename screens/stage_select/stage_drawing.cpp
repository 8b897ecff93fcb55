/*
 * Draws the stage select each frame from the state kept in stage_select.cpp. drawStageSelectScreen
 * paints the scene behind the panel while it glides, advances the glide, and draws the panel or
 * its opening animation only once the panel has arrived and is not being left. drawStagePanel
 * brings stagePosition into range before calling its helpers, because they index mapNames and
 * skirmishInfos with it unchecked. The preview texture is fetched while drawing, when
 * stagePreviewReload asks for it.
 */
#include "foundation/platform/data_path.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/menus/panel_drawing.h"
#include "screens/menus/panel_glide.h"
#include "screens/screen_modes.h"
#include "screens/stage_select/stage_select.h"
#include "shell/data_tables.h"
#include "shell/interface_resources.h"
#include "shell/interface_skin.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/tunnel.h"
#include "world/character_profile.h"

#include <GL/gl.h>
#include <cstdio>

static const int FACE_SIZE = 48, FACE_PITCH = 64;

// The position counts from 0, so position 2 gives "RD " for stage 3. The blank at the end
// separates the suffix from the word that follows it in the title.
const char* ordinalSuffix(int position)
{
    static const char* const suffixes[3] = {"ST ", "ND ", "RD "};
    return position >= 0 && position < 3 ? suffixes[position] : "TH ";
}

static const char* stageMapName()
{
    return mapNames[stagePosition];
}

static void drawTitle()
{
    const ScreenRect& f = stageFrame;
    char title[128];
    snprintf(title, sizeof(title), "%d%s%s  [ %s ]", stagePosition + 1, ordinalSuffix(stagePosition), messageLine(551),
             stageMapName());
    setTextColor(stageHighlightColor.r, stageHighlightColor.g, stageHighlightColor.b, 1);
    drawTextCentred(f.left, f.top + 10, f.right, title);
}

// A map name becomes part of a texture path: one that could leave the data
// folder shows no preview.
static void reloadPreview()
{
    if (!stagePreviewReload)
        return;
    // The request is cleared before the name is checked, so a map without a usable preview is
    // tried once and not on every frame. The id stays -1 in that case and drawPreview leaves the
    // picture out.
    stagePreviewReload = 0;
    stagePreviewTexture = -1;
    const char* map = mapNames[stagePreviewPosition];
    if (!textureManagerPtr || !isSafeNamePart(map))
        return;
    char name[96];
    // The map name serves as both folder and file name: a map "abc" is looked up as
    // "stage/abc/abc".
    snprintf(name, sizeof(name), "stage/%s/%s", map, map);
    stagePreviewTexture = textureManagerPtr->getIdBy(name, 0, nullptr);
}

static void drawPreview()
{
    const ScreenRect& f = stageFrame;
    reloadPreview();
    if (stagePreviewTexture >= 0)
        drawTextureCell(stagePreviewTexture, f.left + 216, f.top + 32, f.left + 344, f.top + 160, 0, 0, 1, 1);
    // The yellow border is drawn with or without a texture, so a missing preview shows as an empty
    // 128 by 128 box.
    setColor(&primitiveColor, 1, 1, 0, 1);
    drawRect(f.left + 216, f.top + 32, f.left + 344, f.top + 160, 0);
    const ScreenRect& previous = stageRects[STAGE_PREVIOUS];
    const ScreenRect& next = stageRects[STAGE_NEXT];
    bindInterfaceSkin(1);
    drawSkinArrowLeft(previous.left, previous.top, previous.right, previous.bottom, cursorIn(previous));
    drawSkinArrowRight(next.left, next.top, next.right, next.bottom, cursorIn(next));
    glDisable(GL_TEXTURE_2D);
}

void stageRuleLine(int k, char* out, size_t size)
{
    const SkirmishInfo& stage = skirmishInfos[stagePosition];
    if (k == 0)
        snprintf(out, size, "%s : %s", messageLine(553), messageLine(471 + stage.playType));
    else if (k == 1 && stage.fragLimit)
        snprintf(out, size, "%s : %d %s", messageLine(554), stage.fragLimit, messageLine(454));
    else if (k == 1)
        snprintf(out, size, "%s : %s", messageLine(554), messageLine(453));
    else if (stage.timeLimit)
        snprintf(out, size, "%s : %d %s", messageLine(555), stage.timeLimit, messageLine(452));
    else
        snprintf(out, size, "%s : %s", messageLine(555), messageLine(451));
}

static void drawRules()
{
    setTextColor(1, 1, 1, 1);
    for (int k = 0; k < 3; k++) {
        char line[160];
        stageRuleLine(k, line, sizeof(line));
        drawText(stageFrame.left + 196, stageFrame.top + 170 + 18 * k, line);
    }
}

// Face i is cell (i mod 3, i div 3) of the face sheet, 85 texels at an
// 86-texel pitch.
static void drawFaceRow(const int32_t* faces, int count, int top, float r, float g, float b)
{
    // The count comes from the stage record. Holding it to 0..SKIRMISH_ROW_SIZE keeps the loop
    // inside the faces array.
    count = count < 0 ? 0 : count > SKIRMISH_ROW_SIZE ? SKIRMISH_ROW_SIZE : count;
    for (int k = 0; k < count; k++) {
        // Each face moves the start half a pitch to the left: two faces start at x 262 and 326,
        // three at 230, 294 and 358. These are screen positions and do not follow stageFrame.
        float x = 326 - 32 * count + FACE_PITCH * k;
        int face = faces[k];
        // An index outside the profiles gets a border without a picture. Face 5, for example, is
        // column 2, row 1, so u is 172/256 and v is 86/256.
        if (face >= 0 && face < CHARACTER_PROFILE_COUNT) {
            float u = (face % 3) * 86 / 256.0f, v = (face / 3) * 86 / 256.0f;
            drawTextureCell(characterTexture, x, top, x + FACE_SIZE, top + FACE_SIZE, u, v, u + 85 / 256.0f,
                            v + 85 / 256.0f);
        }
        setColor(&primitiveColor, r, g, b, 1);
        drawRect(x, top, x + FACE_SIZE, top + FACE_SIZE, 0);
    }
}

static void drawFaces()
{
    const SkirmishInfo& stage = skirmishInfos[stagePosition];
    const ScreenRect& f = stageFrame;
    // An empty first row loses its caption too, while the second row's caption is always drawn.
    if (stage.firstRowCount != 0) {
        setTextColor(1, 1, 1, 1);
        drawTextCentred(f.left, f.top + 242, f.right, messageLine(558));
        drawFaceRow(stage.firstRowFaces, stage.firstRowCount, f.top + 260, 1, 0.1f, 0.1f);
    }
    setTextColor(1, 1, 1, 1);
    drawTextCentred(f.left, f.top + 322, f.right, messageLine(559));
    drawFaceRow(stage.secondRowFaces, stage.secondRowCount, f.top + 340, 0.1f, 0.1f, 1);
}

void drawStagePanel()
{
    if (stagePosition < 0 || stagePosition > lastChoosableStage())
        stagePosition = stagePreviewPosition = lastChoosableStage();
    drawPanelBox(stageFrame, 0.8f);
    drawTitle();
    drawPreview();
    drawRules();
    drawFaces();
    const int lines[2] = {561, 562};
    for (int k = 0; k < 2; k++) {
        // Relies on STAGE_BACK following STAGE_START in the enum, in the same order as the two
        // message lines.
        const ScreenRect& r = stageRects[STAGE_START + k];
        drawPanelButton(r, messageLine(lines[k]), cursorIn(r), stageHighlightColor, stageNormalColor);
    }
}

void drawStageSelectScreen()
{
    if (stageShowTunnel)
        drawInterfaceBackground();
    if (stageState != GLIDE_SHOWN)
        drawStageSelectScene();
    updateStageSelectCamera();
    // Tested after the camera update, since that call can end the glide out, set stageLeaveMark
    // and hand over to another interface mode within this same frame.
    if (stageState != GLIDE_SHOWN || stageLeaveMark != 0)
        return;
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    const ScreenRect& f = stageFrame;
    if (panelAnimating)
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
    else
        drawStagePanel();
}
