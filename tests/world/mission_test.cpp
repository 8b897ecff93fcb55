// Triggers and mission commands over zones written for each case.
#include "tests/world/zone_life_fixture.h"

#include "tools/writers/mission_text_writer.h"
#include "tools/writers/shell_tables_writer.h"

#include <functional>

// Drives mission logic over small zones and reads the result from the stage's fields. Trigger
// cases load a mission, set the clock and call processTriggers once per frame, while command cases
// skip the conditions and run one way point's list through processCommandBy. Further tests cover
// the message ring, the mission texts chosen by language and the count checks made while loading.
// Many cases share one world, so each loads its own mission or zone, and the table tests that
// spawn machines remove them before the next case.
struct TriggerCase {
    const char* name;
    std::vector<MissionTrigger> mission;
    bool player;
    Vec3 playerPosition;
    float clock;
    std::vector<std::vector<int>> firedByFrame; // triggerFired after each frame
    std::vector<int> enabledAfter;
};

// A trigger that runs is disabled by it, so the later frames of a case, at the same clock, show it
// silent.
TEST_F(ZoneLifeTest, TriggersFireOnTheirConditionsAndRunOnce)
{
    // Triggers are handled in index order within a pass. In the first row trigger 0 fires trigger
    // 1, which still has its turn ahead and runs in the same frame; in the second row trigger 1
    // fires trigger 0, whose turn has passed, so it waits for the next frame. With both condition
    // bits set either one is enough. A proximity value of 10 reaches 1000 units: the machine at
    // 999 sets it off, the one at 1001 does not.
    const TriggerCase cases[] = {
        {"a disabled trigger fired by code 2 runs and is disabled",
         {{1, TRIGGER_ON_TIME, 0, 0, {makeCommand(2, {1})}}, {0, 0, 0, 0, {makeCommand(0, {2})}}, {0, 0, 0, 0, {}}},
         false, {}, 0, {{1, 1, 0}, {0, 0, 0}}, {0, 0, 1}},
        {"a trigger fired by a later one runs in the next frame",
         {{0, 0, 0, 0, {}}, {1, TRIGGER_ON_TIME, 0, 0, {makeCommand(2, {0})}}}, false, {}, 0, {{0, 1}, {1, 0}},
         {0, 0}},
        {"the clock has not reached the time", {{1, TRIGGER_ON_TIME, 5, 0, {}}}, false, {}, 4.9f, {{0}}, {1}},
        {"the clock reaches the time", {{1, TRIGGER_ON_TIME, 5, 0, {}}}, false, {}, 5, {{1}, {0}}, {0}},
        {"both bits: near before the time", {{1, TRIGGER_ON_TIME | TRIGGER_ON_PROXIMITY, 100, 10, {}}}, true,
         {0, 0, 999}, 0, {{1}}, {0}},
        {"both bits: far at the time", {{1, TRIGGER_ON_TIME | TRIGGER_ON_PROXIMITY, 100, 10, {}}}, true,
         {0, 0, 5000}, 100, {{1}}, {0}},
        {"both bits: far before the time", {{1, TRIGGER_ON_TIME | TRIGGER_ON_PROXIMITY, 100, 10, {}}}, true,
         {0, 0, 1001}, 99, {{0}}, {1}},
        {"proximity without a player", {{1, TRIGGER_ON_PROXIMITY, 0, 1000, {}}}, false, {}, 0, {{0}}, {1}},
        {"a disabled trigger's conditions are not checked", {{0, TRIGGER_ON_TIME, 0, 0, {}}}, false, {}, 0, {{0}},
         {0}},
        {"code 1 disables a later trigger before its turn",
         {{1, TRIGGER_ON_TIME, 0, 0, {makeCommand(1, {1}), makeCommand(0, {7})}}, {1, 0, 0, 0, {}}}, false, {}, 0,
         {{1, 0}}, {0, 0}},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        loadMission(c.mission);
        Stage& s = *world->stage;
        if (c.player)
            spawnPlayerAt(c.playerPosition);
        // The stage keeps whole seconds and the fraction apart: 4.9 becomes 4 and 0.9, which must
        // not count as 5.
        s.missionClock = (int)c.clock;
        s.missionClockFraction = c.clock - (float)(int)c.clock;
        // The clock is not advanced between frames, so a second firing could not be blamed on
        // passing time.
        for (size_t frame = 0; frame < c.firedByFrame.size(); frame++) {
            s.processTriggers();
            for (size_t t = 0; t < c.firedByFrame[frame].size(); t++)
                EXPECT_EQ(s.triggerFired[t], c.firedByFrame[frame][t]) << "frame " << frame << " trigger " << t;
        }
        for (size_t t = 0; t < c.enabledAfter.size(); t++)
            EXPECT_EQ(s.triggers[t].enabled, c.enabledAfter[t]) << "trigger " << t;
        s.removeAllActors();
        // Without this a case that has no player would still point at the slot of an earlier one.
        s.playerActor = -1;
    }
}

// A trigger with no way points is passed over even when its time has come: it neither fires nor
// gets disabled, and the trigger after it still runs.
TEST_F(ZoneLifeTest, ATriggerWithoutWayPointsIsSkipped)
{
    ZoneSource zone = makeSampleZone(0);
    // One command, one way point and one trigger that claims it; the counts must add up or loading
    // stops before the test begins.
    zone.commands = {makeCommand(2, {1})};
    zone.wayPoints = {{{0, 0, 0}, 1, nullptr}};
    zone.triggers = {{0, nullptr, 1, TRIGGER_ON_TIME | TRIGGER_ON_PROXIMITY, 0, 100, 1},
                     {1, nullptr, 1, TRIGGER_ON_TIME, 0, 0, 0}};
    writeZone(zone);
    world->loadZone("Test");
    Stage& s = *world->stage;
    s.processTriggers();
    EXPECT_EQ(s.triggerFired[0], 0);
    EXPECT_EQ(s.triggers[0].enabled, 1);
    EXPECT_EQ(s.triggerFired[1], 1);
}

// What a command did to the stage, slot 0 being the player's machine.
typedef std::function<void(const Stage&)> CommandCheck;

// One command list run at trigger 0, way point 0, and a check of what it left behind.
struct CommandCase {
    const char* name;
    std::vector<ActorCommand> commands;
    int actor; // the acting slot, -1 none
    CommandCheck check;
};

TEST_F(ZoneLifeTest, CommandsActOnTheirActorsTriggersAndObjects)
{
    // Parameter 0 is the object, the name starts at byte 8 of the record, parameter 9 holds the
    // period and parameter 10 the play mode.
    ActorCommand animate = makeCommand(28, {3});
    setCommandText(animate, 8, "Door");
    float period = 2;
    // The parameters are integers, so the float's bits are copied in unchanged; an assignment
    // would convert the value to an integer.
    memcpy(&animate.parameters[9], &period, sizeof(period));
    animate.parameters[10] = 2;
    ActorCommand unsafeAnimate = animate;
    // A name of dots must not become part of a path.
    setCommandText(unsafeAnimate, 8, "..");
    ActorCommand longAnimate = animate;
    setCommandText(longAnimate, 8, "ANameTooLongForTheAnimationPathOfAnObj");
    ActorCommand scene = makeCommand(27, {});
    setCommandText(scene, 4, "Intro");
    // The scene name starts at byte 4, in the first parameter, and the mode is in parameter 8.
    scene.parameters[8] = 2;
    ActorCommand unterminatedScene = makeCommand(27, {});
    // Every parameter byte is a letter, so the name has no terminating zero inside the record and
    // the scene must not start.
    memset(unterminatedScene.parameters, 'A', sizeof(unterminatedScene.parameters));
    // The item held in slot 4 of the first sample design, so asking for it must select slot 4.
    ActorCommand item = makeCommand(20, {sampleDesigns[0].items[4]});

    // Most codes come with a valid row and a row whose index is out of range or whose actor is
    // missing; the latter must leave the stage as it was. Code 13 takes a speed that is multiplied
    // by 27.777779, so 36 becomes about 1000 units per second.
    const CommandCase cases[] = {
        {"4 waits", {floatCommand(4, 2.5f)}, 0, [](const Stage& s) { EXPECT_EQ(s.actors[0].orderWait, 2.5f); }},
        {"5 waits for a trigger", {makeCommand(5, {1})}, 0,
         [](const Stage& s) { EXPECT_EQ(s.actors[0].orderWaitTrigger, 1); }},
        {"7 sets the path", {makeCommand(7, {1, 0})}, 0, [](const Stage& s) {
             EXPECT_EQ(s.actors[0].pathTrigger, 1);
             EXPECT_EQ(s.actors[0].pathWayPoint, 0);
         }},
        {"7 to a way point the trigger lacks", {makeCommand(7, {1, 1})}, 0,
         [](const Stage& s) { EXPECT_EQ(s.actors[0].pathTrigger, -1); }},
        {"13 sets the speed", {floatCommand(13, 36)}, 0,
         [](const Stage& s) { EXPECT_FLOAT_EQ(s.actors[0].stats.maxSpeed, 36 * 27.777779f); }},
        {"12 resets the orders",
         {floatCommand(13, 99), floatCommand(4, 3), makeCommand(14, {}), makeCommand(18, {1}), makeCommand(12, {})},
         0, [](const Stage& s) {
             const Actor& a = s.actors[0];
             // Code 12 stands last in the list and undoes the four before it. That it takes effect
             // also shows that the wait set by code 4 does not cut short the list already running.
             EXPECT_EQ(a.stats.maxSpeed, a.spawnSpeed);
             EXPECT_EQ(a.orderWait, 0);
             EXPECT_EQ(a.orderFaceActor, -1);
             EXPECT_EQ(a.invulnerable, 0);
         }},
        {"14 makes it invulnerable", {makeCommand(14, {})}, 0,
         [](const Stage& s) { EXPECT_EQ(s.actors[0].invulnerable, 1); }},
        {"18 faces an actor", {makeCommand(18, {1})}, 0, [](const Stage& s) { EXPECT_EQ(s.actors[0].orderFaceActor, 1); }},
        {"18 beyond the slots", {makeCommand(18, {100})}, 0,
         [](const Stage& s) { EXPECT_EQ(s.actors[0].orderFaceActor, -1); }},
        {"19 faces a way point", {makeCommand(19, {1, 0})}, 0, [](const Stage& s) {
             EXPECT_EQ(s.actors[0].orderFaceTrigger, 1);
             EXPECT_EQ(s.actors[0].orderFaceWayPoint, 0);
         }},
        {"20 asks for the item and fires", {item}, 0, [](const Stage& s) {
             EXPECT_EQ(s.actors[0].pendingSlot, 4);
             // Choosing the item is not enough: the command also presses fire.
             EXPECT_EQ(s.actors[0].input.fire, 1);
         }},
        {"21 follows an actor", {makeCommand(21, {1})}, 0,
         [](const Stage& s) { EXPECT_EQ(s.actors[0].orderFollowActor, 1); }},
        {"15 spawns", {makeCommand(15, {1})}, -1, [](const Stage& s) {
             EXPECT_EQ(s.actors[1].inUse, 1);
             // The new machine is run by the AI, not by the player.
             EXPECT_EQ(s.actors[1].aiMode, 1);
         }},
        {"15 without a spawn record", {makeCommand(15, {3})}, -1,
         [](const Stage& s) { EXPECT_EQ(s.actors[3].inUse, 0); }},
        {"16 zeroes the armour", {makeCommand(16, {0})}, -1, [](const Stage& s) { EXPECT_EQ(s.actors[0].armor, 0); }},
        {"17 removes", {makeCommand(17, {0})}, -1, [](const Stage& s) { EXPECT_EQ(s.actors[0].inUse, 0); }},
        {"23 gives another actor a path", {makeCommand(23, {0, 1, 0})}, -1,
         [](const Stage& s) { EXPECT_EQ(s.actors[0].pathTrigger, 1); }},
        {"24 tracks", {makeCommand(24, {0, 7, 1})}, -1, [](const Stage& s) {
             EXPECT_EQ(s.trackedActor, 0);
             EXPECT_EQ(s.trackedValue, 7);
             // The third parameter hides the tracked machine, and the second is kept as the
             // tracked value.
             EXPECT_EQ(s.actors[0].hidden, 1);
         }},
        {"25 ends the tracking", {makeCommand(24, {0, 7, 1}), makeCommand(25, {})}, -1, [](const Stage& s) {
             EXPECT_EQ(s.trackedActor, -1);
             // Ending the tracking also brings the hidden machine back.
             EXPECT_EQ(s.actors[0].hidden, 0);
         }},
        {"24 beyond the slots", {makeCommand(24, {500, 7, 1})}, -1,
         [](const Stage& s) { EXPECT_EQ(s.trackedActor, -1); }},
        {"0 enables", {makeCommand(0, {1})}, -1, [](const Stage& s) { EXPECT_EQ(s.triggers[1].enabled, 1); }},
        {"2 beyond the triggers", {makeCommand(2, {2})}, -1, [](const Stage& s) { EXPECT_EQ(s.triggers[1].fired, 0); }},
        {"8 without an actor", {makeCommand(8, {1})}, -1, [](const Stage& s) { EXPECT_EQ(s.triggers[1].fired, 0); }},
        {"27 starts the scene", {scene}, -1, [](const Stage& s) {
             // The stage builds the path itself; the command carries just the bare name.
             EXPECT_STREQ(s.sceneName, "Scene/Intro.scp");
             EXPECT_EQ(s.sceneMode, 2);
         }},
        {"27 with a name that runs out of the record", {unterminatedScene}, -1,
         [](const Stage& s) { EXPECT_EQ(s.sceneMode, 0); }},
        {"28 animates an object", {animate}, -1, [](const Stage& s) {
             EXPECT_EQ(s.objectPool[3].playMode, 2);
             // The speed is the inverse of the period: 2 gives 1 / 2 = 0.5.
             EXPECT_FLOAT_EQ(s.objectPool[3].animationSpeed, 0.5f);
             EXPECT_EQ(s.objectPool[3].moving, 1);
         }},
        {"28 with an unsafe name", {unsafeAnimate}, -1, [](const Stage& s) { EXPECT_EQ(s.objectPool[3].moving, 0); }},
        {"31 hides an object", {makeCommand(31, {0})}, -1, [](const Stage& s) { EXPECT_EQ(s.objectPool[0].active, 0); }},
        {"31 beyond the objects", {makeCommand(31, {1000})}, -1,
         [](const Stage& s) { EXPECT_EQ(s.objectPool[0].active, 1); }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty second trigger is a target for commands that name trigger 1. It has one way
        // point, so {1, 0} is valid and {1, 1} is not, and trigger 2 is already out of range.
        loadMission({{0, 0, 0, 0, c.commands}, {0, 0, 0, 0, {}}});
        spawnPlayerAt({0, 0, 0});
        world->stage->processCommandBy(c.actor, 0, 0);
        c.check(*world->stage);
        // Code 24 leaves a machine tracked, so tracking is dropped before the machines are removed
        // and the next case starts without it.
        world->stage->setTrackedActorBy(-1, -1, 0);
        world->stage->removeAllActors();
    }
    // A zone name long enough that the animation path would not fit.
    loadMission({{0, 0, 0, 0, {longAnimate}}});
    // Changed after loading, so the zone's files are found under the normal name and just the
    // animation path sees the long one.
    snprintf(world->stage->zoneName, sizeof(world->stage->zoneName), "AZoneNameLongEnoughToOverflow");
    world->stage->processCommandBy(-1, 0, 0);
    // A path that does not fit must leave the object still, not start it with a cut name.
    EXPECT_EQ(world->stage->objectPool[3].moving, 0);
}

// These codes act on the acting machine, and slot -1 means there is none. The player's machine in
// slot 0 must not be picked in its place.
TEST_F(ZoneLifeTest, ActorCommandsWithoutAnActorChangeNothing)
{
    ActorCommand item = makeCommand(20, {sampleDesigns[0].items[4]});
    const ActorCommand commands[] = {floatCommand(4, 3),   makeCommand(5, {1}),    makeCommand(7, {1, 0}),
                                     makeCommand(12, {}),  floatCommand(13, 99),   makeCommand(14, {}),
                                     makeCommand(18, {0}), makeCommand(19, {1, 0}), item,
                                     makeCommand(21, {0})};
    for (const ActorCommand& command : commands) {
        SCOPED_TRACE(command.code);
        // The second trigger makes the indices in the commands valid, so the missing actor is the
        // sole reason for doing nothing.
        loadMission({{0, 0, 0, 0, {command}}, {0, 0, 0, 0, {}}});
        spawnPlayerAt({0, 0, 0});
        Stage& s = *world->stage;
        // The whole record is copied as bytes, so a change in any field is caught and not just in
        // those the commands are known to set.
        std::vector<uint8_t> before((const uint8_t*)&s.actors[0], (const uint8_t*)(&s.actors[0] + 1));
        s.processCommandBy(-1, 0, 0);
        EXPECT_EQ(memcmp(before.data(), &s.actors[0], sizeof(Actor)), 0);
        s.removeAllActors();
    }
}

// When a message would make 32 unread, the read counter moves on and the oldest is lost: after 40
// messages it stands at 9, and 40 - 9 = 31.
TEST_F(ZoneLifeTest, TheRingKeepsThirtyOneUnreadMessages)
{
    struct Case {
        int added;
        int write, read;
        int oldestText; // the text at the read counter
    } cases[] = {{1, 1, 0, 0}, {31, 31, 0, 0}, {32, 32, 1, 1}, {40, 40, 9, 9}};
    Stage& s = *world->stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        s.clearMessages();
        for (int i = 0; i < c.added; i++)
            s.addMessageBy(i, i % 16);
        EXPECT_EQ(s.messageWriteCount, c.write);
        EXPECT_EQ(s.messageReadCount, c.read);
        // The counters are not wrapped themselves, so the remainder is taken when indexing. Text i
        // is the i-th message added, which makes the oldest text equal the read counter.
        EXPECT_EQ(s.messages[s.messageReadCount % MISSION_MESSAGE_RING].text, c.oldestText);
    }
}

// The command's parameters are speaker, text and colour. An undefined speaker or a text index
// outside the table is fatal, and the message names trigger and way point.
TEST_F(ZoneLifeTest, MessagesComeFromTheZoneTextsOfTheLanguage)
{
    struct Case {
        int language;
        ActorCommand command;
        std::string failure;
    } cases[] = {
        {2, makeCommand(26, {1, 0, 3}), ""},
        {1, makeCommand(26, {0, 1, 5}), ""},
        {2, makeCommand(26, {2, 0, 3}), "invalid speaker (2) in command MESSAGE (T0:W0) - processCommandBy()"},
        {2, makeCommand(26, {-1, 0, 3}), "invalid speaker (-1) in command MESSAGE (T0:W0) - processCommandBy()"},
        {2, makeCommand(26, {0, 1000, 3}), "invalid text (1000) in command MESSAGE (T0:W0) - processCommandBy()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        // The language must be set before the zone loads, because that is when its text file is
        // read.
        world->stage->language = c.language;
        ZoneSource zone = makeSampleZone(0);
        zone.commands = {c.command};
        zone.wayPoints = {{{0, 0, 0}, 1, nullptr}};
        zone.triggers = {{1, nullptr, 1, TRIGGER_ON_TIME, 0, 0, 0}};
        writeZone(zone);
        MissionTextsSource korean;
        // The Korean file is stored in KS X 1001, so the UTF-8 sample is converted before it is
        // written.
        ASSERT_TRUE(convertMissionTextsToKsx1001(sampleMissionTexts(1), korean));
        // Both files are present in each case, so loading the wrong language shows up as a wrong
        // line.
        dir.write("Map/Test-messages-eng.txt", encodeMissionTexts(sampleMissionTexts(2)));
        dir.write("Map/Test-messages-kor.txt", encodeMissionTexts(korean));
        world->loadZone("Test");
        Stage& s = *world->stage;
        EXPECT_EQ(fatalTextOf([&] { s.processTriggers(); }), c.failure);
        // A case that stopped fatally added no message to look at.
        if (!c.failure.empty())
            continue;
        ASSERT_EQ(s.messageWriteCount, 1);
        const MissionMessage& message = s.messages[0];
        EXPECT_EQ(message.text, c.command.parameters[1]);
        EXPECT_EQ(message.color, c.command.parameters[2]);
        std::string expected = sampleMissionTexts(c.language).texts[message.text].lines[0];
        // The stage keeps the bytes of the file, so the expected line needs the same conversion.
        if (c.language == 1) {
            ASSERT_TRUE(convertUtf8ToKsx1001(std::string(expected), expected));
        }
        EXPECT_EQ(s.missionTexts[message.text].lines[0], expected);
    }
}

// A missing text file does not stop the zone from loading; the failure comes later, when a message
// command needs a speaker.
TEST_F(ZoneLifeTest, WithoutTheTextFileNothingIsDefined)
{
    ZoneSource zone = makeSampleZone(0);
    writeZone(zone);
    world->loadZone("Test");
    Stage& s = *world->stage;
    spawnPlayerAt({0, 0, -8000});
    EXPECT_EQ(s.speakers[0].defined, 0);
    EXPECT_EQ(s.missionTexts[0].defined, 0);
    EXPECT_EQ(fatalTextOf([&] { s.processCommandBy(-1, 0, 6); }), "");
    // At this clock the pass reaches the sample's message at trigger 0, way point 0, and its
    // undefined speaker stops it.
    s.missionClock = 10;
    EXPECT_EQ(fatalTextOf([&] { s.processTriggers(); }),
              "invalid speaker (0) in command MESSAGE (T0:W0) - processCommandBy()");
}

// Way points claim runs of commands and triggers claim runs of way points, so the claimed counts
// must add up to the totals.
TEST_F(ZoneLifeTest, LoadingChecksTheRunsOfCommandsAndWayPoints)
{
    struct Case {
        const char* name;
        std::function<void(ZoneSource&)> change;
        std::string textFile; // none when empty
        std::string failure;
    } cases[] = {
        {"way points naming 5 commands of 6",
         [](ZoneSource& z) {
             z.commands.resize(6);
             z.wayPoints = {{{0, 0, 0}, 5, nullptr}};
             // This trigger claims the single way point, so the commands are all that fails to
             // match: 5 claimed, 6 present.
             z.triggers = {{1, nullptr, 1, 0, 0, 0, 0}};
         },
         "", "mismatch between total num of actor command(5 vs 6)-loadWayPointInfoFrom()"},
        {"triggers naming 2 way points of 5", [](ZoneSource& z) { z.triggers.resize(2); }, "",
         "mismatch between total num of way point(2 vs 5)-loadTriggerInfoFrom()"},
        {"a text file with a bad third line", [](ZoneSource&) {}, "# texts\ntext 1\ntext one\n",
         "damaged mission text file Map/Test-messages-eng.txt (line 3) - loadMissionTextsFrom()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneSource zone = makeSampleZone(0);
        c.change(zone);
        writeZone(zone);
        // Just the last case writes a text file, and it stays in the folder, so a case added after
        // it would find the damaged file too.
        if (!c.textFile.empty())
            dir.write("Map/Test-messages-eng.txt", c.textFile);
        EXPECT_EQ(loadFailure(), c.failure);
    }
}
