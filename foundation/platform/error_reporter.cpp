/*
 * Builds an error report from a timed header and a printf-style body and passes both to a
 * replaceable box function. The member and free functions differ in whether a class is named; they
 * share report(), and the termination forms end the program after it returns. The clock is
 * replaceable too, which makes the header repeatable.
 */
#include "foundation/platform/error_reporter.h"

#include "foundation/platform/message_box.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

enum { HEADER_SIZE = 256, BODY_SIZE = 1024 };

ErrorBoxFunction errorBoxFunction = showErrorBox;
LocalTimeFunction localTimeFunction = readLocalTime;

void readLocalTime(LocalTime* time)
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    // struct tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    time->year = local.tm_year + 1900;
    time->month = local.tm_mon + 1;
    time->day = local.tm_mday;
    time->hour = local.tm_hour;
    time->minute = local.tm_min;
    time->second = local.tm_sec;
    time->milliseconds = (int)(now.tv_usec / 1000);
}

void showErrorBox(const char* header, const char* body)
{
    // The message box takes the text before the caption, the reverse of the order here.
    showMessageBox(body, header);
}

static void formatHeader(char* header, const char* kind, const char* className)
{
    LocalTime t;
    localTimeFunction(&t);
    // Numbers are not padded: a class "Map" gives "Error in Map - Message at 2024/1/5/9:3:7(42)".
    if (className)
        snprintf(header, HEADER_SIZE, "Error in %s - %s at %d/%d/%d/%d:%d:%d(%d)", className, kind,
                 t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds);
    else
        snprintf(header, HEADER_SIZE, "Error %s at %d/%d/%d/%d:%d:%d(%d)", kind,
                 t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds);
}

static void report(const char* kind, const char* className, const char* format, va_list args)
{
    char header[HEADER_SIZE];
    char body[BODY_SIZE];
    formatHeader(header, kind, className);
    vsnprintf(body, sizeof(body), format ? format : "", args);
    // A null box function drops the report, but a termination still goes on to end the program.
    if (errorBoxFunction)
        errorBoxFunction(header, body);
}

// Only the pointer is kept, so the name must outlive the reporter, as a string literal does.
ErrorReporter::ErrorReporter(const char* name) : className(name) {}

ErrorReporter::~ErrorReporter() {}

void ErrorReporter::reportMessageBy(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report("Message", className, format, args);
    va_end(args);
}

void ErrorReporter::reportTerminationBy(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report("Termination", className, format, args);
    va_end(args);
    terminateProgram(1);
}

void reportErrorMessageBy(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report("Message", nullptr, format, args);
    va_end(args);
}

void reportErrorTerminationBy(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report("Termination", nullptr, format, args);
    va_end(args);
    terminateProgram(1);
}
