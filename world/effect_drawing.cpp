// Effects queued for drawing: camera-facing sprites cut from the effect
// sheets, the fire and projectile shapes, debris and surface marks.
#include "world/stage.h"

#include "foundation/math/truncation.h"
#include "foundation/render/view_volume.h"

// The fire and projectile shapes, in the order of `effectShapes`.
enum {
    SHAPE_SHELL_FIRE,
    SHAPE_SHELL_BULLET,
    SHAPE_RAIL_FIRE,
    SHAPE_BLADE_FIRE,
    SHAPE_RAIL_BULLET,
    SHAPE_LIGHTNING_BULLET,
    SHAPE_MISSILE_BULLET,
    SHAPE_HOMING_BULLET
};

// The textures of `effectTextures` the effects draw from.
enum { SHEET_SPRITES = 0, SHEET_EXPLOSION = 2, SHEET_FLAMES = 5, SHEET_MARK = 8 };

// The fraction is dropped before the limits apply: 254.9 gives 254, 300 gives 255 and -3 gives 0.
static uint8_t clampByte(double value)
{
    int v = truncateToInt(value);
    return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Strictly farther than the rendering distance from the eye along any axis.
bool Stage::beyondRenderingDistance(const Vec3& p) const
{
    // Compares each axis separately, so the visible region is a box around the eye and its corners
    // reach farther than `renderingDistance`. A point exactly at the distance still counts as
    // within it.
    float r = renderingDistance;
    return p.x - eye.x > r || eye.x - p.x > r || p.y - eye.y > r || eye.y - p.y > r || p.z - eye.z > r ||
           eye.z - p.z > r;
}

// One effect's drawing: the sheets and the queue it draws into.
struct EffectPainter {
    ViewVolume* view;
    const TextureId* sheets;
    // A reference to the live slot, so alpha set while drawing stays in the effect's colour.
    Effect& effect;
    int slot;
    // Share of the lifetime already passed, 0 at birth and 1 at the end; it picks animation frames
    // and drives fading.
    float t;
    // Compares the variant with the viewed actor, which has meaning only for types whose variant
    // is an owner slot.
    bool own;

    void spriteBy(int sheet, float ua, float va, float ub, float vb, float depth, float half, const Vec3& at,
                  int kind = RENDER_BLENDED)
    {
        // The colour is taken at the time of the call, so alpha has to be set before the sprite it
        // is meant for.
        view->addSpriteBy(sheets[sheet], ua, va, ub, vb, depth, effect.color, {-half, -half}, {half, half}, at, kind,
                          1);
    }
    void sprite(int sheet, float ua, float va, float ub, float vb, float depth, float half)
    {
        spriteBy(sheet, ua, va, ub, vb, depth, half, effect.position);
    }
    void alpha(double value) { effect.color.a = clampByte(value); }
    // Falls quickly at first and slowly later: half way through the life it is 0.25, not 0.5.
    float fade() const { return (1 - t) * (1 - t); }

    void flash(float size)
    {
        // Replaces whatever alpha was set before, so anything drawn after a flash shares its
        // fading value. At t = 0.5 that is 0.25 * 128 = 32.
        alpha(fade() * 128);
        sprite(SHEET_SPRITES, 0.5f, 0.125f, 0.625f, 0.25f, 0, size);
    }
    // A flash of `size`, halved when the viewed actor made it.
    void ownFlash(float size) { flash(own ? size * 0.5f : size); }
    void core(float size, float depth) { sprite(SHEET_SPRITES, 0.875f, 0.125f, 1, 0.25f, depth, size); }
    // Eight frames along the bottom row of the sprite sheet, rising.
    void rising(float half, float depth, float rise)
    {
        int f = frameOf(8);
        Vec3 at = effect.position;
        at.y += rise;
        spriteBy(SHEET_SPRITES, f * 0.0625f, 0.9375f, f * 0.0625f + 0.0625f, 1, depth, half, at);
    }
    int frameOf(int frames) const
    {
        // With 8 frames, t = 0.5 gives frame 4. At t = 1 the product is 8, one past the last
        // frame, so the result is held at 7.
        int f = truncateToInt(t * frames);
        return f < frames - 1 ? f : frames - 1;
    }
    // Sixteen frames in rows 3 and 4 of the sprite sheet, mirrored by slot.
    void explosion(float half, float depth)
    {
        int f = frameOf(16);
        // Frame 10 is column 2 of the second row used, which gives ua = 0.25 and va = 0.5.
        float ua = (f % 8) * 0.125f, va = (f / 8 + 3) * 0.125f, ub = ua + 0.125f, vb = va + 0.125f;
        // Swapping texture edges flips the picture: case 1 vertically, case 3 horizontally, case 2
        // both ways. Effects in neighbouring slots therefore do not look identical.
        switch (slot % 4) {
        case 1: sprite(SHEET_SPRITES, ua, vb, ub, va, depth, half); break;
        case 2: sprite(SHEET_SPRITES, ub, vb, ua, va, depth, half); break;
        case 3: sprite(SHEET_SPRITES, ub, va, ua, vb, depth, half); break;
        default: sprite(SHEET_SPRITES, ua, va, ub, vb, depth, half); break;
        }
    }
    // Sixteen frames of the 4 x 4 explosion sheet.
    void largeExplosion(float half, float depth)
    {
        int f = frameOf(16);
        // Frame 6 falls in column 2, row 1, so u = 0.5 and v = 0.25.
        float u = (f % 4) * 0.25f, v = (f / 4) * 0.25f;
        sprite(SHEET_EXPLOSION, u, v, u + 0.25f, v + 0.25f, depth, half);
    }
    void shape(const Shape* shape, const PackedColor* tint, int test)
    {
        if (shape && !effect.blank)
            view->addShapeBy(shape, nullptr, &effect.matrix, nullptr, tint, test);
    }
    // Ten sprites that grow along the thruster's back.
    void flames()
    {
        int row = effect.type - EFFECT_FLAME;
        // Elements 8 to 10 hold the matrix's third axis; the negative factor points the step
        // against it, and second.x scales its length.
        Vec3 step = Vec3{effect.matrix[8], effect.matrix[9], effect.matrix[10]} * (-50 * effect.second.x);
        // The sprite's half size starts as the length of the step, so a larger flame value both
        // lengthens and widens the plume.
        float half = step.length();
        Vec3 at = effect.position + step;
        for (int i = 0; i < 10; i++) {
            // The slot shifts the starting cell, and the remainder wraps the ten sprites around
            // the row's eight cells.
            int c = (i + slot) % 8;
            alpha((1 - 0.1 * i) * 255);
            spriteBy(SHEET_FLAMES, c * 0.125f, row * 0.125f, c * 0.125f + 0.125f, row * 0.125f + 0.125f, 0, half, at);
            // The step grows before it is applied, so each gap is 1.1 times the one before. Sizes
            // grow at the same rate, and the sprites keep overlapping.
            step = step * 1.1f;
            half *= 1.1f;
            at = at + step * 0.3f;
        }
    }
    void mark()
    {
        if (effect.blank)
            return;
        // Corner alphas stay as they were made until age 1, then fall to zero at age 2; at age 1.5
        // they are 0.5 * 256 = 128.
        if (effect.age > 1.0f)
            for (PackedColor& color : effect.cornerColors)
                color.a = clampByte((2 - effect.age) * 256);
        view->addTriangleBy(sheets[SHEET_MARK], effect.cornerUV, effect.cornerColors, effect.corners,
                            effect.sourceMatrix, RENDER_DECAL, 1);
    }
};

void Stage::renderEffects(ViewVolume* viewVolume)
{
    for (int slot = 0; slot < effectCount; slot++)
        if (effects[slot].active)
            renderEffectBy(slot, viewVolume);
}

void Stage::renderDebrisBy(const Effect& effect, int slot, ViewVolume* viewVolume)
{
    // The variant is used as an actor type here and indexes `actorTypes`, so a value outside the
    // table draws nothing.
    if (effect.variant < 0 || effect.variant >= ACTOR_TYPE_COUNT)
        return;
    // The slot alone picks the part and then the shape, so a piece keeps its look from frame to
    // frame while it stays in its slot.
    ShapeManager& parts = actorTypes[effect.variant].partShapes[slot % ACTOR_PART_COUNT];
    int count = parts.nameTree.count;
    // Also keeps the remainder below from dividing by zero when a part has no shapes.
    if (count > 0)
        viewVolume->addShapeBy(&parts.shapes[slot % count], nullptr, &effect.matrix, nullptr, nullptr, 1);
}

void Stage::renderEffectBy(int slot, ViewVolume* viewVolume)
{
    Effect& effect = effects[slot];
    if (beyondRenderingDistance(effect.position))
        return;
    // A lifetime of zero leaves t at 0 and avoids the division.
    float t = effect.lifetime > 0 ? effect.age / effect.lifetime : 0;
    EffectPainter paint = {viewVolume, effectTextures, effect, slot, t, effect.variant == viewActor};
    // Used to hide the viewed actor's own projectiles for their first 0.05 of age, when they are
    // still close to the eye's owner.
    bool young = effect.age <= 0.05f;
    switch (effect.type) {
    case 0: {
        int c = effect.serial % 8;
        // Fades over the first unit of age, whatever the lifetime, while the sprite grows: at age
        // 0.5 alpha is 127 and the half size 150.
        int a = truncateToInt((1 - effect.age) * 255);
        paint.alpha(a < 255 ? a : 255);
        paint.sprite(SHEET_SPRITES, c * 0.125f, 0, c * 0.125f + 0.125f, 0.125f, 100, (effect.age + 1) * 100);
        break;
    }
    case 1: {
        int f = paint.frameOf(8);
        Vec3 at = effect.position;
        at.y += effect.age * 300;
        paint.spriteBy(SHEET_SPRITES, f * 0.125f, 0, f * 0.125f + 0.125f, 0.125f, 300, 300, at);
        break;
    }
    case 2:
        // The flash replaces the explosion at the very start, so the two are not drawn together.
        if (effect.age < 0.01f)
            paint.ownFlash(600);
        else
            paint.explosion(300, 300);
        break;
    case 3:
        if (effect.age < 0.01f)
            paint.ownFlash(1600);
        else
            paint.largeExplosion(800, 800);
        break;
    case 4:
        // The variant carries the glow's strength here, and it is written straight into alpha
        // instead of going through clampByte.
        effect.color.a = (uint8_t)effect.variant;
        paint.spriteBy(SHEET_SPRITES, 0.75f, 0.75f, 1, 1, 0, effect.second.x, effect.position, RENDER_OVERLAY);
        break;
    case 5: case 6: case 7:
        paint.flames();
        break;
    case 8: {
        int f = paint.frameOf(8);
        paint.sprite(SHEET_SPRITES, f * 0.125f, 0.625f, f * 0.125f + 0.125f, 0.75f, 300, 300);
        break;
    }
    case 9:
        renderDebrisBy(effect, slot, viewVolume);
        break;
    case 10:
        paint.shape(effectShapes[SHAPE_SHELL_FIRE], nullptr, 1);
        paint.ownFlash(600);
        break;
    case 11:
        paint.shape(effectShapes[SHAPE_RAIL_FIRE], nullptr, 1);
        paint.ownFlash(600);
        break;
    case 12:
        // The core needs its own alpha before it is drawn, because the flash that follows sets a
        // different one.
        paint.alpha(paint.fade() * 255);
        paint.core(50, 0);
        paint.ownFlash(200);
        break;
    case 13: case 14:
        paint.alpha(paint.fade() * 255);
        paint.core(100, 0);
        paint.ownFlash(600);
        break;
    case 15: case 16:
        // The flash comes first on purpose of alpha: the rising sprite sets none and so fades
        // along with it.
        paint.ownFlash(600);
        paint.rising(100, 0, effect.age * 100);
        break;
    case 18:
        paint.shape(effectShapes[SHAPE_BLADE_FIRE], nullptr, 1);
        paint.ownFlash(600);
        break;
    case 20:
        // The viewed actor's own shot is left out for its whole life, unlike types 22, 25 and 26,
        // which are hidden only while young.
        if (!paint.own)
            paint.shape(effectShapes[SHAPE_SHELL_BULLET], &effect.color, 0);
        break;
    case 21:
        if (!paint.own)
            paint.shape(effectShapes[SHAPE_RAIL_BULLET], &effect.color, 0);
        break;
    case 22:
        if (!(paint.own && young))
            paint.sprite(SHEET_SPRITES, 0.875f, 0.25f, 1, 0.375f, 0, effect.scale + 100);
        break;
    case 24:
        paint.alpha(paint.fade() * 256);
        paint.shape(effectShapes[SHAPE_LIGHTNING_BULLET], &effect.color, 0);
        break;
    case 25:
        if (!(paint.own && young)) {
            paint.shape(effectShapes[SHAPE_MISSILE_BULLET], nullptr, 1);
            paint.sprite(SHEET_SPRITES, 0.5f, 0.125f, 0.625f, 0.25f, 0, 100);
        }
        break;
    case 26:
        if (!(paint.own && young)) {
            paint.shape(effectShapes[SHAPE_HOMING_BULLET], nullptr, 1);
            paint.ownFlash(effect.scale + 100);
        }
        break;
    case 30:
        paint.alpha(255);
        // Climbs by t, so it rises 100 over the full lifetime however long that is, while types 15
        // and 16 climb by age.
        paint.rising(100, 100, t * 100);
        paint.ownFlash(effect.scale + 2);
        break;
    case 31: case 39:
        paint.alpha(255);
        paint.rising(effect.scale + 100, 100, t * 100);
        paint.ownFlash(effect.scale + 2);
        break;
    case 32: case 33: case 34: case 37: case 38:
        paint.alpha(paint.fade() * 256);
        // The core shrinks as it fades: with scale 0 and t = 0.5 its half size is 50 and its alpha
        // 64.
        paint.core(paint.fade() * (effect.scale + 200), 200);
        paint.ownFlash(effect.scale + 5);
        break;
    case 35:
        paint.alpha(255);
        paint.largeExplosion(effect.scale + 2000, 2000);
        paint.ownFlash(effect.scale + 4000);
        break;
    case 36:
        paint.alpha(255);
        paint.explosion(1000, 1000);
        paint.ownFlash(effect.scale + 2000);
        break;
    default:
        // Marks share one drawing whatever their projectile kind. Other types without a case, such
        // as 17 or 50, reach this point and draw nothing.
        if (effect.type >= EFFECT_MARK && effect.type < EFFECT_DRAWN_TYPES)
            paint.mark();
        break;
    }
}
