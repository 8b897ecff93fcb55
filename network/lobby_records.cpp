/*
 * Converts the lobby records between structs and packed byte layouts. An encoder appends the
 * fields to a ByteWriter and finish copies the result out; the matching decoder reads the same
 * fields in the same order from a ByteReader limited to the record's size. The design and room
 * tail helpers are shared, so changing one alters several records at once. A changed field must be
 * changed in the encoder, the decoder and the size constant together. The last two functions
 * supply a new account's design and check a room's settings.
 */
#include "network/lobby_records.h"

#include "foundation/platform/byte_io.h"

#include <cstring>

// Copies as many bytes as were written, with no check against the destination. The caller's buffer
// must hold the whole record, for example 82 bytes for a room record.
static void finish(const ByteWriter& out, uint8_t* to)
{
    memcpy(to, out.data.data(), out.size());
}

// Writes 155 bytes: 5 parts, 6 items and 6 * 6 floats of 4 bytes, which is 5 + 6 + 144.
static void putDesign(ByteWriter& out, const LobbyDesign& design)
{
    out.bytes(design.parts, LOBBY_DESIGN_PARTS);
    out.bytes(design.items, LOBBY_DESIGN_ITEMS);
    for (const auto& block : design.paint)
        for (float value : block)
            out.f32(value);
}

// Must mirror putDesign exactly, since the fields carry no tags and one skipped byte would shift
// whatever follows. The values are taken as they come, without a range check.
static void getDesign(ByteReader& in, LobbyDesign* design)
{
    in.bytes(design->parts, LOBBY_DESIGN_PARTS);
    in.bytes(design->items, LOBBY_DESIGN_ITEMS);
    for (auto& block : design->paint)
        for (float& value : block)
            value = in.f32();
}

// The settings and the list status, after the name and address (and
// creator) of both room records.
static void putRoomTail(ByteWriter& out, const RoomSettings& settings, int32_t listStatus)
{
    out.u8(settings.map);
    out.u8(settings.maxPlayers);
    out.u8(settings.currentPlayers);
    out.u8(settings.playType);
    out.u8(settings.fragLimit);
    out.u8(settings.timeLimit);
    out.u8(settings.nextZone);
    out.i32(listStatus);
    // These four bytes fill the record up to its fixed size. The tail is 7 settings bytes, 4 for
    // the status and 4 zeros, 15 in all.
    out.zeros(4);
}

// Leaves the four filler bytes unread. That is harmless because the tail is the last part of both
// room records.
static void getRoomTail(ByteReader& in, RoomSettings* settings, int32_t* listStatus)
{
    settings->map = in.u8();
    settings->maxPlayers = in.u8();
    settings->currentPlayers = in.u8();
    settings->playType = in.u8();
    settings->fragLimit = in.u8();
    settings->timeLimit = in.u8();
    settings->nextZone = in.u8();
    *listStatus = in.i32();
}

// The sum is 1 flag byte + 50 name + 16 address + 15 tail = 82, ROOM_RECORD_SIZE. The struct may
// hold padding in memory, so copying it whole would not give this layout.
void encodeRoomRecord(const RoomRecord& record, uint8_t* out)
{
    ByteWriter w;
    w.u8(record.flag);
    w.text(record.name, LOBBY_ROOM_NAME_SIZE);
    w.text(record.address, LOBBY_ADDRESS_SIZE);
    putRoomTail(w, record.settings, record.listStatus);
    finish(w, out);
}

void decodeRoomRecord(const uint8_t* data, RoomRecord* record)
{
    ByteReader in(data, ROOM_RECORD_SIZE);
    record->flag = in.u8();
    // Two sizes are passed: the room in the destination array and the width of the field in the
    // record. They are equal here, but they limit different things.
    in.text(record->name, sizeof(record->name), LOBBY_ROOM_NAME_SIZE);
    in.text(record->address, sizeof(record->address), LOBBY_ADDRESS_SIZE);
    getRoomTail(in, &record->settings, &record->listStatus);
}

// Differs from the room record by the 30 creator bytes between address and tail: 82 + 30 = 112.
void encodeOnlineRoomRecord(const OnlineRoomRecord& record, uint8_t* out)
{
    ByteWriter w;
    w.u8(record.flag);
    w.text(record.name, LOBBY_ROOM_NAME_SIZE);
    w.text(record.address, LOBBY_ADDRESS_SIZE);
    w.text(record.creator, LOBBY_ACCOUNT_SIZE);
    putRoomTail(w, record.settings, record.listStatus);
    finish(w, out);
}

void decodeOnlineRoomRecord(const uint8_t* data, OnlineRoomRecord* record)
{
    ByteReader in(data, ONLINE_ROOM_RECORD_SIZE);
    record->flag = in.u8();
    in.text(record->name, sizeof(record->name), LOBBY_ROOM_NAME_SIZE);
    in.text(record->address, sizeof(record->address), LOBBY_ADDRESS_SIZE);
    in.text(record->creator, sizeof(record->creator), LOBBY_ACCOUNT_SIZE);
    getRoomTail(in, &record->settings, &record->listStatus);
}

// The password is written as plain text in its 12-byte field. The total is 30 + 12 + 50 + 16 + 155
// = 263.
void encodeLoginRecord(const LoginRecord& record, uint8_t* out)
{
    ByteWriter w;
    w.text(record.account, LOBBY_ACCOUNT_SIZE);
    w.text(record.password, LOBBY_PASSWORD_SIZE);
    w.text(record.text, LOBBY_ACCOUNT_TEXT_SIZE);
    w.text(record.address, LOBBY_ADDRESS_SIZE);
    putDesign(w, record.design);
    finish(w, out);
}

void decodeLoginRecord(const uint8_t* data, LoginRecord* record)
{
    ByteReader in(data, LOGIN_RECORD_SIZE);
    in.text(record->account, sizeof(record->account), LOBBY_ACCOUNT_SIZE);
    in.text(record->password, sizeof(record->password), LOBBY_PASSWORD_SIZE);
    in.text(record->text, sizeof(record->text), LOBBY_ACCOUNT_TEXT_SIZE);
    in.text(record->address, sizeof(record->address), LOBBY_ADDRESS_SIZE);
    getDesign(in, &record->design);
}

// At 260 bytes this is the largest reply in the request table, and the client sizes its reply
// buffers by it. The sum is 4 + 30 + 50 + 155 + 1 + 4 * 4 + 4.
void encodeAccountReply(const AccountReply& reply, uint8_t* out)
{
    ByteWriter w;
    w.i32(reply.result);
    w.text(reply.account, LOBBY_ACCOUNT_SIZE);
    w.text(reply.text, LOBBY_ACCOUNT_TEXT_SIZE);
    putDesign(w, reply.design);
    w.u8(reply.level);
    w.i32(reply.games);
    w.i32(reply.kills);
    w.i32(reply.deaths);
    w.i32(reply.score);
    w.f32(reply.rating);
    finish(w, out);
}

void decodeAccountReply(const uint8_t* data, AccountReply* reply)
{
    ByteReader in(data, ACCOUNT_REPLY_SIZE);
    reply->result = in.i32();
    in.text(reply->account, sizeof(reply->account), LOBBY_ACCOUNT_SIZE);
    in.text(reply->text, sizeof(reply->text), LOBBY_ACCOUNT_TEXT_SIZE);
    getDesign(in, &reply->design);
    reply->level = in.u8();
    reply->games = in.i32();
    reply->kills = in.i32();
    reply->deaths = in.i32();
    reply->score = in.i32();
    reply->rating = in.f32();
}

// Writes rankClass unchanged; the limits are applied on decoding.
void encodePilotInfoRecord(const PilotInfoRecord& record, uint8_t* out)
{
    ByteWriter w;
    w.text(record.account, LOBBY_ACCOUNT_SIZE);
    w.i32(record.games);
    w.i32(record.kills);
    w.i32(record.deaths);
    w.i32(record.score);
    w.i32(record.rankClass);
    finish(w, out);
}

// Brings a received class into 1..19: 0 becomes 1, 40 becomes 19 and 7 stays 7. Both decoders that
// read a rank class use it.
static int32_t clampRankClass(int32_t rankClass)
{
    return rankClass < RANK_CLASS_MIN ? RANK_CLASS_MIN : rankClass > RANK_CLASS_MAX ? RANK_CLASS_MAX : rankClass;
}

void decodePilotInfoRecord(const uint8_t* data, PilotInfoRecord* record)
{
    ByteReader in(data, PILOT_INFO_RECORD_SIZE);
    in.text(record->account, sizeof(record->account), LOBBY_ACCOUNT_SIZE);
    record->games = in.i32();
    record->kills = in.i32();
    record->deaths = in.i32();
    record->score = in.i32();
    record->rankClass = clampRankClass(in.i32());
}

// Has the same first three fields as the login record, but ends there: 30 + 12 + 50 = 92.
void encodeAccountChangeRecord(const AccountChangeRecord& record, uint8_t* out)
{
    ByteWriter w;
    w.text(record.account, LOBBY_ACCOUNT_SIZE);
    w.text(record.password, LOBBY_PASSWORD_SIZE);
    w.text(record.text, LOBBY_ACCOUNT_TEXT_SIZE);
    finish(w, out);
}

void decodeAccountChangeRecord(const uint8_t* data, AccountChangeRecord* record)
{
    ByteReader in(data, ACCOUNT_CHANGE_RECORD_SIZE);
    in.text(record->account, sizeof(record->account), LOBBY_ACCOUNT_SIZE);
    in.text(record->password, sizeof(record->password), LOBBY_PASSWORD_SIZE);
    in.text(record->text, sizeof(record->text), LOBBY_ACCOUNT_TEXT_SIZE);
}

// The account name tells whose design it is: 30 + 155 = 185 bytes.
void encodeOnlineDesignRecord(const OnlineDesignRecord& record, uint8_t* out)
{
    ByteWriter w;
    w.text(record.account, LOBBY_ACCOUNT_SIZE);
    putDesign(w, record.design);
    finish(w, out);
}

void decodeOnlineDesignRecord(const uint8_t* data, OnlineDesignRecord* record)
{
    ByteReader in(data, ONLINE_DESIGN_RECORD_SIZE);
    in.text(record->account, sizeof(record->account), LOBBY_ACCOUNT_SIZE);
    getDesign(in, &record->design);
}

// The status sits at offset 30, straight after the name, so the four values start at 34. The total
// is 30 + 4 + 16 + 4 + 4 = 58.
void encodeRankingRecord(const RankingRecord& record, uint8_t* out)
{
    ByteWriter w;
    w.text(record.name, LOBBY_ACCOUNT_SIZE);
    w.i32(record.listStatus);
    for (int32_t value : record.values)
        w.i32(value);
    w.i32(record.rankClass);
    w.f32(record.rating);
    finish(w, out);
}

void decodeRankingRecord(const uint8_t* data, RankingRecord* record)
{
    ByteReader in(data, RANKING_RECORD_SIZE);
    in.text(record->name, sizeof(record->name), LOBBY_ACCOUNT_SIZE);
    record->listStatus = in.i32();
    for (int32_t& value : record->values)
        value = in.i32();
    record->rankClass = clampRankClass(in.i32());
    record->rating = in.f32();
}

void encodeRankingQuery(const RankingQuery& query, uint8_t* out)
{
    ByteWriter w;
    w.i32(query.categoryCode);
    w.i32(query.firstRank);
    finish(w, out);
}

void decodeRankingQuery(const uint8_t* data, RankingQuery* query)
{
    ByteReader in(data, RANKING_QUERY_SIZE);
    query->categoryCode = in.i32();
    query->firstRank = in.i32();
}

// The parts keep their default of 0. Of the items only index 2, the first hand, is set, to 0; the
// others are 255, which means none. Here 0 is an item number and not an empty place.
LobbyDesign newAccountDesign()
{
    LobbyDesign design;
    const uint8_t items[LOBBY_DESIGN_ITEMS] = {255, 255, 0, 255, 255, 255};
    memcpy(design.items, items, sizeof(items));
    // The six blocks get the same paint: both hues 0, with factors 1.0 and 0.6 after each.
    for (auto& block : design.paint) {
        const float paint[LOBBY_PAINT_VALUES] = {0, 1.0f, 0.6f, 0, 1.0f, 0.6f};
        memcpy(block, paint, sizeof(paint));
    }
    return design;
}

// The fields are unsigned, so upper limits are enough. Map 99 passes and 100 fails; 16 players of
// 16 pass, while 5 of 4 fail. The frag limit, time limit and zone setting are not checked.
bool roomSettingsValid(const RoomSettings& settings)
{
    return settings.map < LOBBY_MAP_LIMIT && settings.playType < LOBBY_PLAY_TYPE_LIMIT &&
           settings.maxPlayers <= LOBBY_PLAYER_LIMIT && settings.currentPlayers <= settings.maxPlayers;
}
