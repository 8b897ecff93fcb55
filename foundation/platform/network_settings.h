#pragma once

// The player's network settings, "initdata/network.cfg": "name value" lines,
// written with the defaults when the file is missing.

enum { NETWORK_SEARCH_LIST_SIZE = 8, NETWORK_ADDRESS_SIZE = 64 };

struct NetworkSettings {
    int peerPort = 47700; // UDP and TCP of a hosted session; 0 picks a free port
    // Addresses ("a.b.c.d" or "a.b.c.d:port") the LAN search asks beside its
    // broadcast.
    char searchList[NETWORK_SEARCH_LIST_SIZE][NETWORK_ADDRESS_SIZE] = {};
    int searchCount = 0;
    bool broadcast = true;          // searches broadcast on every interface
    int keepAliveTimeoutMs = 10000; // a peer silent this long is lost
    int sessionExpiryMs = 5000;     // a found session not heard again this long is dropped
    char roomServerHost[NETWORK_ADDRESS_SIZE] = "localhost";
    char onlineServerAddress[NETWORK_ADDRESS_SIZE] = "127.0.0.1";
    int lobbyPort = 2000;
};

extern const char* const networkSettingsFile;
// The program's own settings, read at start.
extern NetworkSettings networkSettings;

// Reads the file into `settings` (unknown names and bad values keep their
// defaults); a missing file is written with the defaults. False when the
// file could be neither read nor written.
bool loadNetworkSettings(NetworkSettings* settings);
bool saveNetworkSettings(const NetworkSettings& settings);
