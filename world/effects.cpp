// The effect pool: requests, set-up by type, ageing, debris flight and the
// effects' share of the frame's point lights.
#include "world/stage.h"

#include "foundation/audio/sound_table.h"
#include "foundation/math/math_table.h"
#include "foundation/math/matrix_stack.h"
#include "foundation/math/truncation.h"
#include "world/slot_pool.h"

#include <cstring>

// Short-lived effects live in a fixed array and are known by slot number. Adding one takes a slot,
// writes defaults common to every type and then lets the type's own set-up override them, so that
// order matters. Each update removes an effect whose age has passed its lifetime, fades the light
// of the others and flies debris, which can add further effects while the loop is still running.
// The light pass just reads the range left by the last update, so an effect gives no light before
// its first one.
enum { SOUND_EXPLOSION = 42, SOUND_LARGE_EXPLOSION = 40 };

static const float DEBRIS_FALL_SPEED = 2000;
static const float DEBRIS_SMOKE_PERIOD = 0.1f;

static bool isEffectSlot(int slot)
{
    return slot >= 0 && slot < EFFECT_COUNT;
}

static Vec3 originOf(const Matrix4& m)
{
    return {m[12], m[13], m[14]};
}

// Returns the slot, or a negative number when the type is negative or no slot is free. In that
// case the effect is simply dropped, so a caller must not count on it being there.
int Stage::addEffectBy(const EffectDesc& desc)
{
    if (desc.type < 0)
        return -1;
    int slot = takeLowestSlotBy(effects, EFFECT_COUNT, effectCount, effectFirstFree);
    if (slot >= 0)
        initEffectBy(slot, desc);
    return slot;
}

// A slot out of range is ignored, so the -1 of a failed addEffectBy can be passed in as it is.
void Stage::removeEffectBy(int slot)
{
    if (isEffectSlot(slot))
        releaseSlotBy(effects, slot, effectCount, effectFirstFree);
}

void Stage::resetEffects()
{
    effectCount = effectFirstFree = effectSerial = 0;
    for (Effect& effect : effects)
        effect.active = 0;
}

// A shape modelled 100 units long along -z, stretched to span from..to and
// widened by `width`; blank when the span has no length or no frame.
static bool spanMatrixBy(Matrix4& out, const Vec3& from, const Vec3& to, float width)
{
    float length = (to - from).length();
    if (!(length > 0))
        return false;
    MatrixStack stack;
    // The whole stack is inverted below, so each factor here acts as its reciprocal. A span of 250
    // units scales z by 0.4 and comes out 2.5 times as long; a width of 0.5 comes out twice as
    // wide.
    stack.scale(width, width, 1 / (length * 0.01f));
    stack.lookAt(from.x, from.y, from.z, to.x, to.y, to.z, 0, 1, 0);
    return invertMatrixBy(out, stack.top()) == 1;
}

// The frame at `at` facing away from `from`, as the missiles fly.
static bool headingMatrixBy(Matrix4& out, const Vec3& from, const Vec3& at)
{
    // Mirrors `from` through `at` to get a point to look at: from z 0 to z -10 gives z -20.
    Vec3 ahead = at * 2 - from;
    MatrixStack stack;
    stack.lookAt(at.x, at.y, at.z, ahead.x, ahead.y, ahead.z, 0, 1, 0);
    return invertMatrixBy(out, stack.top()) == 1;
}

// Smoke puffs along a missile's path, from its head towards its tail.
void Stage::addTrailSmokeBy(const Effect& effect)
{
    Vec3 along = effect.position - effect.second;
    float length = along.length();
    // Written as a negated test so that a NaN length also leaves here, before the division.
    if (!(length > 0))
        return;
    along = along * (1 / length);
    // The product in the wider precision before the cut: exactly 1,000
    // units make four puffs.
    int count = truncateToInt((double)length * (double)0.005f);
    EffectDesc puff = {EFFECT_SMOKE, 0, effect.second, {0, 0, 0}, nullptr, nullptr, nullptr, effect.scale};
    // Below about 400 units the count is 0 or 1, and a single puff at the head stands for the
    // whole trail. Returning here also keeps a count of 0 away from the division.
    if (count <= 1) {
        addEffectBy(puff);
        return;
    }
    for (int i = 0; i < count; i++) {
        // Even steps from the head: 1,000 units with four puffs gives 0, 250, 500 and 750, so the
        // tail end itself gets none.
        puff.position = effect.second + along * (length / (float)count * (float)i);
        addEffectBy(puff);
    }
}

// Texture coordinates of a mark's corners from their places on the surface.
static void markCoordinatesBy(Effect& effect, const float* points)
{
    for (int i = 0; i < 6; i++) {
        float p = points[i];
        switch (effect.type) {
        case EFFECT_MARK + 0:
        case EFFECT_MARK + 1:
        case EFFECT_MARK + 9:
            // A fixed size: surface places -100 to 100 map to 0 to 1, whatever the scale.
            effect.cornerUV[i] = p * 0.005f + 0.5f;
            break;
        case EFFECT_MARK + 5:
            effect.cornerUV[i] = (p / (effect.scale + 400) + 1) * 0.5f;
            break;
        default:
            // The mark grows with its scale: at scale 0 places -200 to 200 map to 0 to 1, at scale
            // 200 it takes -400 to 400.
            effect.cornerUV[i] = (p / (effect.scale + 200) + 1) * 0.5f;
            break;
        }
    }
    effect.cornerUV[1] = 0.5f;
}

// Corners and surface points are copied or used up here, so the caller's arrays need only last for
// the call. Without either of them the mark is blank but still holds its slot until its lifetime
// ends.
static void setUpMarkBy(Effect& effect, const EffectDesc& desc)
{
    effect.lifetime = 2.0f;
    if (!desc.corners || !desc.surfacePoints) {
        effect.blank = 1;
        return;
    }
    for (int i = 0; i < 3; i++) {
        effect.corners[i] = desc.corners[i];
        effect.cornerColors[i] = PackedColor::white;
    }
    markCoordinatesBy(effect, desc.surfacePoints);
}

void Stage::setUpEffectBy(int slot, const EffectDesc& desc)
{
    Effect& effect = effects[slot];
    switch (effect.type) {
    case 0: case 1: case 8:
        effect.lifetime = 0.5f;
        break;
    case 2:
        playSoundAtBy(SOUND_EXPLOSION, effect.position, eye, direction, 50000);
        break;
    case 3:
        playSoundAtBy(SOUND_LARGE_EXPLOSION, effect.position, eye, direction, 100000);
        break;
    case 4: {
        // A lifetime of 0 still lasts for one update, because the first update sees age 0 and
        // removal needs an age above the lifetime.
        effect.lifetime = 0;
        static_assert(sizeof(PackedColor) == sizeof(float), "a glow's colour travels in a float's bits");
        // The colour's bits are copied, not converted as a number. This replaces the white set by
        // initEffectBy.
        memcpy(&effect.color, &effect.second.y, sizeof(PackedColor));
        break;
    }
    case 5: case 6: case 7: case 22:
        effect.lifetime = 0;
        break;
    case 9:
        effect.lifetime = 2.0f;
        effect.smokeTimer = DEBRIS_SMOKE_PERIOD;
        break;
    case 10: case 11: case 18: {
        effect.lifetime = 0.01f;
        MatrixStack stack;
        stack.loadMatrix(effect.matrix);
        // A random roll about z, so that repeated effects of these types do not look alike.
        stack.rotate((float)drawRandomModulo(360), 0, 0, 1);
        effect.matrix = stack.top();
        // For the types placed by a matrix, its origin replaces the requested position, and the
        // light then stands there too.
        effect.position = originOf(effect.matrix);
        break;
    }
    case 12: case 13: case 17:
        effect.lifetime = 0.01f;
        effect.position = originOf(effect.matrix);
        break;
    case 14: case 15: case 16:
        effect.lifetime = 0.5f;
        effect.position = originOf(effect.matrix);
        break;
    case 20: case 21:
        effect.lifetime = 0.01f;
        effect.blank = !spanMatrixBy(effect.matrix, effect.position, effect.second, 1);
        break;
    case 24:
        effect.lifetime = 0.5f;
        // The width is passed as a reciprocal because spanMatrixBy inverts it: scale 100 gives 0.5
        // and a shape twice as wide.
        effect.blank = !spanMatrixBy(effect.matrix, effect.position, effect.second, 1 / (effect.scale * 0.01f + 1));
        break;
    case 25: case 26:
        effect.lifetime = 0;
        effect.blank = !headingMatrixBy(effect.matrix, effect.position, effect.second);
        // Runs even if the heading gave no matrix. It re-enters addEffectBy for each puff while
        // this effect is still being set up.
        addTrailSmokeBy(effect);
        break;
    default:
        if (effect.type >= EFFECT_MARK && effect.type < EFFECT_DRAWN_TYPES)
            setUpMarkBy(effect, desc);
        break;
    }
}

void Stage::initEffectBy(int slot, const EffectDesc& desc)
{
    Effect& effect = effects[slot];
    // Taken before the set-up, so an effect has a lower serial than the puffs it adds.
    effect.serial = effectSerial++;
    effect.active = 1;
    effect.type = desc.type;
    effect.variant = desc.variant;
    effect.position = desc.position;
    effect.second = desc.second;
    // The address is kept beside the copy made below, so it must not be used after the caller's
    // matrix is gone.
    effect.sourceMatrix = desc.matrix;
    // Without a matrix the effect's frame stands at its position.
    if (desc.matrix) {
        effect.matrix = *desc.matrix;
    } else {
        setIdentityMatrix(effect.matrix);
        effect.matrix[12] = desc.position.x;
        effect.matrix[13] = desc.position.y;
        effect.matrix[14] = desc.position.z;
    }
    effect.age = 0;
    effect.lifetime = 1.0f;
    effect.clock = 0;
    effect.color = PackedColor::white;
    effect.lightRange = 0;
    effect.scale = desc.scale;
    effect.blank = 0;
    // Must stay last: it overrides the defaults above and reads the position, second point, scale
    // and matrix.
    setUpEffectBy(slot, desc);
}

void Stage::updateEffects(float dt)
{
    if (frozen())
        return;
    // The count is read anew on each turn, so an effect added by debris in a higher slot may be
    // updated in this same pass.
    for (int slot = 0; slot < effectCount; slot++)
        if (effects[slot].active)
            updateEffectBy(slot, dt);
}

// The reach of an effect's light at its start, 0 for types without one.
static float lightReachOf(int type)
{
    switch (type) {
    case 2: case 36: return 3000;
    case 3: case 35: return 5000;
    case 25: case 26: return 2000;
    case 30: case 31: return 1000;
    case 32: case 33: case 34: case 37: case 38: return 1500;
    default: return 0;
    }
}

// Debris flies on its velocity and falls on top of it; landing or a
// chance burst ends it in an explosion.
void Stage::updateDebrisBy(int slot, float dt)
{
    Effect& effect = effects[slot];
    Vec3 end = effect.position + effect.second * dt;
    // A steady fall without acceleration: a dt of 0.05 drops it 100 units below its flight line.
    end.y -= dt * DEBRIS_FALL_SPEED;
    Vec3 hit;
    EffectDesc burst = {EFFECT_EXPLOSION, 0, {0, 0, 0}, {0, 0, 0}, nullptr, nullptr, nullptr, 0};
    if (checkLineBy(effect.position, end, &hit)) {
        effect.position = hit;
        burst.position = hit;
        addEffectBy(burst);
        // Ends the debris without freeing its slot in mid-update: the next update with a dt above
        // 0 finds the age past the lifetime and removes it.
        effect.lifetime = effect.age;
    } else {
        effect.position = end;
    }
    MatrixStack stack;
    stack.translate(effect.position.x, effect.position.y, effect.position.z);
    stack.rotate(effect.age * 3600, 0, 1, 0);
    stack.rotate(effect.age * 3600, 0, 0, 1);
    effect.matrix = stack.top();

    effect.smokeTimer -= dt;
    if (effect.smokeTimer <= 0) {
        burst.position = effect.position;
        // One time in ten the debris bursts and ends; otherwise `burst` is turned into a smoke
        // puff.
        if (drawRandomModulo(10) == 0)
            effect.lifetime = effect.age;
        else
            burst.type = EFFECT_SMOKE;
        // Set to a full period, not increased by one, so a long frame gives one puff and no
        // backlog.
        effect.smokeTimer = DEBRIS_SMOKE_PERIOD;
        addEffectBy(burst);
    }
}

void Stage::updateEffectBy(int slot, float dt)
{
    Effect& effect = effects[slot];
    // The age trails the clock by one step, so every effect has an update at age 0, however long
    // the frame.
    effect.age = effect.clock;
    if (effect.age > effect.lifetime) {
        removeEffectBy(slot);
        return;
    }
    // A lifetime of 0 would divide by zero; it counts as the start, with the light at full reach.
    float t = effect.lifetime > 0 ? effect.age / effect.lifetime : 0;
    // The reach fades with the square of the remaining life: 3000 at the start is 750 halfway
    // through.
    effect.lightRange = (1 - t) * (1 - t) * lightReachOf(effect.type);
    if (effect.type == EFFECT_DEBRIS)
        updateDebrisBy(slot, dt);
    effect.clock += dt;
}

void Stage::addEffectLights()
{
    for (int slot = 0; slot < effectCount; slot++) {
        const Effect& effect = effects[slot];
        if (effect.active && effect.lightRange > 0)
            dynamicLight.addPointFactorBy(PackedColor::white, effect.lightRange, effect.position);
    }
}
