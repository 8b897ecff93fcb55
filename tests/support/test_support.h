#pragma once

#include "tools/writers/offscreen_gl.h"

#include <cstdlib>
#include <string>
#include <vector>

// A fresh temporary folder that becomes the current directory (the program
// always runs in its data directory) and is removed with everything in it.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& path() const { return folder; }
    // Writes a file below the folder, making its parent folders.
    void write(const std::string& name, const std::string& bytes) const;
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const;

private:
    std::string folder;
    std::string previous;
};

// Catches every message box and error box while it lives.
class CapturedReports {
public:
    CapturedReports();
    ~CapturedReports();

    struct Report {
        std::string caption; // the box's caption (the report header for error boxes)
        std::string text;
    };
    std::vector<Report> reports;
    const Report* last() const { return reports.empty() ? nullptr : &reports.back(); }
};

// Thrown by the termination hook of `TerminationTrap`, so a fatal report
// returns control to the test.
struct ProgramTerminated {
    int code;
};

class TerminationTrap {
public:
    TerminationTrap();
    ~TerminationTrap();
};

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name(name)
    {
        const char* old = getenv(name);
        hadValue = old != nullptr;
        if (old)
            previous = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (hadValue)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::string previous;
    bool hadValue;
};

// Runs a program with arguments in a folder, no shell; stdout and stderr
// together are returned in `output`. Returns the exit status (-1 on failure).
int runProgram(const std::vector<std::string>& argv, const std::string& folder, std::string* output,
               int timeoutSeconds = 120);

// Makes the sample data directory with the builder; true on success.
bool buildSampleData(const std::string& folder);
// The same data directory in every folder: built once, copied into the
// rest (the builder is deterministic), for tests of many whole programs.
bool buildSampleDataInto(const std::vector<std::string>& folders);
