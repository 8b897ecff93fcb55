/*
 * Makes sample game messages and assembles replay files in memory. A ReplayWriter starts with the
 * encoded header, appends one record per add or addRaw in call order, and save writes the
 * collected bytes in one go. The sample functions zero their structures before filling them, so
 * the members they do not set are zero.
 */
#include "tools/writers/replay_writer.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"

#include <cstring>

static GameMessage sampleActorState()
{
    GameMessage m = {};
    m.type = MESSAGE_ACTOR_STATE;
    ActorStateMessage& s = m.state;
    s.id = 1;
    s.alive = 1;
    s.slotField = 0;
    s.actorSlot = 1;
    s.position = {1000, 200, -3000};
    s.pitch = -28.125f;
    s.heading = 900;
    s.throttle = 0.5f;
    s.lift = 1;
    s.boostLevel = 0.2f;
    s.hitReport = HIT_REPORTED | 1;
    // Only the first weapon entry is filled; the others stay zero.
    s.weapons[0] = {WEAPON_BULLET_ACTIVE | WEAPON_NEW_SHOT, 0, {1500, 300, -4000}};
    return m;
}

static GameMessage sampleSync()
{
    GameMessage m = {};
    m.type = MESSAGE_SYNC;
    m.sync = {1, 0, 12, 0.5f, 0x2u, 3, 1, {0, 0}};
    return m;
}

static GameMessage sampleDesign()
{
    GameMessage m = {};
    m.type = MESSAGE_DESIGN;
    DesignMessage& d = m.design;
    strcpy(d.name, "Sample Pilot");
    d.team = 1;
    d.slot = 1;
    // Two items are set, and −1 stands in the other places.
    const int items[MESSAGE_ITEM_COUNT] = {0, 1, -1, -1, -1, -1};
    memcpy(d.items, items, sizeof(items));
    for (int i = 0; i < MESSAGE_PAINT_COUNT; i++) {
        d.hue[i] = (int8_t)(i * 20);
        d.factor1[i] = 128;
        d.factor2[i] = 64;
    }
    return m;
}

// Serves the nine message types that share the notice layout, and sets the same members for all of
// them, whether or not a type uses them. The text must fit the notice's array, since strcpy does
// not check the length.
static GameMessage sampleNotice(int type, int team, const char* text)
{
    GameMessage m = {};
    m.type = type;
    m.notice.slot = 1;
    m.notice.team = team;
    m.notice.cheatIndex = 2;
    strcpy(m.notice.text, text);
    return m;
}

// The three larger messages come first, then the nine notices. Only the chat message has team −1.
std::vector<GameMessage> sampleGameMessages()
{
    return {sampleActorState(),
            sampleSync(),
            sampleDesign(),
            sampleNotice(MESSAGE_SERVER_END, 0, ""),
            sampleNotice(MESSAGE_FRAG_LIMIT, 0, ""),
            sampleNotice(MESSAGE_TIME_LIMIT, 0, ""),
            sampleNotice(MESSAGE_CHEAT, 0, ""),
            sampleNotice(MESSAGE_CHAT, -1, "good game"),
            sampleNotice(MESSAGE_JOIN, 0, "Sample Pilot"),
            sampleNotice(MESSAGE_LEAVE, 0, ""),
            sampleNotice(MESSAGE_TEAM_JOIN, 1, "Sample Pilot"),
            sampleNotice(MESSAGE_TEAM_CHANGE, 0, "Sample Pilot")};
}

ReplayHeader sampleReplayHeader(int zone)
{
    ReplayHeader header = {};
    header.magic = REPLAY_MAGIC;
    header.zone = zone;
    strcpy(header.roomTitle, "Sample Room");
    header.playType = 0;
    header.fragLimit = 10;
    header.timeLimit = 5;
    return header;
}

ReplayWriter::ReplayWriter(const ReplayHeader& header) : image(REPLAY_HEADER_SIZE)
{
    // The image was created with REPLAY_HEADER_SIZE zero bytes, which the encoder overwrites in
    // place.
    encodeReplayHeader(header, image.data());
}

void ReplayWriter::add(float clock, int sender, const GameMessage& message)
{
    ReplayRecord record = {clock, sender, GAME_MESSAGE_SIZE, {}};
    encodeGameMessage(message, record.message);
    size_t at = image.size();
    // The pointer into the image must be taken after the resize, which can move the buffer.
    image.resize(at + REPLAY_RECORD_SIZE);
    encodeReplayRecord(record, image.data() + at);
}

void ReplayWriter::addRaw(float clock, int32_t sender, int32_t size, const uint8_t* message)
{
    // The size is written as given, even when it does not match a real message. With 100, the
    // record has 12 bytes of fields, 64 from the message and 36 zeros; with 0 or a negative size
    // it ends after the fields. `message` must hold the smaller of `size` and 64 bytes.
    ByteWriter out;
    out.f32(clock);
    out.i32(sender);
    out.i32(size);
    for (int32_t i = 0; i < size; i++)
        out.u8(i < GAME_MESSAGE_SIZE ? message[i] : 0);
    image.insert(image.end(), out.data.begin(), out.data.end());
}

bool ReplayWriter::save(const char* name) const
{
    return writeWholeFile(name, image.data(), image.size());
}
