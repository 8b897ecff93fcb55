// The live machine of the design screen, drawn by the Console from the
// working design; part and paint changes reach it on the frame after.
#include "screens/arm/arm_screen.h"

#include "control/console.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/interface_mode.h"
#include "shell/startup.h"

#include <GL/gl.h>
#include <GL/glu.h>

// The shapes of the preview actor's type, or null before the model exists.
static ShapeManager* partShapeManager(int part)
{
    ActorType* type = previewActorType();
    return type ? &type->partShapes[part] : nullptr;
}

static void paintPart(int part, const PaintLayer layer)
{
    if (ShapeManager* shapes = partShapeManager(part))
        shapes->setColorBy(layer);
}

void applyPaintLayer()
{
    if (armPaintLayer != ARM_ALL_LAYER) {
        paintPart(armPaintLayer, armColors[armPaintLayer]);
        return;
    }
    copyPaintAllToLayers();
    for (int part = 0; part < ARM_PART_KINDS; part++)
        paintPart(part, armColors[ARM_ALL_LAYER]);
}

// A new part brings new shapes, so its layer is applied again.
void applyAllPaint()
{
    if (armApplyAllPaint) {
        for (int part = 0; part < ARM_PART_KINDS; part++)
            paintPart(part, armColors[part]);
        armApplyAllPaint = 0;
    }
    if (armPartKind < ARM_PART_KINDS)
        paintPart(armPartKind, armColors[armPartKind]);
}

static void pushChangedPart()
{
    Console& c = *consolePtr;
    switch (armPartKind) {
    case 0: c.setPlayerHeadBy(armParts[0]); break;
    case 1: c.setPlayerChestBy(armParts[1]); break;
    case 2: c.setPlayerArmBy(armParts[2]); break;
    case 3: c.setPlayerLegBy(armParts[3]); break;
    case 4: c.setPlayerBoosterBy(armParts[4]); break;
    default: break;
    }
    loadSelectedPartStats();
    c.resetPlayerActorBy(armWeaponSlot);
    loadUnitTotals();
    armPartsChanged = 0;
    applyAllPaint();
}

// The Console draws through these matrices: the open screen's camera with
// the turntable's turn.
static void renderPreview(int highlight)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, aspectRatio, 100, 20000);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    applyInterfaceCamera();
    glRotatef(armPreviewAngle / 10, 0, 1, 0);
    consolePtr->renderPlayerDesignBy(Vec3{0, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 1, 0}, highlight, screenWidth,
                                     screenHeight);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    if (armAutoRotate) {
        armPreviewAngle += 8 * frameFactor;
        if (armPreviewAngle >= 3600)
            armPreviewAngle = 0;
    }
}

void drawPartsPreview()
{
    setProjection(PROJECTION_PERSPECTIVE);
    if (armPartsChanged)
        pushChangedPart();
    if (armPaintChanged) {
        applyPaintLayer();
        armPaintChanged = 0;
    }
    int highlight = armTab == ARM_TAB_PARTS && armPartKind < ARM_PART_KINDS ? armPartKind : -1;
    renderPreview(highlight);
}

// Hand weapons are the Console's unit 5, the shoulders its units 6 and 7.
int weaponHighlight()
{
    if (armWeaponSlot < 0 || armWeapons[armWeaponIndex(armWeaponSlot)] == -1)
        return -1;
    return armWeaponSlot < 4 ? 5 : armWeaponSlot + 2;
}

void drawWeaponPreview()
{
    setProjection(PROJECTION_PERSPECTIVE);
    renderPreview(weaponHighlight());
}

void drawArmPreview()
{
    if (!armModelReady[0])
        return;
    (armTab == ARM_TAB_WEAPONS ? drawWeaponPreview : drawPartsPreview)();
}
