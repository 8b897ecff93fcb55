// The fog and the lights that change from frame to frame.
#include "world/stage.h"

#include <GL/gl.h>

void Stage::setFogBy(const float color[4], float start, float end, float density)
{
    for (int i = 0; i < 4; i++)
        fogColor[i] = color[i];
    fogStart = start;
    fogEnd = end;
    fogDensity = density;
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColor);
    glFogf(GL_FOG_DENSITY, fogDensity);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);
}

void Stage::updateLightFactors()
{
    dynamicLight.clear();
    addActorLights();
    addEffectLights();
}

// Every machine lights what is near it, the more while it glows.
void Stage::addActorLights()
{
    for (int slot = 0; slot < actorCount; slot++)
        if (actors[slot].inUse)
            dynamicLight.addPointFactorBy(PackedColor::white, (actors[slot].glow + 1) * 2500, actors[slot].current.position);
}

void Stage::clearLightFactors()
{
    dynamicLight.clear();
}
