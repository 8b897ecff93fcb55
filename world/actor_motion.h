#pragma once

#include "world/actor.h"

// The parts of an actor's frame that read nothing but its own record.

enum { PITCH_LIMIT = 890, SOUND_BOOST_LOW = 16 };

// `value` moved towards `target` by at most `step`.
float approachBy(float value, float target, float step);

// Velocity follows the drive, displacement and knockback; returns the
// frame's step of the drive ramps. An exhausted booster drops the control.
float updateVelocityBy(Actor& actor, float dt, bool drivenHere);
// The drive ramps and the lean of `next` from the controls.
void rampDriveBy(Actor& actor, float rampStep);
float leanOf(const Actor& actor);
// `next` moves a fraction of the way to the last received state.
void followRemoteTargetBy(Actor& actor, float dt);
void updateBoostEnergyBy(Actor& actor, float dt);
void advanceActorClocksBy(Actor& actor, float dt);
int fullFlagsOf(const Actor& actor);
// Firing and thrust brighten the machine.
void updateGlowBy(Actor& actor);
// The tint the actor is drawn with, written into `tint`; none when false.
bool computeActorTintBy(Actor& actor);
