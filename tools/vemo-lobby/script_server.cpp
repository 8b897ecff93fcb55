// The script mode: a fault script played against the first connection, one
// step per line ('#' starts a comment):
//   refuse              close the connection before a byte is read
//   read N              read N bytes, written as one hex line to the capture
//   record              read until the client closes, one hex line
//   int V | bytes HEX   add to the batch
//   room NAME ADDRESS STATUS [MAP MAX PLAYERS TYPE]
//   online NAME ADDRESS STATUS
//   ranking NAME STATUS [CLASS]
//   rooms N | rankings N   N entries
//   send                write the batch in one write
//   pieces N MS         write the batch N bytes at a time, MS apart
//   pause MS            wait
//   close               close the connection
#include "tools/vemo-lobby/lobby_server.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/peer_socket.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// The limit applies to each wait for data, not to a whole step: it starts over whenever some bytes
// arrive.
enum { SCRIPT_WAIT_MS = 10000 };

// Steps that build records append to the batch; nothing reaches the client until a send or pieces
// step writes it out and empties it.
struct ScriptRun {
    int socket = -1;
    Bytes batch;
    FILE* capture = nullptr;
};

// A hangup or socket error also counts as readable, and the recv that follows then reports it.
static bool waitReadable(int socket, int timeoutMs)
{
    pollfd wait = {socket, POLLIN, 0};
    return poll(&wait, 1, timeoutMs) == 1;
}

// The flush after each line lets another process read the capture while the script is still
// running.
static void captureLine(ScriptRun& run, const Bytes& bytes)
{
    if (!run.capture)
        return;
    for (uint8_t b : bytes)
        fprintf(run.capture, "%02x", b);
    fputc('\n', run.capture);
    fflush(run.capture);
}

// Reads `count` bytes, or everything until the close when count is 0.
static bool readBytes(ScriptRun& run, size_t count)
{
    Bytes got;
    while (count == 0 || got.size() < count) {
        // A timeout fails the step, and the bytes read so far are not captured.
        if (!waitReadable(run.socket, SCRIPT_WAIT_MS))
            return false;
        uint8_t bytes[4096];
        // Asks for no more than the step still needs, so later bytes stay in the socket for the
        // next read. For 5000 bytes the first recv takes up to 4096, and if it gets them the next
        // asks for 904.
        size_t want = count ? count - got.size() : sizeof(bytes);
        ssize_t n = recv(run.socket, bytes, want < sizeof(bytes) ? want : sizeof(bytes), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            break;
        got.insert(got.end(), bytes, bytes + n);
    }
    captureLine(run, got);
    // When the client closes early, the bytes are captured but the step fails. With count 0 the
    // close is the expected end.
    return count == 0 || got.size() == count;
}

static void addRoom(ScriptRun& run, std::istringstream& args)
{
    RoomRecord room;
    std::string name, address;
    // Fields left off the end of the line keep these values, since reading past the end leaves the
    // variables untouched.
    int status = 0, map = 0, maxPlayers = 8, players = 1, type = 0;
    args >> name >> address >> status >> map >> maxPlayers >> players >> type;
    // A name longer than its field is cut to fit and still ends in a zero byte.
    snprintf(room.name, sizeof(room.name), "%s", name.c_str());
    snprintf(room.address, sizeof(room.address), "%s", address.c_str());
    room.flag = ROOM_FLAG_REGISTER;
    room.listStatus = status;
    room.settings.map = (uint8_t)map;
    room.settings.maxPlayers = (uint8_t)maxPlayers;
    room.settings.currentPlayers = (uint8_t)players;
    room.settings.playType = (uint8_t)type;
    uint8_t bytes[ROOM_RECORD_SIZE];
    encodeRoomRecord(room, bytes);
    run.batch.insert(run.batch.end(), bytes, bytes + sizeof(bytes));
}

static void addOnlineRoom(ScriptRun& run, std::istringstream& args)
{
    OnlineRoomRecord room;
    std::string name, address;
    int status = 0;
    args >> name >> address >> status;
    snprintf(room.name, sizeof(room.name), "%s", name.c_str());
    snprintf(room.address, sizeof(room.address), "%s", address.c_str());
    room.flag = ROOM_FLAG_REGISTER;
    room.settings.maxPlayers = 8;
    room.settings.currentPlayers = 1;
    room.listStatus = status;
    uint8_t bytes[ONLINE_ROOM_RECORD_SIZE];
    encodeOnlineRoomRecord(room, bytes);
    run.batch.insert(run.batch.end(), bytes, bytes + sizeof(bytes));
}

static void addRanking(ScriptRun& run, const std::string& name, int status, int rankClass)
{
    RankingRecord record;
    snprintf(record.name, sizeof(record.name), "%s", name.c_str());
    record.listStatus = status;
    record.rankClass = rankClass;
    uint8_t bytes[RANKING_RECORD_SIZE];
    encodeRankingRecord(record, bytes);
    run.batch.insert(run.batch.end(), bytes, bytes + sizeof(bytes));
}

static void addHex(ScriptRun& run, const std::string& hex)
{
    // Two digits make one byte: "0a1f" adds 0x0a and 0x1f. A single digit left at the end is not
    // added.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        run.batch.push_back((uint8_t)strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
}

// The piece size must be above zero or the loop would not advance; both callers see to that. A
// batch of 10 with pieces of 4 goes out as 4, 4 and 2 bytes, with a pause before the second and
// the third.
static bool sendPieces(ScriptRun& run, size_t piece, int pauseMs)
{
    for (size_t at = 0; at < run.batch.size(); at += piece) {
        size_t size = run.batch.size() - at < piece ? run.batch.size() - at : piece;
        if (at > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        if (!sendAllBytes(run.socket, run.batch.data() + at, size, SERVER_WRITE_TIMEOUT_MS))
            return false;
    }
    run.batch.clear();
    return true;
}

static bool runStep(ScriptRun& run, const std::string& line)
{
    std::istringstream args(line);
    std::string step;
    args >> step;
    if (step.empty() || step[0] == '#')
        return true;
    long n = 0, ms = 0;
    // These steps are handled ahead of the socket check; the steps below it fail once the
    // connection is closed.
    if (step == "refuse" || step == "close") {
        closeSocket(&run.socket);
        return true;
    }
    if (run.socket < 0)
        return false;
    if (step == "read" && args >> n && n > 0)
        return readBytes(run, (size_t)n);
    if (step == "record")
        return readBytes(run, 0);
    if (step == "int" && args >> n) {
        ByteWriter out;
        out.i32((int32_t)n);
        run.batch.insert(run.batch.end(), out.data.begin(), out.data.end());
        return true;
    }
    std::string text;
    if (step == "bytes" && args >> text) {
        addHex(run, text);
        return true;
    }
    if (step == "room") {
        addRoom(run, args);
        return true;
    }
    if (step == "online") {
        addOnlineRoom(run, args);
        return true;
    }
    int status = 0, rankClass = 1;
    if (step == "ranking" && args >> text >> status) {
        // The class is optional: at the end of the line the read leaves the 1 set above.
        args >> rankClass;
        addRanking(run, text, status, rankClass);
        return true;
    }
    if ((step == "rooms" || step == "rankings") && args >> n) {
        for (long i = 0; i < n; i++) {
            std::string name = "room" + std::to_string(i);
            std::istringstream room(name + " 127.0.0.1 0");
            if (step == "rooms")
                addRoom(run, room);
            else
                addRanking(run, "pilot" + std::to_string(i), 0, 1);
        }
        return true;
    }
    // The whole batch is one piece. An empty batch passes 1 to keep the piece size above zero, and
    // nothing is written.
    if (step == "send")
        return sendPieces(run, run.batch.size() ? run.batch.size() : 1, 0);
    if (step == "pieces" && args >> n >> ms && n > 0)
        return sendPieces(run, (size_t)n, (int)ms);
    if (step == "pause" && args >> ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    // A known step with a missing or unreadable argument ends up here too, because its condition
    // above did not hold.
    fprintf(stderr, "vemo-lobby: unknown script step \"%s\"\n", line.c_str());
    return false;
}

int runScriptServer(const ServerOptions& options, int listener)
{
    std::ifstream script(options.script);
    if (!script) {
        fprintf(stderr, "vemo-lobby: cannot read %s\n", options.script.c_str());
        return 1;
    }
    ScriptRun run;
    // In script mode the lifetime limits only the wait for the first connection; a lifetime of 0
    // means the usual ten seconds.
    if (!waitReadable(listener, options.lifetimeSeconds > 0 ? options.lifetimeSeconds * 1000 : SCRIPT_WAIT_MS))
        return 1;
    sockaddr_in from;
    run.socket = acceptSocket(listener, &from);
    if (!options.capture.empty())
        run.capture = fopen(options.capture.c_str(), "w");
    int status = 0;
    std::string line;
    while (status == 0 && !serverStopRequested() && std::getline(script, line)) {
        if (!runStep(run, line)) {
            fprintf(stderr, "vemo-lobby: script step failed: %s\n", line.c_str());
            status = 1;
        }
    }
    if (run.capture)
        fclose(run.capture);
    // With no capture file, captureLine does nothing, so the bytes drained below are not recorded.
    run.capture = nullptr;
    // The client's close ends the run, so that it sees no early reset.
    if (run.socket >= 0 && waitReadable(run.socket, SCRIPT_WAIT_MS))
        readBytes(run, 0);
    closeSocket(&run.socket);
    return status;
}
