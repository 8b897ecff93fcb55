#pragma once

// Reports of the engine. Every class source file owns one static reporter
// that names its class; the free functions serve code without a class.
// A message report returns; a termination report ends the program with 1.

struct LocalTime {
    int year, month, day, hour, minute, second, milliseconds;
};

typedef void (*ErrorBoxFunction)(const char* header, const char* body);
typedef void (*LocalTimeFunction)(LocalTime* time);

extern ErrorBoxFunction errorBoxFunction;   // showErrorBox unless a test replaces it
extern LocalTimeFunction localTimeFunction; // the system's local time unless a test fixes it

void showErrorBox(const char* header, const char* body);
void readLocalTime(LocalTime* time);

class ErrorReporter {
public:
    explicit ErrorReporter(const char* className);
    virtual ~ErrorReporter();

    void reportMessageBy(const char* format, ...) __attribute__((format(printf, 2, 3)));
    [[noreturn]] void reportTerminationBy(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* className;
};

void reportErrorMessageBy(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void reportErrorTerminationBy(const char* format, ...) __attribute__((format(printf, 1, 2)));
