#pragma once

#include <cstddef>
#include <cstdint>

// The lobby servers' byte formats: each request body and reply record field
// by field, little-endian, strings terminated within their fields. One
// encoder and one decoder per record, used by the client, the test server and
// the fuzz target alike. Decoders copy every string with a bound and always
// terminate it.

enum {
    ROOM_RECORD_SIZE = 82,
    ONLINE_ROOM_RECORD_SIZE = 112,
    LOGIN_RECORD_SIZE = 263,
    ACCOUNT_REPLY_SIZE = 260,
    PILOT_INFO_RECORD_SIZE = 50,
    ACCOUNT_CHANGE_RECORD_SIZE = 92,
    ONLINE_DESIGN_RECORD_SIZE = 185,
    RANKING_RECORD_SIZE = 58,
    RANKING_QUERY_SIZE = 8,
    LOBBY_ADDRESS_SIZE = 16,
    LOBBY_ROOM_NAME_SIZE = 50,
    LOBBY_ACCOUNT_SIZE = 30,
    LOBBY_PASSWORD_SIZE = 12,
    LOBBY_ACCOUNT_TEXT_SIZE = 50,
    LOBBY_DESIGN_PARTS = 5,
    LOBBY_DESIGN_ITEMS = 6,
    LOBBY_PAINT_BLOCKS = 6,
    LOBBY_PAINT_VALUES = 6,
};

// Room flags and list statuses.
enum { ROOM_FLAG_REGISTER = 16, ROOM_FLAG_FAREWELL = 1 };
enum { LIST_STATUS_ENTRY = 0, LIST_STATUS_END = 1, LIST_STATUS_SERVER_END = 2 };

// What a room's bytes may index on the screens: the map table, the play
// types, the player slots of a session.
enum { LOBBY_MAP_LIMIT = 100, LOBBY_PLAY_TYPE_LIMIT = 6, LOBBY_PLAYER_LIMIT = 16 };
enum { RANK_CLASS_MIN = 1, RANK_CLASS_MAX = 19 };

// The hosted game's settings, as both room records carry them.
struct RoomSettings {
    uint8_t map = 0;
    uint8_t maxPlayers = 0;
    uint8_t currentPlayers = 0;
    uint8_t playType = 0;
    uint8_t fragLimit = 0;
    uint8_t timeLimit = 0; // minutes
    uint8_t nextZone = 0;  // the customize setting
};

struct RoomRecord {
    uint8_t flag = 0;
    char name[LOBBY_ROOM_NAME_SIZE] = {};
    char address[LOBBY_ADDRESS_SIZE] = {};
    RoomSettings settings;
    int32_t listStatus = 0;
};

struct OnlineRoomRecord {
    uint8_t flag = 0;
    char name[LOBBY_ROOM_NAME_SIZE] = {};
    char address[LOBBY_ADDRESS_SIZE] = {};
    char creator[LOBBY_ACCOUNT_SIZE] = {};
    RoomSettings settings;
    int32_t listStatus = 0;
};

// A machine design as the accounts keep it: part bytes (head, chest, arm, leg,
// booster), item bytes (shoulder 1, shoulder 2, hand 1..4; 255 none) and six
// paint blocks (hue 1, factor, factor, hue 2, factor, factor).
struct LobbyDesign {
    uint8_t parts[LOBBY_DESIGN_PARTS] = {};
    uint8_t items[LOBBY_DESIGN_ITEMS] = {};
    float paint[LOBBY_PAINT_BLOCKS][LOBBY_PAINT_VALUES] = {};
};

struct LoginRecord {
    char account[LOBBY_ACCOUNT_SIZE] = {};
    char password[LOBBY_PASSWORD_SIZE] = {};
    char text[LOBBY_ACCOUNT_TEXT_SIZE] = {};
    char address[LOBBY_ADDRESS_SIZE] = {};
    LobbyDesign design;
};

struct AccountReply {
    int32_t result = 0;
    char account[LOBBY_ACCOUNT_SIZE] = {};
    char text[LOBBY_ACCOUNT_TEXT_SIZE] = {};
    LobbyDesign design;
    uint8_t level = 0;
    int32_t games = 0;
    int32_t kills = 0;
    int32_t deaths = 0;
    int32_t score = 0;
    float rating = 0; // shown with one decimal on the lobby's information page
};

struct PilotInfoRecord {
    char account[LOBBY_ACCOUNT_SIZE] = {};
    int32_t games = 0;
    int32_t kills = 0;
    int32_t deaths = 0;
    int32_t score = 0;
    int32_t rankClass = 1;
};

struct AccountChangeRecord {
    char account[LOBBY_ACCOUNT_SIZE] = {};
    char password[LOBBY_PASSWORD_SIZE] = {};
    char text[LOBBY_ACCOUNT_TEXT_SIZE] = {};
};

struct OnlineDesignRecord {
    char account[LOBBY_ACCOUNT_SIZE] = {};
    LobbyDesign design;
};

struct RankingRecord {
    char name[LOBBY_ACCOUNT_SIZE] = {};
    int32_t listStatus = 0;
    int32_t values[4] = {}; // the record's offsets 34, 38, 42, 46
    int32_t rankClass = 1;
    float rating = 0;
};

struct RankingQuery {
    int32_t categoryCode = 0;
    int32_t firstRank = 1;
};

// Each encoder writes exactly its record's size at `out`.
void encodeRoomRecord(const RoomRecord& record, uint8_t* out);
void encodeOnlineRoomRecord(const OnlineRoomRecord& record, uint8_t* out);
void encodeLoginRecord(const LoginRecord& record, uint8_t* out);
void encodeAccountReply(const AccountReply& reply, uint8_t* out);
void encodePilotInfoRecord(const PilotInfoRecord& record, uint8_t* out);
void encodeAccountChangeRecord(const AccountChangeRecord& record, uint8_t* out);
void encodeOnlineDesignRecord(const OnlineDesignRecord& record, uint8_t* out);
void encodeRankingRecord(const RankingRecord& record, uint8_t* out);
void encodeRankingQuery(const RankingQuery& query, uint8_t* out);

// Each decoder reads exactly its record's size from `data`.
void decodeRoomRecord(const uint8_t* data, RoomRecord* record);
void decodeOnlineRoomRecord(const uint8_t* data, OnlineRoomRecord* record);
void decodeLoginRecord(const uint8_t* data, LoginRecord* record);
void decodeAccountReply(const uint8_t* data, AccountReply* reply);
void decodePilotInfoRecord(const uint8_t* data, PilotInfoRecord* record);
void decodeAccountChangeRecord(const uint8_t* data, AccountChangeRecord* record);
void decodeOnlineDesignRecord(const uint8_t* data, OnlineDesignRecord* record);
void decodeRankingRecord(const uint8_t* data, RankingRecord* record); // the rank class clamped to 1..19
void decodeRankingQuery(const uint8_t* data, RankingQuery* query);

// The design a new account starts with.
LobbyDesign newAccountDesign();

// Whether a listed room's bytes may index the screens' tables.
bool roomSettingsValid(const RoomSettings& settings);
