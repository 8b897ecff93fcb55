// Computer machines through whole actor updates on an open zone: the
// update moves them as their control block says, the mission's commands
// run at the way points they reach.
#include "tests/world/computer_fixture.h"

#include <cmath>
#include <cstring>

class ComputerMatchTest : public ComputerFixture {
protected:
    // Slot 1, since the fixture has put the player's machine in slot 0.
    enum { MACHINE = 1 };
    // A power of two, so frame times add up without rounding: 32 frames are exactly one second.
    static constexpr float DT = 1.0f / 32;

    // One trigger holding a path, with the commands of each way point.
    void setPath(const std::vector<Vec3>& points, const std::vector<std::vector<ActorCommand>>& commands)
    {
        // Runs on over all way points, so their commands lie one after another in the stage's
        // array. Each way point points at its own first command; one without commands has a count
        // of 0 and its pointer is not meant to be followed.
        int command = 0;
        for (size_t k = 0; k < points.size(); k++) {
            stage().wayPoints[k] = {points[k], (int)commands[k].size(), &stage().actorCommands[command]};
            for (const ActorCommand& c : commands[k])
                stage().actorCommands[command++] = c;
        }
        stage().actorCommandCount = command;
        stage().wayPointCount = (int)points.size();
        stage().triggers[0] = Trigger{(int)points.size(), stage().wayPoints, 0, 0, 0, 0, 0};
        stage().triggerCount = 1;
    }

    // A computer machine of no radar, at 60 km/h.
    Actor& spawnMachine(const Vec3& at, int mode, float speed = 60)
    {
        // Zeroes what is not set below, so a field added to the spawn data starts at 0 here.
        ActorSpawnInfo spawn = {};
        spawn.type = 1;
        spawn.position = at;
        spawn.aiMode = mode;
        spawn.armor = spawn.shield = 100;
        spawn.speed = speed;
        spawn.turnRate = 180;
        spawn.keepDistance = 2000;
        spawn.firePause = spawn.fireBurst = 1;
        stage().spawnActorBy(MACHINE, spawn);
        return stage().actors[MACHINE];
    }
};

// The parameter holds the bits of the float, so they are copied; assigning 30 would store the
// integer 30, which is a different pattern.
static ActorCommand speedCommand(float kmh)
{
    ActorCommand command = {13, {}};
    memcpy(&command.parameters[0], &kmh, sizeof(kmh));
    return command;
}

TEST_F(ComputerMatchTest, AMachineWalksItsPathInOrderAndTakesTheSpeedOfAWayPoint)
{
    const std::vector<Vec3> points = {{0, 2000, 6000}, {6000, 2000, 6000}, {6000, 2000, 0}, {0, 2000, 0}};
    setPath(points, {{}, {}, {speedCommand(30)}, {}});
    Actor& a = spawnMachine({0, 2000, -1000}, AI_COMPUTER_UNLIMITED);
    a.pathTrigger = 0;
    a.pathWayPoint = 0;
    // 1 km/h is 27.78 units a second, so these are about 1667 and 833 units a second.
    const float fast = 60 * 27.777779f, slow = 30 * 27.777779f;
    std::vector<int> reached;
    int frames = 0;
    // Gives up after 40 seconds, so a machine that gets lost fails the test and does not hang it.
    // The path of 25000 units takes roughly 19 seconds at these speeds.
    while (a.pathTrigger >= 0 && frames++ < 40 * 32) {
        int before = a.pathWayPoint;
        stage().processActorsBy(DT);
        if (a.pathWayPoint != before) {
            reached.push_back(before);
            float distance = (a.current.position - points[before]).length();
            // A way point counts as reached within 1000 units. One frame of travel, about 52
            // units, is added because the position is read after the whole update.
            EXPECT_LT(distance, 1000 + fast * DT) << "way point " << before;
        }
        // The slow speed belongs to way point 2, the third one reached, and must hold from that
        // very frame on.
        EXPECT_FLOAT_EQ(a.stats.maxSpeed, reached.size() >= 3 ? slow : fast) << "after way points " << reached.size();
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(a.pathWayPoint, -1);
}

TEST_F(ComputerMatchTest, AMachineThatCannotMoveGivesUpItsPathAndSkipsItsTrigger)
{
    setPath({{0, 2000, 20000}, {0, 2000, 30000}}, {{}, {}});
    Actor& a = spawnMachine({0, 2000, 0}, AI_COMPUTER, 0);
    a.pathTrigger = 0;
    a.pathWayPoint = 0;
    // 30 frames are 0.94 seconds, just short of the limit; the four below bring it to 1.06, just
    // past it.
    for (int frame = 0; frame < 30; frame++)
        stage().processActorsBy(DT);
    EXPECT_EQ(a.pathTrigger, 0) << "kept for a second";
    float radius = a.pathSearchRadius;
    for (int frame = 0; frame < 4; frame++)
        stage().processActorsBy(DT);
    EXPECT_EQ(a.pathTrigger, -1);
    EXPECT_EQ(a.lastPathTrigger, 0);
    EXPECT_GT(a.pathSearchRadius, radius) << "the only trigger is the one it got stuck on";
}

TEST_F(ComputerMatchTest, AWayPointThatGivesANewPathContinuesFromItsWayPoint)
{
    // Way point 0 sends the machine on to way point 2 of the same path.
    const std::vector<Vec3> points = {{0, 2000, 0}, {0, 2000, 50000}, {9000, 2000, 0}, {9000, 2000, 9000}};
    setPath(points, {{ActorCommand{7, {0, 2}}}, {}, {}, {}});
    // Starts 300 units from way point 0, so the first update already reaches it and runs its
    // command.
    Actor& a = spawnMachine({0, 2000, 300}, AI_COMPUTER_UNLIMITED);
    a.pathTrigger = 0;
    a.pathWayPoint = 0;
    stage().processActorsBy(DT);
    EXPECT_EQ(a.pathTrigger, 0);
    // The advance to the next way point counts from the one the command gave, 2 + 1 = 3. Counted
    // from way point 0 it would be 1.
    EXPECT_EQ(a.pathWayPoint, 3);
}
