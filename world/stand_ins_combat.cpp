// Weapons, damage, bullets and effects until they are built: only what
// loading and resetting a zone need of them.
#include "world/stage.h"

#include "foundation/render/view_volume.h"

void Stage::resetBullets()
{
    // The count, the first free slot and the serial start again together with the slots, so
    // numbering in a new zone begins at 0.
    bulletCount = bulletFirstFree = bulletSerial = 0;
    for (Bullet& bullet : bullets)
        bullet.active = 0;
}

void Stage::updateBullets(float) {}

void Stage::renderBullets(ViewVolume*) {}

void Stage::resetEffects()
{
    // Same scheme as for the bullets.
    effectCount = effectFirstFree = effectSerial = 0;
    for (Effect& effect : effects)
        effect.active = 0;
}

void Stage::updateEffects(float) {}

void Stage::renderEffects(ViewVolume*) {}

void Stage::addEffectLights() {}

// The caller gets -1, as from addObjectBy when no slot could be given.
int Stage::addBulletBy(int, int, int, const ShotOrder&, int) { return -1; }

void Stage::removeBulletBy(int) {}

int Stage::addEffectBy(const EffectDesc&) { return -1; }

void Stage::removeEffectBy(int) {}

void Stage::updateActorItemsBy(int, float) {}

void Stage::checkActorThreatBy(int, float) {}

void Stage::applyActorCheatBy(int) {}

void Stage::switchActorItemBy(int, float) {}

void Stage::lockOnActorsBy(int, float) {}

void Stage::fireActorItemBy(int, float) {}

void Stage::destroyActorBy(int) {}

void Stage::damageActorBy(int, int, int, int, int) {}
