/*
 * Runs test programs as forked children and prepares the ports and settings they use. start()
 * connects the child's stderr to a pipe, poll() gathers that text and reaps the child, and
 * exitedWithZero() is meaningful once poll() has returned true. The destructor kills and reaps a
 * child that is still running.
 */
#include "tests/support/child_program.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

void ChildProgram::start(const std::string& folder, void (*body)(int), int argument)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    fflush(stdout); // else the child writes out the parent's buffer again
    pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        body(argument);
        // A body that returns counts as a failure, and _exit keeps the child from running on into
        // the parent's test code.
        _exit(3);
    }
    close(fds[1]);
    output = fds[0];
    // Without this, poll() would wait in read() while a quiet child is still running.
    fcntl(output, F_SETFL, O_NONBLOCK);
}

bool ChildProgram::poll()
{
    char bytes[512];
    ssize_t got;
    while (output >= 0 && (got = read(output, bytes, sizeof(bytes))) > 0)
        text.append(bytes, (size_t)got);
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid)
        pid = -1;
    return pid < 0;
}

bool ChildProgram::exitedWithZero() const
{
    // The initial status of -1 does not read as a normal exit, so a child that was never started
    // gives false.
    return pid < 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildProgram::~ChildProgram()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (output >= 0)
        close(output);
}

int freePeerPort()
{
    // Port 0 lets the system pick a TCP port. UDP is then tried on the same number while the TCP
    // socket still holds it, and a clash starts another attempt.
    for (int attempt = 0; attempt < 20; attempt++) {
        int tcp = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t size = sizeof(address);
        if (bind(tcp, (sockaddr*)&address, size) != 0 || getsockname(tcp, (sockaddr*)&address, &size) != 0) {
            close(tcp);
            continue;
        }
        int udp = socket(AF_INET, SOCK_DGRAM, 0);
        bool free = bind(udp, (sockaddr*)&address, sizeof(address)) == 0;
        int port = ntohs(address.sin_port);
        close(udp);
        close(tcp);
        if (free)
            return port;
    }
    return 0;
}

void writeNetworkSettings(const std::string& folder, int peerPort, int lobbyPort)
{
    char text[300];
    snprintf(text, sizeof(text),
             "peer-port %d\nlan-search 127.0.0.1:%d\nlan-broadcast 0\nroom-server 127.0.0.1\nlobby-port %d\n", peerPort,
             peerPort, lobbyPort);
    // The initdata folder must exist already; opening the stream does not create it.
    std::ofstream(folder + "/initdata/network.cfg") << text;
}
