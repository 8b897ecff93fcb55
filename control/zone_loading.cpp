/*
 * Each call runs one loading step and returns the number of the next. No step is remembered
 * between calls, so the caller must pass the returned number back in. The steps go from ground to
 * obstacles, collision volume, play information and, for a match, the mission.
 */
#include "control/zone_loading.h"

#include "control/console.h"

int loadZoneStepBy(Stage& stage, int playKind, int step, const char* file)
{
    bool match = playKind == PLAY_SINGLE || playKind == PLAY_NETWORK;
    bool zoneKind = match || playKind == PLAY_REPLAY;
    switch (step) {
    case 2:
        if (!zoneKind)
            return -1;
        stage.reportProgressBy(1, 0, ".load zone information");
        stage.loadGroundInfoFrom(file);
        return 3;
    case 3:
        if (!zoneKind)
            return -1;
        stage.reportProgressBy(1, 0, ".load obstacle information");
        stage.loadObjectInfoFrom(file, SHADING_CACHE_READ);
        return 4;
    case 4:
        if (!zoneKind)
            return -1;
        stage.reportProgressBy(1, 0, ".analyze collision information");
        stage.initCollisionVolumeBy(20000, 20000, 20000, 500, 16, 3);
        return 5;
    case 5:
        stage.reportProgressBy(1, 0, ".analyze battle field");
        stage.loadPlayInfoFrom(file);
        // A replay skips step 6: for it 5 leads straight to 7, while single and network play go 5,
        // 6, 7.
        return match ? 6 : 7;
    case 6:
        stage.reportProgressBy(1, 0, ".transmit mission objectives");
        stage.loadMissionInfoFrom(file);
        if (playKind == PLAY_SINGLE) {
            stage.reportProgressBy(0, 0, "load actor info");
            stage.loadActorInfoFrom(file);
        }
        return 7;
    default:
        return -1;
    }
}
