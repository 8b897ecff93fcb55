// One player of a loopback session, driven through the session's own calls:
//   peer_player host <port> <keep-alive ms>
//   peer_player client <port> <name> <keep-alive ms>
// It reports on stdout, one line each: "slot N" (its own slot), "heard N"
// (the first packet from slot N), "freed N" (slot N went), "sessions N"
// (the list after repeated searches), "join R", "ended", "closed". The line
// "close" on stdin makes it close its connection. Every wait is bounded: it
// gives up after a minute whatever happens.
#include "foundation/platform/network_settings.h"
#include "network/connection_manager.h"
#include "network/peer_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

enum { LIFETIME_MS = 60000, FRAME_MS = 10, SEND_EVERY_MS = 50, SEARCHES = 200, EXTRA_SEARCHES = 5 };

static int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

static void say(const char* format, int value)
{
    printf(format, value);
    putchar('\n');
    fflush(stdout);
}

static bool closeRequested()
{
    pollfd in = {0, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0)
        return false;
    char line[64] = {};
    ssize_t got = read(0, line, sizeof(line) - 1);
    return got > 0 && strncmp(line, "close", 5) == 0;
}

static void sleepFrame()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(FRAME_MS));
}

// The frames of a game: drain the session, send the own state, and report
// what changed among the slots.
static int play()
{
    bool heard[PEER_SLOT_COUNT] = {};
    bool slotShown = false;
    int64_t start = nowMs(), lastSend = 0;
    uint8_t state[PEER_PACKET_DATA_SIZE] = {};
    while (nowMs() - start < LIFETIME_MS) {
        if (closeRequested()) {
            pnCloseConnection();
            say("closed", 0);
            return 0;
        }
        int slot, size;
        uint8_t data[PEER_PACKET_DATA_SIZE];
        for (int i = 0; i < 256; i++) {
            pnPollMessages();
            if (!pnReceivePacketData(&slot, &size, data))
                break;
            if (!heard[slot] && data[0] == slot) {
                heard[slot] = true;
                say("heard %d", slot);
            }
        }
        for (int i = 0; i < PEER_SLOT_COUNT; i++)
            if (heard[i] && !pnIsSlotActive(i)) {
                heard[i] = false;
                say("freed %d", i);
            }
        if (pnIsSessionEnded()) {
            say("ended", 0);
            pnCloseConnection();
            return 0;
        }
        if (pnIsSlotAssigned() && !slotShown) {
            slotShown = true;
            say("slot %d", pnGetOwnSlot());
        }
        if (pnIsSlotAssigned() && nowMs() - lastSend >= SEND_EVERY_MS) {
            lastSend = nowMs();
            state[0] = (uint8_t)pnGetOwnSlot();
            state[1]++;
            pnSendPacketData(PEER_PACKET_DATA_SIZE, state);
        }
        sleepFrame();
    }
    return 2;
}

static int host()
{
    if (!pnOpenConnectionBy(CONNECTION_TCP, "") || !pnHostSessionBy("loopback", "host", 0, 16, 0, 0, 0, 0))
        return 3;
    pnResetPacketState(1);
    return play();
}

// Opens twice (the second open replaces the first connection), searches
// until the session is listed and a few times more, then joins.
static int client(const char* name)
{
    if (!pnOpenConnectionBy(CONNECTION_TCP, "127.0.0.1") || !pnOpenConnectionBy(CONNECTION_TCP, "127.0.0.1"))
        return 3;
    int extra = 0;
    for (int i = 0; i < SEARCHES && extra < EXTRA_SEARCHES; i++) {
        pnEnumSessions();
        if (pnGetSessionCount() > 0)
            extra++;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    say("sessions %d", pnGetSessionCount());
    const SessionRecord* record = pnGetSessionBy(0);
    if (!record)
        return 4;
    int result = pnJoinSessionBy(0, record->instance, name, 0);
    say("join %d", result);
    if (result != JOIN_DONE) {
        pnCloseConnection();
        return 0;
    }
    pnResetPacketState(0);
    return play();
}

int main(int argc, char** argv)
{
    bool isHostRole = argc == 4 && !strcmp(argv[1], "host");
    if (!isHostRole && !(argc == 5 && !strcmp(argv[1], "client"))) {
        fprintf(stderr, "usage: %s host <port> <keep-alive ms> | client <port> <name> <keep-alive ms>\n", argv[0]);
        return 1;
    }
    networkSettings.peerPort = atoi(argv[2]);
    networkSettings.broadcast = false;
    networkSettings.keepAliveTimeoutMs = atoi(argv[argc - 1]);
    return isHostRole ? host() : client(argv[3]);
}
