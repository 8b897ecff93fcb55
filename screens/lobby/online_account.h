#pragma once

#include "network/lobby_records.h"

#include <cstdint>

// The logged-in online account as the screens keep it: the data of the last
// log-in reply, its design and the items it may choose (an int32 count, then
// that many item indexes).
enum { ACCOUNT_ITEM_CAPACITY = 32, ACCOUNT_EXTRA_TEXT_SIZE = 50 };

struct OnlineAccount {
    char text[ACCOUNT_EXTRA_TEXT_SIZE] = {};
    LobbyDesign design;
    uint8_t level = 0;
    int32_t games = 0;
    int32_t kills = 0;
    int32_t deaths = 0;
    int32_t score = 0;
    float rating = 0;
    int32_t handItemCount = 0;
    int32_t handItems[ACCOUNT_ITEM_CAPACITY] = {};
    int32_t shoulderItemCount = 0;
    int32_t shoulderItems[ACCOUNT_ITEM_CAPACITY] = {};
};

extern OnlineAccount onlineAccount;

// Brings the lobby's camera back to its menu after a screen it opened.
void resetLobbyCamera();
