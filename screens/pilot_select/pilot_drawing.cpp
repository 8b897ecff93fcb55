/*
 * Draws the pilot select's panels from the shared selection state and rectangles; of that state it
 * changes just the face marker's blink. drawPilotSelectFrame paints the frame with the list and
 * the selected pilot's panel, dimmed outside the list state, and the name and confirm dialogs go
 * over it. The pilot panel and the face choice share drawFaceFigures, which takes its bar lengths
 * from statBarValues. Skin drawing and text alternate, so the helpers bind the skin first and
 * switch texturing off before text.
 */
#include "screens/pilot_select/pilot_drawing.h"

#include "foundation/image/texture_manager.h"
#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/input/input_dispatch.h"
#include "screens/pilot_select/pilot_selection.h"
#include "shell/data_tables.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/interface_skin.h"
#include "shell/message_table.h"
#include "shell/pilot_profiles.h"
#include "shell/text_entry.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>

static bool inList() { return pilotSelectState == PILOT_LIST; }

// hitTestRects answers with the index of the rectangle hit, so a list of one gives 0 for a hit.
static bool under(const ScreenRect& r)
{
    return hitTestRects(&r, 1, mouseX, mouseY) == 0;
}

// Leaves texturing on, so callers that go on to text disable GL_TEXTURE_2D afterwards. Without a
// texture manager or with a negative optionTexture the bind is skipped, but the blend state and
// colour still apply.
static void bindSkin(float r, float g, float b, float a)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (textureManagerPtr && optionTexture >= 0)
        textureManagerPtr->activateBy(optionTexture);
    glEnable(GL_TEXTURE_2D);
    glColor4f(r, g, b, a);
}

static void drawBox(const ScreenRect& r, float alpha, bool flipped)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    beginQuadBatch(boxScreenTexture, QUAD_VIRTUAL);
    setQuadColor(1, 1, 1, alpha);
    // Swapping v turns the picture upside down: the top edge takes v 1 and the bottom v 0.
    if (flipped)
        addQuad(r.left, r.top, r.right, r.bottom, 0, 1, 1, 0);
    else
        addQuad(r.left, r.top, r.right, r.bottom, 0, 0, 1, 1);
    endQuadBatch();
}

// The text height is not derived from the rectangle; callers pass a y 8 units below the button's
// top, such as y1 - 40 for a button starting at y1 - 48.
static void labelledButton(const ScreenRect& r, float alpha, int line, int textY, const RealColor& text)
{
    bindSkin(1, 1, 1, alpha);
    drawSkinButton(r.left, r.top, r.right, r.bottom, 0);
    glDisable(GL_TEXTURE_2D);
    setTextColor(text.r, text.g, text.b, text.a);
    drawTextCentred(r.left, textY, r.right, messageLine(line));
}

// The button of the open dialog stays lit; in the list the hovered one does.
static void drawFrameButtons()
{
    // Indexed by pilotSelectState, so the entries must keep the order of the states. -1 matches no
    // button, which leaves all four dim.
    static const int dialogButton[7] = {-1, -1, 0, 1, 2, 3, -1};
    int y1 = pilotFrame.bottom;
    for (int k = 0; k < 4; k++) {
        const ScreenRect& r = pilotListRects[k];
        if (inList() && under(r)) {
            bindSkin(1, 0.8f, 1, 1);
            drawSkinButton(r.left, r.top, r.right, r.bottom, 0);
            glDisable(GL_TEXTURE_2D);
            const RealColor& c = pilotHighlightColor;
            setTextColor(c.r, c.g, c.b, c.a);
            drawTextCentred(r.left, y1 - 40, r.right, messageLine(121 + k));
        } else if (!inList() && dialogButton[pilotSelectState] == k) {
            labelledButton(r, 1, 121 + k, y1 - 40, {0, 0.8f, 0.8f, 1});
        } else {
            labelledButton(r, 0.3f, 121 + k, y1 - 40, pilotNormalColor);
        }
    }
}

// Behind a dialog the arrows are drawn at half alpha and in state 0 wherever the pointer is, as
// they take no clicks then.
static void drawArrows()
{
    bindSkin(1, 1, 1, inList() ? 1 : 0.5f);
    const ScreenRect& up = pilotListRects[5];
    const ScreenRect& down = pilotListRects[6];
    drawSkinUpperCell(up.left, up.top, up.right, up.bottom, inList() && under(up) ? 1 : 0);
    drawSkinLowerCell(down.left, down.top, down.right, down.bottom, inList() && under(down) ? 1 : 0);
    glDisable(GL_TEXTURE_2D);
}

void drawPilotSelectFrame()
{
    const ScreenRect& f = pilotFrame;
    bool list = inList();
    drawBox(f, list ? 1 : 0.5f, false);
    if (list)
        setColor(&primitiveColor, 0.8f, 0.8f, 0.8f, 1);
    else
        setColor(&primitiveColor, 0.5f, 0.5f, 0.5f, 0.7f);
    drawRect(f.left + 32, f.top + 32, f.left + 256, f.bottom - 64, 0);
    drawRect(f.left + 264, f.top + 32, f.right - 32, f.bottom - 64, 0);
    setTextColor(pilotHighlightColor.r, pilotHighlightColor.g, pilotHighlightColor.b, list ? 1 : 0.5f);
    drawTextBySize(f.left + 32, f.top + 10, messageLine(120), 16);
    drawFrameButtons();
    drawPilotList();
    drawArrows();
    drawPilotPanel();
    // The contents have set colours of their own by now, so the colour is set again for the frame
    // quarters, which go on last.
    glEnable(GL_BLEND);
    glColor4f(list ? 1 : 0.5f, list ? 1 : 0.5f, list ? 1 : 0.5f, 1);
    drawFrameQuarters(f.left, f.top, f.right, f.bottom);
}

void drawPilotList()
{
    bool list = inList();
    for (int row = 0; row < PILOT_LIST_ROWS; row++) {
        int index = pilotListTop + row;
        // Rows past the last pilot stay blank.
        if (index < 0 || index >= userIndexCount)
            break;
        // The selected pilot gets 1 and the others 0.5, falling to 0.5 and 0.3 behind a dialog.
        float g = index == selectedUser ? (list ? 1 : 0.5f) : (list ? 0.5f : 0.3f);
        setTextColor(0, g, g, 1);
        char name[USER_NAME_SIZE];
        // The precision caps how much is read, so a stored name that fills its array without a
        // terminating zero still prints within bounds.
        snprintf(name, sizeof(name), "%.*s", USER_NAME_SIZE - 1, userIndexEntries[index].name);
        drawText(pilotFrame.left + 40, pilotFrame.top + 36 + 20 * row, name);
    }
}

// The face's texts, values and stat bars; both panels lay them out alike.
struct FaceLayout {
    // statRight is where the percentages end, barX and barY are the first bar's top left corner,
    // and step is the row height shared by labels, values and bars.
    int labelX, labelY, valueX, statRight, barX, barY, step;
    float barScale;
};

// face indexes characterProfiles unchecked, so both callers pass it through checkedFace. Rows 0 to
// 3 hold name, text, kind and value, and the stats begin at row 4.
static void drawFaceFigures(int face, const FaceLayout& at, float grey, float labelAlpha)
{
    const RealColor& h = pilotHighlightColor;
    setTextColor(h.r, h.g, h.b, labelAlpha);
    for (int k = 0; k <= 12; k++)
        drawText(at.labelX, at.labelY + at.step * k, messageLine(532 + k));
    const CharacterProfile& p = characterProfiles[face];
    char text[32];
    setTextColor(grey, grey, grey, 1);
    snprintf(text, sizeof(text), "%.15s", p.name);
    drawText(at.valueX, at.labelY, text);
    snprintf(text, sizeof(text), "%.15s", p.text);
    drawText(at.valueX, at.labelY + at.step, text);
    drawText(at.valueX, at.labelY + 2 * at.step, messageLine(545 + p.kind));
    snprintf(text, sizeof(text), "%d", (int)p.value);
    drawText(at.valueX, at.labelY + 3 * at.step, text);
    for (int i = 0; i < PILOT_STAT_BARS; i++) {
        snprintf(text, sizeof(text), "%d%%", (int)p.stats[i]);
        // Right-aligns by counting 8 units a character: 85% has three, so it starts 24 units left
        // of statRight.
        drawText(at.statRight - 8 * (int)strlen(text), at.labelY + at.step * (4 + i), text);
    }
    bindSkin(grey, grey, grey, 1);
    beginQuadBatch(-1, QUAD_VIRTUAL);
    for (int i = 0; i < PILOT_STAT_BARS; i++) {
        // The length is the gliding value, not the stat itself. A value of 60 at scale 0.9 gives a
        // bar 54 units long whose texture runs from u 0.05 to 0.65; from 90 upwards u stays at
        // 0.95 while the bar keeps growing.
        float length = statBarValues[i];
        float u2 = length * 0.01f + 0.05f;
        if (u2 > 0.95f)
            u2 = 0.95f;
        float y = (float)(at.barY + at.step * i);
        addQuad(at.barX, y, at.barX + length * at.barScale, y + 5, 0.05f, 0.1875f, u2, 0.1875f);
    }
    endQuadBatch();
    glDisable(GL_TEXTURE_2D);
}

static int checkedFace(int face)
{
    // An index outside the table falls back to face 0; deletePilot, for one, leaves -1 in the slot
    // it empties.
    return face >= 0 && face < CHARACTER_PROFILE_COUNT ? face : 0;
}

// The texture holds the faces three to a row, each cell 86/256 of its side. Face 4 is column 1,
// row 1, so u and v both run from 86/256 to 172/256.
static void faceCell(int face, float* u1, float* v1, float* u2, float* v2)
{
    *u1 = (face % 3) * 86 / 256.0f;
    *v1 = (face / 3) * 86 / 256.0f;
    *u2 = *u1 + 86 / 256.0f;
    *v2 = *v1 + 86 / 256.0f;
}

void drawPilotPanel()
{
    // Without a selected pilot the panel stays empty; the test also guards the index into
    // userIndexEntries.
    if (userIndexCount <= 0 || selectedUser < 0 || selectedUser >= userIndexCount)
        return;
    int x0 = pilotFrame.left, y0 = pilotFrame.top;
    bool list = inList();
    int face = checkedFace(userIndexEntries[selectedUser].face);
    float u1, v1, u2, v2;
    faceCell(face, &u1, &v1, &u2, &v2);
    float grey = list ? 1 : 0.5f;
    glEnable(GL_BLEND);
    beginQuadBatch(characterTexture, QUAD_VIRTUAL);
    setQuadColor(grey, grey, grey, 1);
    addQuad(x0 + 420, y0 + 36, x0 + 484, y0 + 100, u1, v1, u2, v2);
    endQuadBatch();
    FaceLayout at = {x0 + 268, y0 + 36, x0 + 334, x0 + 382, x0 + 394, y0 + 120, 20, 0.9f};
    drawFaceFigures(face, at, grey, list ? 1 : 0.5f);
}

static void drawDialogBack(const ScreenRect& panel, bool filled)
{
    // The tint goes down before the box, so the box's picture is drawn over it.
    if (filled) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        setColor(&primitiveColor, 0.3f, 0, 0.6f, 0.4f);
        drawRect(panel.left, panel.top, panel.right, panel.bottom, 1);
    }
    drawBox(panel, 1, true);
}

static void drawLowerCorner(const ScreenRect& panel)
{
    glColor4f(1, 1, 1, 1);
    drawFrameQuarter(panel.left, panel.top, panel.right, panel.bottom);
}

void drawNameEntryPanel()
{
    const ScreenRect& p = nameEntryPanel;
    drawDialogBack(p, true);
    const RealColor& h = pilotHighlightColor;
    setTextColor(h.r, h.g, h.b, h.a);
    drawTextBySize(140, 166, messageLine(125), 16);
    bindSkin(1, 1, 1, 1);
    // The bar surrounds 156, 206, the position openPilotNameEntry gives the typed text.
    drawSkinBar(140, 198, 500, 230, 0);
    for (int k = 0; k < 2; k++) {
        const ScreenRect& r = nameEntryRects[k];
        // An empty name cannot be confirmed, so the first button stays dim even under the pointer;
        // nameEntryClick refuses the same click.
        bool lit = under(r) && !(k == 0 && !textEntryBuffer[0]);
        labelledButton(r, lit ? 1 : 0.4f, 115 + k, 248, h);
    }
    drawLowerCorner(p);
}

void drawNameEntryBox()
{
    const ScreenRect& p = nameEntryPanel;
    drawDialogBack(p, false);
    const RealColor& h = pilotHighlightColor;
    setTextColor(h.r, h.g, h.b, h.a);
    drawTextCentred(p.left, 182, p.right, messageLine(126));
    labelledButton(nameNoticeRect, under(nameNoticeRect) ? 1 : 0.4f, 115, 238, h);
    drawLowerCorner(p);
}

void drawConfirmPanel(const ScreenRect& panel, int titleLine, bool filled)
{
    drawDialogBack(panel, filled);
    const RealColor& h = pilotHighlightColor;
    setTextColor(h.r, h.g, h.b, h.a);
    drawTextCentred(panel.left, panel.top + 16, panel.right, messageLine(titleLine));
    // The title also picks the buttons: 127 is the delete question, any other line the quit
    // question. The rectangles must belong to the panel passed in, since the label height is taken
    // from the panel.
    const ScreenRect* rects = titleLine == 127 ? deleteConfirmRects : quitConfirmRects;
    for (int k = 0; k < 2; k++)
        labelledButton(rects[k], under(rects[k]) ? 1 : 0.4f, 115 + k, panel.top + 68, h);
    drawLowerCorner(panel);
}

// Moves faceBlink back and forth between about 2 and 38. The direction is set outright at each
// end, not flipped, so a large step that overshoots still turns back.
static void stepFaceBlink()
{
    faceBlink += faceBlinkStep * frameFactor;
    if (faceBlink <= 2)
        faceBlinkStep = 1;
    else if (faceBlink >= 38)
        faceBlinkStep = -1;
}

void drawCharacterPanel()
{
    const ScreenRect& p = facePanel;
    drawBox(p, 1, false);
    const RealColor& h = pilotHighlightColor;
    setTextColor(h.r, h.g, h.b, h.a);
    drawTextBySize(62, 36, messageLine(531), 16);
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawLine(46, 60, 594, 60);
    glEnable(GL_BLEND);
    beginQuadBatch(characterTexture, QUAD_VIRTUAL);
    setQuadColor(1, 1, 1, 1);
    // Drawn 256 units square from 62, 96, which puts the 86-unit cells under the click rectangles
    // in faceChoiceRects.
    addQuad(62, 96, 318, 352, 0, 0, 1, 1);
    endQuadBatch();
    int c = chosenFace % 3, r = chosenFace / 3;
    beginQuadBatch(fontEnglish16, QUAD_VIRTUAL);
    // Opacity falls as faceBlink rises: 0.95 at 2, 0.05 at 38 and nothing at the starting value of
    // 40.
    setQuadColor(1, 1, 1, 1 - faceBlink * 0.025f);
    // The marker reaches a little past its cell: for face 4 the cell spans x 148 to 234 and the
    // marker 143 to 238.
    addQuad(57 + 86 * c, 91 + 86 * r, 152 + 86 * c, 186 + 86 * r, 0, 0.5f, 0.5f, 1);
    endQuadBatch();
    stepFaceBlink();
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawRect(334, 84, 584, 364, 0);
    FaceLayout at = {342, 92, 418, 456, 474, 179, 21, 1};
    drawFaceFigures(checkedFace(chosenFace), at, 1, 1);
    for (int k = 0; k < 2; k++) {
        const ScreenRect& b = faceChoiceRects[9 + k];
        labelledButton(b, under(b) ? 1 : 0.4f, 115 + k, b.top + 8, h);
    }
    glColor4f(1, 1, 1, 1);
    drawFrameQuarters(p.left, p.top, p.right, p.bottom);
}
