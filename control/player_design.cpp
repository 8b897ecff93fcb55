// The own player's design: the setters that keep `playerDesign` and the own
// actor type in step, the respawn of the preview actor and its drawing.
#include "control/console.h"

#include "foundation/model/light.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/virtual_keys.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/gl_window.h"
#include "shell/settings.h"

#include <GL/gl.h>

// Units queued with the depth test.
enum { RENDER_TEST_ON = 1 };

// Keeps the own player's design in `playerDesign` and, while `playerSlot` is not -1, passes each
// change on to the stage's actor type for that slot. Without a slot only the design is stored, so
// a setter has to run again once there is one for its value to reach the type. The preview half
// respawns the slot's actor, puts its pose and weapons back, and draws its eight units through
// `viewVolume`.
int wrapPartIndexBy(int index, int count)
{
    if (count <= 0)
        return 0;
    // The inner remainder can be negative in C++, so `count` is added before the second one: with
    // 5 entries, -1 gives (5 - 1) % 5 = 4, and 5 gives 0.
    return (count + index % count) % count;
}

int checkedItemIndexBy(int index, int count)
{
    return index >= 0 && index < count ? index : -1;
}

void Console::setPlayerDesignBy(const char* name, int character, int team, int head, int chest, int arm, int leg,
                                int booster, int item0, int item1, int item2, int item3, int item4, int item5)
{
    setPlayerNameBy(name);
    setPlayerCharacterBy(character);
    setPlayerTeamBy(team);
    setPlayerHeadBy(head);
    setPlayerChestBy(chest);
    setPlayerArmBy(arm);
    setPlayerLegBy(leg);
    setPlayerBoosterBy(booster);
    const int items[DESIGN_ITEM_COUNT] = {item0, item1, item2, item3, item4, item5};
    for (int slot = 0; slot < DESIGN_ITEM_COUNT; slot++)
        setPlayerItemBy(slot, items[slot]);
    // Called once, after the setters have written the type, so it works on the complete design and
    // not on a half-changed one.
    if (playerSlot != -1)
        stage.useActorType(playerSlot);
}

void Console::setPlayerNameBy(const char* name)
{
    // The type is then given this stored copy, not the argument, so both sides hold the same name
    // even when the field was too short for it.
    copyBoundedText(playerDesign.name, sizeof(playerDesign.name), name);
    if (playerSlot != -1)
        stage.setActorTypeNameBy(playerSlot, playerDesign.name);
}

void Console::setPlayerCharacterBy(int index)
{
    playerDesign.character = index;
    if (playerSlot != -1)
        stage.setActorTypeCharacterBy(playerSlot, index);
}

void Console::setPlayerTeamBy(int team)
{
    // Stored as given. A negative team means none chosen yet, which enterBattle tests for.
    playerDesign.team = team;
    if (playerSlot != -1)
        stage.setActorTypeTeamBy(playerSlot, team);
}

void Console::setPlayerHeadBy(int index)
{
    playerDesign.head = wrapPartIndexBy(index, stage.headInfoCount);
    if (playerSlot != -1)
        stage.setActorTypeHeadInfoBy(playerSlot, playerDesign.head);
}

void Console::setPlayerChestBy(int index)
{
    playerDesign.chest = wrapPartIndexBy(index, stage.chestInfoCount);
    if (playerSlot != -1)
        stage.setActorTypeChestInfoBy(playerSlot, playerDesign.chest);
}

void Console::setPlayerArmBy(int index)
{
    playerDesign.arm = wrapPartIndexBy(index, stage.armInfoCount);
    if (playerSlot != -1)
        stage.setActorTypeArmInfoBy(playerSlot, playerDesign.arm);
}

void Console::setPlayerLegBy(int index)
{
    playerDesign.leg = wrapPartIndexBy(index, stage.legInfoCount);
    if (playerSlot != -1)
        stage.setActorTypeLegInfoBy(playerSlot, playerDesign.leg);
}

void Console::setPlayerBoosterBy(int index)
{
    playerDesign.booster = wrapPartIndexBy(index, stage.boosterInfoCount);
    if (playerSlot != -1)
        stage.setActorTypeBoosterInfoBy(playerSlot, playerDesign.booster);
}

void Console::setPlayerItemBy(int slot, int item)
{
    // `slot` indexes a fixed array of six, so anything outside 0..5 is dropped before the write.
    if (slot < 0 || slot >= DESIGN_ITEM_COUNT)
        return;
    // An item outside the table becomes -1, and that -1 is forwarded too, so the type does not
    // keep the item it had before.
    playerDesign.items[slot] = checkedItemIndexBy(item, stage.itemInfoCount);
    if (playerSlot != -1)
        stage.setActorTypeItemInfoBy(playerSlot, slot, playerDesign.items[slot]);
}

// Position, angles and weapon slots are saved before the respawn and written back after it, so the
// machine stays as it stood. A negative `slot` shows the weapon that was current.
void Console::resetPlayerActorBy(int slot)
{
    if (playerSlot == -1)
        return;
    Actor& actor = stage.actors[playerSlot];
    Vec3 position = actor.next.position;
    float pitch = actor.next.pitch, heading = actor.next.heading;
    int currentSlot = actor.currentSlot, handSlot = actor.handSlot;
    actor.itemVariant = playerSlot != stage.viewActor ? 1 : 0;
    stage.respawnPlayerActor();
    actor.next.position = position;
    actor.next.pitch = pitch;
    actor.next.heading = heading;
    actor.currentSlot = currentSlot;
    actor.handSlot = handSlot;
    int shown = slot < 0 ? currentSlot : slot;
    // A shoulder weapon is shown with the hand weapon still held.
    if (slot > 3) {
        // The shown weapon has to be selected last. With `slot` 4 and hand slot 1, item 1 is
        // selected and bound first, then item 4, which remains the selected one.
        stage.selectItemBy(playerSlot, handSlot);
        stage.bindItemUnitBy(playerSlot, handSlot, actor.itemVariant);
    }
    stage.selectItemBy(playerSlot, shown);
    stage.bindItemUnitBy(playerSlot, shown, actor.itemVariant);
}

// The cursor's offset from the viewport centre turns the previewed machine.
static void turnByCursor(Console& console, Actor& actor, int width, int height)
{
    CursorPosition cursor = getCursorPosition();
    console.frameMouseX = cursor.x;
    console.frameMouseY = cursor.y;
    // Both sizes are divisors below, so an empty viewport leaves the angles alone; the cursor
    // position has been recorded by then.
    if (width <= 0 || height <= 0)
        return;
    float dx = (float)(cursor.x - width / 2);
    float dy = (float)(cursor.y - height / 2);
    if (keyBindings.convertMouse)
        dy = -dy;
    // The angles are set from the cursor's place, not added to. In a viewport 800 wide, x = 600
    // gives 200 / 400 * 1800 = 900, and the centre gives 0.
    actor.next.pitch = dy / (height / 2.0f) * 890;
    actor.next.heading = dx / (width / 2.0f) * 1800;
}

void Console::beginWorldQueue()
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(stage.projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(stage.modelView.m);
    // The view volume gets the same two matrices as GL, so queueing and drawing agree on the
    // camera.
    viewVolume.setMatrixBy(&stage.projection, &stage.modelView);
    viewVolume.beginFrame();
}

void Console::renderPlayerDesignBy(const Vec3& eye, const Vec3& direction, const Vec3& up, int highlight, int width,
                                   int height)
{
    if (playerSlot == -1)
        return;
    Actor& actor = stage.actors[playerSlot];
    Light light;
    Vec3 along = direction;
    // A copy is normalized for the light; the camera below still gets `direction` as passed.
    along.normalize();
    light.addDirectionalFactorBy(PackedColor::white, along);
    frameSeconds = frameTimer.getFrameTime();
    stage.setCameraBy(eye, direction, up, getFieldOfView(), width, height, getNearPlane(), getFarPlane(),
                      frameSeconds);
    // The caller's GL matrices place the machine on its screen: its camera
    // and the turn of its turntable.
    viewVolume.setMatrixBy(nullptr, nullptr);
    viewVolume.beginFrame();
    // Done before processActorBy, so the new angles already count in this frame's processing.
    if (isVirtualKeyDown(VK_RBUTTON))
        turnByCursor(*this, actor, width, height);
    stage.processActorBy(playerSlot, frameSeconds);
    // This order gives `highlight` its meaning: 0 is the head, 4 the booster, 5 the hand unit.
    Unit* units[8] = {&actor.headUnit, &actor.chestUnit, &actor.armUnit,   &actor.legUnit,
                      &actor.boosterUnit, &actor.handUnit, &actor.slot4Unit, &actor.slot5Unit};
    static const PackedColor highlighted = {255, 255, 255, 255};
    static const PackedColor dimmed = {240, 192, 192, 96};
    for (int i = 0; i < 8; i++) {
        // With -1 the units are lit by the light above. Otherwise none gets a light, and flat
        // colours set the chosen unit off from the rest.
        if (highlight == -1)
            units[i]->renderBy(&viewVolume, &light, nullptr, RENDER_TEST_ON);
        else
            units[i]->renderBy(&viewVolume, nullptr, i == highlight ? &highlighted : &dimmed, RENDER_TEST_ON);
    }
    viewVolume.renderBy(RENDER_NORMAL, 0);
}
