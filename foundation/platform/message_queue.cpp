/*
 * Keeps one queue of messages and feeds it from platform events, timers and polled sockets. A loop
 * calls peekMessage to fill the queue, getMessage to take the front entry and dispatchMessage to
 * hand it to the window or focus procedure. Nothing here runs in the background: timers fall due
 * and sockets are polled only inside peekMessage. The queue, timers and socket slots are file-wide
 * state without locks, so they belong to one thread.
 */
#include "foundation/platform/message_queue.h"

#include "foundation/platform/platform_events.h"
#include "foundation/platform/terminate_signal.h"

#include <SDL2/SDL.h>
#include <cerrno>
#include <deque>
#include <poll.h>
#include <sys/socket.h>

enum { MAX_TIMERS = 16, MAX_NOTICE_SOCKETS = 4 };

struct PlatformTimer {
    int id;
    uint32_t period;
    uint64_t due; // milliseconds on SDL's monotonic tick counter
};

static WindowProcedure windowProcedure;
static WindowProcedure focusProcedure;
static std::deque<WindowMessage> queue;
static PlatformTimer timers[MAX_TIMERS];
static int timerCount;

struct SelectedSocket {
    // -1 marks a free slot.
    int socket = -1;
    uint32_t message = 0;
    bool closed = false; // its close notice went out
};
static SelectedSocket selectedSockets[MAX_NOTICE_SOCKETS];

MessageObserver messageObserver;

void setWindowProcedure(WindowProcedure procedure)
{
    windowProcedure = procedure;
}

// Bypasses the queue, so it overtakes messages already posted; without a procedure the result is
// 0.
intptr_t sendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (messageObserver)
        messageObserver(message, wParam, lParam);
    return windowProcedure ? windowProcedure(message, wParam, lParam) : 0;
}

bool postMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    queue.push_back({message, wParam, lParam});
    return true;
}

// Goes to the back of the queue, so messages posted earlier are still handled before the loop
// ends.
void postQuitMessage(int code)
{
    postMessage(WM_QUIT, (uintptr_t)code, 0);
}

static bool timerPending(int id)
{
    for (const WindowMessage& m : queue)
        if (m.message == WM_TIMER && m.wParam == (uintptr_t)id)
            return true;
    return false;
}

static void runTimers()
{
    uint64_t now = SDL_GetTicks64();
    for (int i = 0; i < timerCount; i++) {
        PlatformTimer& t = timers[i];
        if (now < t.due)
            continue;
        // Counted from now, not from the missed time: with a period of 100 due at 1000, a pass at
        // 1350 posts one message and sets 1450, so a stall causes no burst.
        t.due = now + t.period;
        if (!timerPending(t.id))
            postMessage(WM_TIMER, (uintptr_t)t.id, 0);
    }
}

bool selectSocketNotices(int socket, uint32_t message)
{
    // Frees the socket's old slot first, so it never holds two, and selecting it again clears its
    // closed mark.
    cancelSocketNotices(socket);
    for (SelectedSocket& s : selectedSockets) {
        if (s.socket < 0) {
            s = {socket, message, false};
            return true;
        }
    }
    return false;
}

// Its waiting notice goes too: the socket number may be reused at once.
void cancelSocketNotices(int socket)
{
    for (SelectedSocket& s : selectedSockets) {
        // Free slots hold -1, so a negative socket must not match them.
        if (s.socket != socket || socket < 0)
            continue;
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->message == s.message && it->wParam == (uintptr_t)socket)
                it = queue.erase(it);
            else
                ++it;
        }
        s = SelectedSocket();
    }
}

static bool noticePending(const SelectedSocket& s)
{
    for (const WindowMessage& m : queue)
        if (m.message == s.message && m.wParam == (uintptr_t)s.socket)
            return true;
    return false;
}

// The notice a socket deserves now, 0 for none. A peek tells waiting bytes
// from the end of the stream, which also reads as readable.
static int socketNotice(int socket)
{
    pollfd wait = {socket, POLLIN, 0};
    // The zero timeout keeps the pump from blocking.
    if (poll(&wait, 1, 0) != 1)
        return 0;
    if (wait.revents & POLLNVAL)
        return SOCKET_NOTICE_CLOSE;
    // The peek leaves the byte for the real reader, so while bytes stay unread, a later pass posts
    // another notice once the last was taken.
    char byte;
    ssize_t got = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0)
        return SOCKET_NOTICE_READ;
    // These errors only mean nothing can be read at the moment; any other one, like a result of 0
    // at the stream's end, counts as closed.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return 0;
    return SOCKET_NOTICE_CLOSE;
}

static void postSocketNotices()
{
    for (SelectedSocket& s : selectedSockets) {
        if (s.socket < 0 || s.closed || noticePending(s))
            continue;
        int notice = socketNotice(s.socket);
        if (!notice)
            continue;
        s.closed = notice == SOCKET_NOTICE_CLOSE;
        postMessage(s.message, (uintptr_t)s.socket, notice);
    }
}

bool peekMessage()
{
    runTerminateRequest();
    // Events are pumped before timers and sockets, so in one pass input is queued ahead of their
    // messages.
    pumpPlatformEvents();
    runTimers();
    postSocketNotices();
    return !queue.empty();
}

bool getMessage(WindowMessage* message)
{
    // False here too, with the message left untouched, so only a call after peekMessage returned
    // true can read false as quit.
    if (queue.empty())
        return false;
    *message = queue.front();
    queue.pop_front();
    return message->message != WM_QUIT;
}

// Typed characters are posted as WM_CHAR by the event pump while text input
// runs (the text box is open), so there is nothing to translate.
void translateMessage(const WindowMessage*)
{
}

void setFocusProcedure(WindowProcedure procedure)
{
    focusProcedure = procedure;
}

intptr_t dispatchMessage(const WindowMessage* message)
{
    bool keyboard = message->message == WM_KEYDOWN || message->message == WM_KEYUP || message->message == WM_CHAR;
    if (keyboard && focusProcedure) {
        // This path skips sendMessage, so the observer has to be told here.
        if (messageObserver)
            messageObserver(message->message, message->wParam, message->lParam);
        return focusProcedure(message->message, message->wParam, message->lParam);
    }
    return sendMessage(message->message, message->wParam, message->lParam);
}

void clearMessageQueue()
{
    queue.clear();
    // Timers go along with the messages, but selected sockets stay selected.
    timerCount = 0;
}

bool setTimer(int id, uint32_t milliseconds)
{
    for (int i = 0; i < timerCount; i++) {
        // A known id restarts its countdown with the new period, even when all 16 slots are taken.
        if (timers[i].id == id) {
            timers[i].period = milliseconds;
            timers[i].due = SDL_GetTicks64() + milliseconds;
            return true;
        }
    }
    if (timerCount == MAX_TIMERS)
        return false;
    timers[timerCount++] = {id, milliseconds, SDL_GetTicks64() + milliseconds};
    return true;
}

bool killTimer(int id)
{
    for (int i = 0; i < timerCount; i++) {
        if (timers[i].id == id) {
            // The last timer fills the gap, so the order of timers is not kept.
            timers[i] = timers[--timerCount];
            // A tick already waiting is removed too, so none arrives after the timer is gone.
            for (auto it = queue.begin(); it != queue.end();) {
                if (it->message == WM_TIMER && it->wParam == (uintptr_t)id)
                    it = queue.erase(it);
                else
                    ++it;
            }
            return true;
        }
    }
    return false;
}
