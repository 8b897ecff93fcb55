#include "screens/menus/camera_goals.h"
#include "tests/arm/arm_fixture.h"
#include "tests/arm/arm_pixels.h"
#include "tests/support/stepped_clock.h"
#include "world/actor_type.h"

#include <algorithm>

namespace {

// The rows and columns the machine covers in a frame drawn on black.
struct Box {
    int left = VIRTUAL_WIDTH, top = VIRTUAL_HEIGHT, right = -1, bottom = -1;
};

Box litBox(const FramePixels& frame)
{
    Box box;
    for (int y = 0; y < VIRTUAL_HEIGHT; y++)
        for (int x = 0; x < VIRTUAL_WIDTH; x++)
            if (frame.at(x, y).brightest() > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// A band of the box from `from` to `to` of its height.
struct Band {
    double from, to;
};

struct Mean {
    double r = 0, g = 0, b = 0;
    double brightest() const { return std::max(r, std::max(g, b)); }
};

Mean meanOf(const FramePixels& frame, const Box& box, Band band)
{
    int height = box.bottom - box.top;
    int y1 = box.top + (int)(band.from * height), y2 = box.top + (int)(band.to * height);
    Mean mean;
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = box.left; x <= box.right; x++, n++) {
            Pixel p = frame.at(x, y);
            mean.r += p.r;
            mean.g += p.g;
            mean.b += p.b;
        }
    if (n) {
        mean.r /= n;
        mean.g /= n;
        mean.b /= n;
    }
    return mean;
}

// The screen open on its built model, the turntable still, the camera on
// the whole machine.
class ArmPreviewTest : public ArmScreenTest {
protected:
    void SetUp() override
    {
        ArmScreenTest::SetUp();
        useSteppedClock();
        useInterfacePictures();
        enterFrom(1);
        drawArmScreen();
        drawArmScreen();
        ASSERT_EQ(armModelReady[0], 1);
        armAutoRotate = 0;
        armPreviewAngle = 0;
        setPoint(interfaceCameraEye, 0, 550, 1300);
        setPoint(interfaceCameraTarget, 0, -200, 0);
    }
    FramePixels preview(int tab, int kind)
    {
        clearFrame();
        armTab = tab;
        armPartKind = kind;
        drawPartsPreview();
        return FramePixels();
    }
    void clickPaintSlider(int hit, int x)
    {
        const ScreenRect& r = paintPanelRects[hit];
        mouseX = armPanelRect.right - x;
        mouseY = (r.top + r.bottom) / 2;
        leftClicked = 1;
        handlePaintMouse();
        leftClicked = 0;
    }
};

// The head, the chest and the legs lie in the top, the upper middle and
// the bottom of the machine; a highlighted part is drawn at full strength
// and the others dimmed, nothing is dimmed for the summary or on the paint
// tab.
TEST_F(ArmPreviewTest, TheHighlightedPartStandsOutOfTheDimmedMachine)
{
    const Band bands[3] = {{0, 0.15}, {0.3, 0.5}, {0.7, 1}};
    struct Case {
        int tab, kind;
        bool lit[3];
    } cases[] = {
        {ARM_TAB_PARTS, ARM_SUMMARY_KIND, {true, true, true}},
        {ARM_TAB_PARTS, 0, {true, false, false}},
        {ARM_TAB_PARTS, 1, {false, true, false}},
        {ARM_TAB_PARTS, 3, {false, false, true}},
        {ARM_TAB_PAINT, 0, {true, true, true}},
    };
    const int count = sizeof(cases) / sizeof(cases[0]);
    Box box = litBox(preview(ARM_TAB_PARTS, ARM_SUMMARY_KIND));
    ASSERT_GT(box.bottom - box.top, 100);
    double brightness[count][3];
    for (int c = 0; c < count; c++) {
        FramePixels frame = preview(cases[c].tab, cases[c].kind);
        for (int b = 0; b < 3; b++)
            brightness[c][b] = meanOf(frame, box, bands[b]).brightest();
    }
    for (int b = 0; b < 3; b++) {
        double dimmed = 0;
        for (int c = 0; c < count; c++)
            if (!cases[c].lit[b])
                dimmed = std::max(dimmed, brightness[c][b]);
        ASSERT_GT(dimmed, 0);
        for (int c = 0; c < count; c++) {
            SCOPED_TRACE(testing::Message() << "case " << c << ", band " << b);
            if (cases[c].lit[b]) {
                EXPECT_GT(brightness[c][b], 1.2 * dimmed);
            }
        }
    }
}

// A click on the all layer's sliders recolours the machine on the next
// frame and overwrites the five part layers; a part layer recolours only
// its own part.
TEST_F(ArmPreviewTest, ThePaintSlidersRecolourTheMachine)
{
    armTab = ARM_TAB_PAINT;
    armPaintLayer = ARM_ALL_LAYER;
    memset(armColors[ARM_ALL_LAYER], 0, sizeof(PaintLayer));
    clickPaintSlider(12, 66); // value 1 at 0.5
    struct Case {
        int hueX; // pixels left of the panel's right edge
        int channel;
    } cases[] = {{106, 0}, {53, 1}, {159, 2}};
    Box box = litBox(preview(ARM_TAB_PAINT, ARM_SUMMARY_KIND));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hueX);
        clickPaintSlider(11, c.hueX);
        EXPECT_EQ(armPaintChanged, 1);
        Mean mean = meanOf(preview(ARM_TAB_PAINT, ARM_SUMMARY_KIND), box, {0, 1});
        double channels[3] = {mean.r, mean.g, mean.b};
        for (int other = 0; other < 3; other++)
            if (other != c.channel) {
                EXPECT_GT(channels[c.channel], 1.15 * channels[other]) << other;
            }
        for (int layer = 0; layer < ARM_PART_KINDS; layer++) {
            EXPECT_EQ(memcmp(armColors[layer], armColors[ARM_ALL_LAYER], sizeof(PaintLayer)), 0);
            EXPECT_EQ(memcmp(previewActorType()->partShapes[layer].colors, armColors[ARM_ALL_LAYER],
                             sizeof(PaintLayer)),
                      0);
        }
    }
    PaintLayer all;
    memcpy(all, armColors[ARM_ALL_LAYER], sizeof(all));
    armPaintLayer = 3;
    clickPaintSlider(11, 106);
    FramePixels frame = preview(ARM_TAB_PAINT, ARM_SUMMARY_KIND);
    EXPECT_FLOAT_EQ(previewActorType()->partShapes[3].colors[0], 0);
    EXPECT_EQ(memcmp(previewActorType()->partShapes[0].colors, all, sizeof(all)), 0);
    EXPECT_EQ(memcmp(armColors[ARM_ALL_LAYER], all, sizeof(all)), 0);
    Mean head = meanOf(frame, box, {0, 0.15}), legs = meanOf(frame, box, {0.7, 1});
    EXPECT_GT(legs.r, 1.15 * legs.b); // the legs turned red
    EXPECT_GT(head.b, 1.15 * head.r); // the head stayed blue
}

// The build starts a design game (not a client, play kind 2) and hands the
// Console the hand slots first, then the shoulders.
TEST_F(ArmScreenTest, TheBuildHandsTheConsoleTheWorkingDesign)
{
    console->initGameBy(1, 0);
    enterFrom(1);
    const int weapons[ARM_SLOTS] = {13, 21, 1, 3, 2, 8};
    memcpy(armWeapons, weapons, sizeof(weapons));
    drawArmScreen();
    drawArmScreen();
    ASSERT_EQ(armModelReady[0], 1);
    EXPECT_EQ(console->isClient, 0);
    EXPECT_EQ(console->playKind, 2);
    const PlayerDesign& design = console->playerDesign;
    EXPECT_STREQ(design.name, "Kim");
    EXPECT_EQ(design.character, currentProfile.face);
    EXPECT_EQ(design.team, 0);
    const Stage& stage = console->stage;
    const int parts[ARM_PART_KINDS] = {design.head, design.chest, design.arm, design.leg, design.booster};
    const int counts[ARM_PART_KINDS] = {stage.headInfoCount, stage.chestInfoCount, stage.armInfoCount,
                                        stage.legInfoCount, stage.boosterInfoCount};
    for (int k = 0; k < ARM_PART_KINDS; k++)
        EXPECT_EQ(parts[k], armParts[k] % counts[k]) << k;
    const int order[ARM_SLOTS] = {1, 3, 2, 8, 13, 21};
    for (int i = 0; i < ARM_SLOTS; i++) {
        EXPECT_EQ(design.items[i], order[i]) << i;
        EXPECT_EQ(stage.actorTypes[console->playerSlot].itemIndex[i], order[i]) << i;
    }
}

// The open screen's eye glides by a tenth of its way a frame unit to the
// pose of the selection; x and the target stay.
TEST_F(ArmScreenTest, TheOpenCameraGlidesToTheSelectedPart)
{
    struct Case {
        int tab, selection;
        float y, z;
    } cases[] = {
        {ARM_TAB_PARTS, 0, 500, 1300},  {ARM_TAB_PARTS, 1, 100, 1300},  {ARM_TAB_PARTS, 2, -200, 1500},
        {ARM_TAB_PARTS, 3, -400, 1300}, {ARM_TAB_PARTS, 4, -200, 1500}, {ARM_TAB_PARTS, 5, 550, 1300},
        {ARM_TAB_PAINT, 0, 500, 1300},  {ARM_TAB_PAINT, 3, -400, 1300}, {ARM_TAB_PAINT, 5, 550, 1300},
        {ARM_TAB_WEAPONS, 0, 550, 1300}, {ARM_TAB_WEAPONS, 3, 550, 1300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << ", selection " << c.selection);
        setPoint(interfaceCameraEye, 7, -200, 1500);
        setPoint(interfaceCameraTarget, 0, -200, 0);
        armTab = c.tab;
        armPartKind = armPaintLayer = c.selection;
        armWeaponSlot = c.selection;
        frameFactor = 2;
        tweenArmCamera();
        EXPECT_FLOAT_EQ(interfaceCameraEye[1], -200 + (c.y + 200) * 0.2f);
        EXPECT_FLOAT_EQ(interfaceCameraEye[2], 1500 + (c.z - 1500) * 0.2f);
        frameFactor = 1;
        for (int i = 0; i < 300; i++)
            tweenArmCamera();
        EXPECT_NEAR(interfaceCameraEye[1], c.y, 0.01f);
        EXPECT_NEAR(interfaceCameraEye[2], c.z, 0.01f);
        EXPECT_FLOAT_EQ(interfaceCameraEye[0], 7);
        EXPECT_FLOAT_EQ(interfaceCameraTarget[1], -200);
        EXPECT_FLOAT_EQ(interfaceCameraTarget[2], 0);
    }
}

// Open frames glide the camera; the frame in which the flight back arrives
// leaves it at home.
TEST_F(ArmScreenTest, TheCameraGlidesOnlyWhileTheScreenIsOpen)
{
    enterFrom(1);
    armPartKind = 0;
    drawArmScreen();
    EXPECT_GT(interfaceCameraEye[1], -200);
    leaveArmScreen(0);
    for (int i = 0; i < 2000 && armEntryMode != 0; i++)
        drawArmScreen();
    ASSERT_EQ(armEntryMode, 0);
    EXPECT_FLOAT_EQ(interfaceCameraEye[1], 0);
    EXPECT_FLOAT_EQ(interfaceCameraEye[2], -450);
}

// Off freezes the turn, on resumes it from the same angle; a full turn
// starts again at 0.
TEST_F(ArmPreviewTest, TheTurntableTurnsOnlyWhileOn)
{
    struct Case {
        int on;
        float before, factor, after;
    } cases[] = {{1, 100, 1, 108}, {0, 108, 1, 108}, {1, 108, 2.5f, 128}, {1, 3595, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        armAutoRotate = c.on;
        armPreviewAngle = c.before;
        frameFactor = c.factor;
        preview(ARM_TAB_PARTS, ARM_SUMMARY_KIND);
        EXPECT_FLOAT_EQ(armPreviewAngle, c.after);
    }
}

} // namespace
