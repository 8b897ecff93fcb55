/*
 * Encodes the sample missions twice over: as the mission file of the data directory, and as fuzz
 * seeds derived from the same source.
 */
#include "tools/vemo-data/registry.h"

#include "tools/writers/data_writer.h"
#include "tools/writers/mission_writer.h"

static bool buildMissions(const std::string&)
{
    std::vector<MissionSource> missions;
    return sampleMissions(missions) && writeDataFile("initdata\\vemo.mis", encodeMissionFile(missions));
}

static BuildStep missionsStep(12, "missions", buildMissions);

// A good file, one cut inside its bodies, and one with more entries than
// the list keeps.
static bool missionCorpus(const std::string& folder)
{
    std::vector<MissionSource> missions;
    if (!sampleMissions(missions))
        return false;
    std::vector<uint8_t> good = encodeMissionFile(missions).data;
    // Drops the last 40 bytes, so the encoded file must be at least that long.
    std::vector<uint8_t> cut(good.begin(), good.end() - 40);
    // Repeats the first mission 31 times, so the sample list must not be empty.
    std::vector<MissionSource> many(31, missions[0]);
    return writeSeedFile(folder, "sample", good) && writeSeedFile(folder, "cut", cut) &&
           writeSeedFile(folder, "many", encodeMissionFile(many).data);
}

static FuzzCorpus missionSeeds("mission_file", missionCorpus);
