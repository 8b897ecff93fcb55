// The two kinds of shot that draw themselves: the missile's smoke trail and
// the beam. The others are seen through their trail effects.
#include "world/stage.h"

#include "foundation/render/view_volume.h"

enum { SHEET_SMOKE = 1, SHEET_BEAM = 4 };

static Vec3 centreOf(const Vec3 ring[BULLET_RING_POINTS])
{
    return (ring[0] + ring[1] + ring[2] + ring[3]) * 0.25f;
}

void Stage::renderBullets(ViewVolume* viewVolume)
{
    for (int slot = 0; slot < bulletCount; slot++)
        if (bullets[slot].active)
            renderBulletBy(slot, viewVolume);
}

// Rings joined back from the newest; a ring older than a second, or the
// oldest kept, closes the trail with a cap.
static void drawSmokeTrailBy(const Bullet& bullet, TextureId texture, ViewVolume* view)
{
    const float ua = 0.2578125f, va = 0.2578125f, ub = 0.4921875f, vb = 0.3671875f;
    for (int i = bullet.trailCount; i >= 1; i--) {
        const Vec3* c = bullet.trailRings[i % BULLET_RING_COUNT];
        const Vec3* d = bullet.trailRings[(i + BULLET_RING_COUNT - 1) % BULLET_RING_COUNT];
        bool last = bullet.age - bullet.trailTimes[i % BULLET_RING_COUNT] > 1 || i <= bullet.trailCount - 18;
        for (int k = 0; k < BULLET_RING_POINTS; k++) {
            int n = (k + 1) % BULLET_RING_POINTS;
            if (last) {
                Vec3 centre = centreOf(d);
                const Vec3 quad[4] = {c[k], c[n], centre, centre};
                view->addQuadBy(texture, ua, va, ub, vb, PackedColor::white, quad, RENDER_BLENDED, 1);
            } else {
                const Vec3 quad[4] = {d[k], d[n], c[n], c[k]};
                view->addQuadBy(texture, ua, va, ub, vb, PackedColor::white, quad, RENDER_BLENDED, 1);
            }
        }
        if (last)
            return;
    }
}

// Four fins from the centre line out to the offsets, the middle of a band
// of the beam sheet on the line.
static void drawBeamBy(const Bullet& bullet, TextureId texture, ViewVolume* view)
{
    float length = bullet.trailTimes[0];
    if (!(length > 0))
        return;
    float band = (float)(bullet.serial % 4 + 4) * 0.125f;
    for (int b = 0; b < BULLET_RING_POINTS; b++) {
        bool odd = b % 2 == 1;
        float va = odd ? band + 0.01f : band + 0.125f - 0.01f;
        float vb = odd ? band + 0.0625f : band + 0.125f - 0.0625f;
        const Vec3 quad[4] = {bullet.previous, bullet.position, bullet.trailRings[1][b], bullet.trailRings[0][b]};
        view->addQuadBy(texture, 0, va, length * 0.00125f, vb, PackedColor::white, quad, RENDER_BLENDED, 1);
    }
}

void Stage::renderBulletBy(int slot, ViewVolume* viewVolume)
{
    const Bullet& bullet = bullets[slot];
    if (beyondRenderingDistance(bullet.previous))
        return;
    int kind = itemInfos[bullet.item].projectileKind;
    if (kind == PROJECTILE_MISSILE)
        drawSmokeTrailBy(bullet, effectTextures[SHEET_SMOKE], viewVolume);
    else if (kind == PROJECTILE_BEAM)
        drawBeamBy(bullet, effectTextures[SHEET_BEAM], viewVolume);
}
