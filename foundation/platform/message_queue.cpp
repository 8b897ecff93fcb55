#include "foundation/platform/message_queue.h"

#include "foundation/platform/platform_events.h"
#include "foundation/platform/terminate_signal.h"

#include <SDL2/SDL.h>
#include <deque>

enum { MAX_TIMERS = 16 };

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

MessageObserver messageObserver;

void setWindowProcedure(WindowProcedure procedure)
{
    windowProcedure = procedure;
}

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
        t.due = now + t.period;
        if (!timerPending(t.id))
            postMessage(WM_TIMER, (uintptr_t)t.id, 0);
    }
}

bool peekMessage()
{
    runTerminateRequest();
    pumpPlatformEvents();
    runTimers();
    return !queue.empty();
}

bool getMessage(WindowMessage* message)
{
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
        if (messageObserver)
            messageObserver(message->message, message->wParam, message->lParam);
        return focusProcedure(message->message, message->wParam, message->lParam);
    }
    return sendMessage(message->message, message->wParam, message->lParam);
}

void clearMessageQueue()
{
    queue.clear();
    timerCount = 0;
}

bool setTimer(int id, uint32_t milliseconds)
{
    for (int i = 0; i < timerCount; i++) {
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
            timers[i] = timers[--timerCount];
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
