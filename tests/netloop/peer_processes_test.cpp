/*
 * Runs a full session of separate player processes on loopback and judges it by the lines they
 * print and the status they exit with. startPlayer gives a player its own folder and a
 * PlayerProcess, which forks the program and keeps the parent's ends of its two pipes. waitUntil
 * polls the players, so lines and exit states gather in the objects while a condition over them is
 * tested again and again. The test is one long sequence: the session fills up, turns a player
 * away, loses one and is ended by the host, and a stage builds on the state the one before it
 * left.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Sixteen players of one session on loopback, each a process of its own
// that reaches the session only through the game's calls.

enum { CLIENTS = 15, KEEP_ALIVE_MS = 1500, WAIT_MS = 30000 };

// Owns one child and the pipes to its standard input and from its standard output. The destructor
// kills and closes, so an object must not be copied; Players holds them by unique_ptr.
class PlayerProcess {
public:
    PlayerProcess(const std::vector<std::string>& args, const std::string& folder)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            // The child leaves with _exit, so it neither runs the parent's exit handlers nor
            // flushes its copied buffers. Status 126 means the folder could not be entered, 127
            // that the program could not be started.
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            std::vector<char*> argv;
            for (const std::string& arg : args)
                argv.push_back((char*)arg.c_str());
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        output = out[0];
        // With a blocking pipe, readLines would hang on the first quiet player and the others
        // would not be read.
        fcntl(output, F_SETFL, O_NONBLOCK);
    }
    ~PlayerProcess()
    {
        // A process that was already reaped must not be signalled again, as the system may have
        // given its pid to another one.
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (input >= 0)
            ::close(input);
        if (output >= 0)
            ::close(output);
    }

    void readLines()
    {
        char bytes[512];
        ssize_t got;
        // Ends when the pipe is empty, where read gives -1, or closed, where it gives 0.
        while ((got = read(output, bytes, sizeof(bytes))) > 0)
            pending.append(bytes, (size_t)got);
        size_t end;
        // Text after the last newline stays in pending. If "slot 1" arrives before "2\n", the line
        // becomes "slot 12" and slot 1 is not reported by mistake.
        while ((end = pending.find('\n')) != std::string::npos) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    // Compares whole lines, unlike count and value, so "freed 1" is not taken as said when the
    // line is "freed 12".
    bool said(const std::string& line) const
    {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    // The value after the first line that starts with prefix, or -1.
    int value(const std::string& prefix) const
    {
        for (const std::string& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0)
                return atoi(l.c_str() + prefix.size());
        return -1;
    }
    void tell(const char* line)
    {
        if (write(input, line, strlen(line)) < 0)
            ADD_FAILURE() << "cannot tell " << line;
    }
    // Stops dead, its sockets left open: only the keep-alive can tell.
    void freeze()
    {
        kill(pid, SIGSTOP);
        frozen = true;
    }
    // SIGKILL also ends a stopped process, so this works after freeze. Setting exited keeps poll
    // and the destructor from waiting for the pid again.
    void killNow()
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        exited = true;
        status = -1;
    }
    bool poll()
    {
        readLines();
        if (exited)
            return true;
        int raw = 0;
        // WNOHANG gives 0 while the child lives, and also while it is stopped, so a frozen player
        // does not count as exited.
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            exited = true;
            // Death by a signal becomes 128 plus its number, for example 137 for SIGKILL, and so
            // cannot pass for a clean exit of 0.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            // The child may have written between the first read and its exit. Without this read, a
            // condition could see exited set while the last lines are still missing.
            readLines();
        }
        return exited;
    }

    pid_t pid = -1;
    bool exited = false;
    bool frozen = false;
    int status = 0;
    std::vector<std::string> lines;

private:
    int input = -1;
    int output = -1;
    std::string pending;
};

typedef std::vector<std::unique_ptr<PlayerProcess>> Players;

// Reads every player's output until `done` holds or the wait is over.
static bool waitUntil(Players& players, const std::function<bool()>& done, int timeoutMs = WAIT_MS)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (auto& player : players)
            player->poll();
        if (done())
            return true;
        // Checked after done, so the condition is tested at least once and once more after the
        // last sleep.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        usleep(20000);
    }
}

// A port free for both UDP and TCP on loopback at the moment of asking.
static int freePort()
{
    for (int attempt = 0; attempt < 20; attempt++) {
        // The address keeps port 0, so the system picks a UDP port, and the same number is then
        // tried for TCP. If it is taken there, another is picked, and 0 is returned after 20
        // failures.
        int udp = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        bind(udp, (sockaddr*)&address, sizeof(address));
        getsockname(udp, (sockaddr*)&address, &size);
        int tcp = socket(AF_INET, SOCK_STREAM, 0);
        bool both = bind(tcp, (sockaddr*)&address, sizeof(address)) == 0;
        int port = ntohs(address.sin_port);
        close(udp);
        close(tcp);
        if (both)
            return port;
    }
    return 0;
}

static std::unique_ptr<PlayerProcess> startPlayer(const TempDataDir& root, const std::string& name,
                                                  const std::vector<std::string>& args)
{
    std::string folder = root.path() + "/" + name;
    mkdir(folder.c_str(), 0755);
    // execv does not search PATH, so this has to be a path that still resolves after the change
    // into the player's folder.
    std::vector<std::string> argv = {VEMO_PEER_PLAYER};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<PlayerProcess>(argv, folder);
}

static bool allOf(Players& players, const std::function<bool(PlayerProcess&)>& holds)
{
    for (auto& player : players)
        if (player && !holds(*player))
            return false;
    return true;
}

TEST(PeerProcesses, SixteenPlayersJoinPlayLoseOneAndEndWithTheHost)
{
    // Declared before players, so the processes are gone by the time the folder object is
    // destroyed.
    TempDataDir root;
    std::string port = std::to_string(freePort());
    std::string keepAlive = std::to_string(KEEP_ALIVE_MS);
    Players players;
    // The host goes in first, so index 0 is the host and index i is the client named pilot i - 1.
    players.push_back(startPlayer(root, "host", {"host", port, keepAlive}));
    for (int i = 0; i < CLIENTS; i++) {
        std::string name = "pilot" + std::to_string(i);
        players.push_back(startPlayer(root, name, {"client", port, name, keepAlive}));
        // Joins one after another, as players do.
        ASSERT_TRUE(waitUntil(players, [&] { return players.back()->said("join 4") || players.back()->exited; }))
            << name;
        ASSERT_TRUE(players.back()->said("join 4")) << name << " exited " << players.back()->status;
    }

    // Every slot is handed out once: the host holds 0, the clients 1..15.
    ASSERT_TRUE(waitUntil(players, [&] { return allOf(players, [](PlayerProcess& p) { return p.count("slot ") == 1; }); }));
    // Sixteen different whole numbers with lowest 0 and highest 15 can only be 0 to 15.
    std::set<int> slots;
    for (auto& player : players)
        slots.insert(player->value("slot "));
    EXPECT_EQ(slots.size(), 16u);
    EXPECT_EQ(*slots.begin(), 0);
    EXPECT_EQ(*slots.rbegin(), 15);
    EXPECT_EQ(players[0]->value("slot "), 0);
    for (int i = 1; i <= CLIENTS; i++)
        EXPECT_EQ(players[i]->value("sessions "), 1) << "the session is listed once after repeated searches";

    // Everybody's packets reach everybody.
    EXPECT_TRUE(waitUntil(players, [&] { return allOf(players, [](PlayerProcess& p) { return p.count("heard ") == 15; }); }));

    // A sixteenth client finds the session full.
    Players late;
    // Kept in a list of its own, so its exit does not upset the conditions over the sixteen.
    late.push_back(startPlayer(root, "late", {"client", port, "late", keepAlive}));
    EXPECT_TRUE(waitUntil(late, [&] { return late[0]->exited; }));
    EXPECT_TRUE(late[0]->said("join 1")) << (late[0]->lines.empty() ? "" : late[0]->lines.back());
    EXPECT_EQ(late[0]->status, 0);

    // A client that hangs and then dies is freed on every other player within
    // the keep-alive.
    int lostSlot = players[7]->value("slot ");
    // The frozen player cannot print, which is why the wait below passes over it. The wait allows
    // 4500 ms but the next check only 3000 ms, so a late answer shows up as late and not as
    // missing.
    players[7]->freeze();
    std::string freed = "freed " + std::to_string(lostSlot);
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitUntil(
        players, [&] { return allOf(players, [&](PlayerProcess& p) { return p.frozen || p.said(freed); }); },
        KEEP_ALIVE_MS * 3));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(KEEP_ALIVE_MS * 2));
    // A stopped process would never exit by itself, and the wait for everybody's exit further down
    // would run out.
    players[7]->killNow();
    for (int i = 0; i <= CLIENTS; i++)
        EXPECT_EQ(players[i]->count("freed "), i == 7 ? 0 : 1) << i;

    // The host's close ends every client's session, and all leave cleanly.
    players[0]->tell("close\n");
    EXPECT_TRUE(waitUntil(players, [&] { return allOf(players, [](PlayerProcess& p) { return p.exited; }); }));
    EXPECT_TRUE(players[0]->said("closed"));
    EXPECT_EQ(players[0]->status, 0);
    for (int i = 1; i <= CLIENTS; i++) {
        if (i == 7)
            continue;
        EXPECT_TRUE(players[i]->said("ended")) << i;
        EXPECT_EQ(players[i]->status, 0) << i;
    }
}
