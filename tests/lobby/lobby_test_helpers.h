/*
 * Gives the lobby tests a real server process and a client pointed at it. A test starts a
 * LobbyServer, hands its port to useLobbyServer and connects; pumpUntil then carries the socket
 * notices through lobbyTestProcedure into the client's reply handling. Expected lays out requests
 * byte by byte and hexOf turns them into hex, while recordRequests runs a whole recorded exchange
 * and returns the server's capture. The client's settings are globals, so useLobbyServer has to
 * come before connecting.
 */
#pragma once

#include "foundation/platform/message_queue.h"
#include "foundation/platform/network_settings.h"
#include "network/lobby_client.h"
#include "network/peer_session.h"
#include "network/ping_service.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

typedef std::vector<uint8_t> Bytes;

// vemo-lobby on a free loopback port for the life of the object; it also
// ends by itself after its lifetime.
class LobbyServer {
public:
    // The caller's options go after the defaults. A failed pipe or spawn throws nothing: port
    // stays 0, so a test must check it before connecting.
    explicit LobbyServer(std::vector<std::string> options = {})
    {
        std::vector<std::string> argv = {VEMO_LOBBY_TOOL, "--address", "127.0.0.1", "--port", "0", "--lifetime", "60"};
        argv.insert(argv.end(), options.begin(), options.end());
        std::vector<char*> args;
        // args points into the strings of argv, so argv must stay unchanged until the spawn; the
        // null pointer ends the list.
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's standard output becomes the pipe's write end, from which readPort learns
        // the port.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, a server that dies early gives end of file at once;
        // otherwise readPort would sit out its poll timeout.
        close(fds[1]);
        readPort(fds[0]);
        close(fds[0]);
    }
    ~LobbyServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // Waits for the script run to end; its exit status.
    int finish()
    {
        // With no child to wait for, status stays -1, which WIFEXITED does not take for a normal
        // exit, so the result is -1, as after a death by signal.
        int status = -1;
        // The child is reaped here, so pid is cleared to keep the destructor from signalling a
        // number the system may have reused.
        if (pid > 0 && waitpid(pid, &status, 0) == pid)
            pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int port = 0;

private:
    void readPort(int fd)
    {
        std::string line;
        char c;
        pollfd wait = {fd, POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&wait, 1, 5000) == 1 && read(fd, &c, 1) == 1)
            line += c;
        size_t colon = line.rfind(':');
        if (colon != std::string::npos)
            port = atoi(line.c_str() + colon + 1);
    }
    pid_t pid = -1;
};

// The shell's dispatch of the socket notices, without the screens.
inline intptr_t lobbyTestProcedure(uint32_t message, uintptr_t, intptr_t lParam)
{
    if (message != WM_LOBBY_ROOM && message != WM_LOBBY_ONLINE)
        return 0;
    // The notice is in the low 16 bits of lParam; whatever is not a close is treated as data to
    // receive.
    if ((lParam & 0xFFFF) == SOCKET_NOTICE_CLOSE)
        abortLobbyConnection();
    else
        receiveLobbyReply();
    return 1;
}

// Runs the message pump until `done`, for at most `timeoutMs`.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // One message is handled per pass, so `done` is tested again after each. It is also tested
        // before the deadline, so a condition that already holds succeeds even with a timeout of
        // 0.
        WindowMessage message;
        if (peekMessage() && getMessage(&message))
            dispatchMessage(&message);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Points the client at the server, with no farewell pause and no pings that
// wait long.
inline void useLobbyServer(int port)
{
    setWindowProcedure(lobbyTestProcedure);
    snprintf(networkSettings.roomServerHost, sizeof(networkSettings.roomServerHost), "127.0.0.1");
    snprintf(networkSettings.onlineServerAddress, sizeof(networkSettings.onlineServerAddress), "127.0.0.1");
    networkSettings.lobbyPort = port;
    lobbyFarewellPauseMs = 0;
    pingTimeoutMs = 20;
    pingProbeOnly = true;
    // These globals outlast a test, so flags left set by an earlier one are cleared here.
    lobbyReportOff = onlineReportOff = 0;
    sessionEnded = 0;
}

inline bool connectAndSelect(int channel)
{
    // The socket is not selected if the connection failed.
    return connectLobbyServerBy(channel) == 1 && selectLobbySocketBy(channel) == 1;
}

inline std::string readText(const std::string& path)
{
    // A file that cannot be opened reads as empty text, not as an error.
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void writeText(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // server started next reads it.
    std::ofstream(path) << text;
}

inline bool waitForPingWorkers(int timeoutMs = 5000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pingWorkersRunning() > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void fillRoomForRegister()
{
    // A fresh record first, so no field keeps a value from an earlier test.
    roomRecord = RoomRecord();
    roomRecord.flag = ROOM_FLAG_REGISTER;
    snprintf(roomRecord.name, sizeof(roomRecord.name), "Arena");
    snprintf(roomRecord.address, sizeof(roomRecord.address), "127.0.0.1");
    roomRecord.settings.map = 3;
    roomRecord.settings.maxPlayers = 8;
    roomRecord.settings.currentPlayers = 1;
    roomRecord.settings.playType = 2;
}

inline bool traced(const std::string& text)
{
    // The path is relative, so the trace is looked for in the current directory.
    return readText("Trace.txt").find(text) != std::string::npos;
}

// A request as the server must see it, laid out by its byte offsets.
struct Expected {
    Bytes bytes;
    // The body starts as zeros, so each byte no setter touches is expected to be zero. The type
    // goes lowest byte first: 0x0102 becomes 02 01 00 00.
    Expected(int type, size_t bodySize) : bytes(4 + bodySize)
    {
        for (int i = 0; i < 4; i++)
            bytes[i] = (uint8_t)((uint32_t)type >> (8 * i));
    }
    Expected& text(size_t offset, const char* value)
    {
        // The terminator is not written; the zero fill stands for it. Text running past the body
        // throws from at().
        for (size_t i = 0; value[i]; i++)
            at(offset + i) = (uint8_t)value[i];
        return *this;
    }
    Expected& u8(size_t offset, uint8_t value)
    {
        at(offset) = value;
        return *this;
    }
    Expected& i32(size_t offset, int32_t value)
    {
        // Lowest byte first, so -2 becomes fe ff ff ff.
        for (int i = 0; i < 4; i++)
            at(offset + i) = (uint8_t)((uint32_t)value >> (8 * i));
        return *this;
    }
    Expected& f32(size_t offset, float value)
    {
        int32_t bits;
        // Copies the bit pattern, not the rounded value: 1.0f is 0x3f800000 and is laid out as 00
        // 00 80 3f.
        memcpy(&bits, &value, 4);
        return i32(offset, bits);
    }

private:
    // Offsets are the body's; the type comes first.
    uint8_t& at(size_t offset) { return bytes.at(4 + offset); }
};

inline std::string hexBytes(const uint8_t* data, size_t size)
{
    std::string hex;
    char digits[3];
    for (size_t i = 0; i < size; i++) {
        snprintf(digits, sizeof(digits), "%02x", data[i]);
        hex += digits;
    }
    return hex;
}

inline std::string hexOf(const std::vector<Expected>& requests)
{
    // Requests are joined in order with nothing between them, and one newline ends the whole.
    std::string hex;
    for (const Expected& e : requests)
        hex += hexBytes(e.bytes.data(), e.bytes.size());
    return hex + "\n";
}

// A log-in or new-account answer as a script sends it.
inline std::string accountAnswer(const AccountReply& reply)
{
    uint8_t bytes[ACCOUNT_REPLY_SIZE];
    encodeAccountReply(reply, bytes);
    return "bytes " + hexBytes(bytes, sizeof(bytes)) + "\nsend\n";
}

// Records everything the client sends until it closes.
inline std::string recordRequests(int channel, const std::function<void()>& send, TempDataDir& dir)
{
    // Written by relative name but given to the server under dir's path, so dir must be the
    // current directory.
    writeText("script.txt", "record\n");
    LobbyServer server({"--script", dir.path() + "/script.txt", "--capture", dir.path() + "/capture.txt"});
    EXPECT_GT(server.port, 0);
    useLobbyServer(server.port);
    EXPECT_TRUE(connectAndSelect(channel));
    send();
    disconnectLobbyServer();
    // The capture is read only after the server has exited, so it cannot be caught half written.
    EXPECT_EQ(server.finish(), 0);
    return readText("capture.txt");
}

inline Expected designBytes(Expected e, size_t offset, const LobbyDesign& design)
{
    for (int i = 0; i < LOBBY_DESIGN_PARTS; i++)
        e.u8(offset + i, design.parts[i]);
    for (int i = 0; i < LOBBY_DESIGN_ITEMS; i++)
        e.u8(offset + 5 + i, design.items[i]);
    // Parts start at 0, items at 5 and paint at 11, with 24 bytes a block and 4 a value: value 2
    // of block 1 lies at 11 + 24 + 8 = 43 from offset.
    for (int block = 0; block < LOBBY_PAINT_BLOCKS; block++)
        for (int v = 0; v < LOBBY_PAINT_VALUES; v++)
            e.f32(offset + 11 + 24 * block + 4 * v, design.paint[block][v]);
    return e;
}

