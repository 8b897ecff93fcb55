/*
 * Gives tests a throwaway working directory, catches dialogs and termination through the program's
 * replaceable function pointers, and runs child programs with their output collected. The guards
 * work by scope: a constructor installs and the destructor puts back. What they change, the
 * current directory and the hooks, belongs to the whole process. Sample data is built by running
 * the data tool as such a child.
 */
#include "tests/support/test_support.h"

#include "foundation/platform/error_reporter.h"
#include "foundation/platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A result other than zero stops the walk, so the first entry that cannot be removed ends the
// clean-up.
static int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

TempDataDir::TempDataDir()
{
    // A writable array, because mkdtemp puts the chosen name into it.
    char pattern[] = "/tmp/vemo-test-XXXXXX";
    folder = mkdtemp(pattern);
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd)))
        previous = cwd;
    if (chdir(folder.c_str()) != 0)
        abort();
}

TempDataDir::~TempDataDir()
{
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        abort();
    // FTW_DEPTH visits a folder after its contents, as remove needs it empty; FTW_PHYS removes
    // symbolic links themselves instead of following them.
    nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

static void makeParents(const std::string& path)
{
    // For /tmp/a/b.txt this tries /tmp and then /tmp/a. Starting at 1 passes over the root, and a
    // folder that exists already just makes mkdir fail, which does not matter.
    for (size_t i = 1; i < path.size(); i++)
        if (path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0755);
}

void TempDataDir::write(const std::string& name, const std::string& bytes) const
{
    std::string path = folder + "/" + name;
    makeParents(path);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void TempDataDir::write(const std::string& name, const std::vector<unsigned char>& bytes) const
{
    write(name, std::string(bytes.begin(), bytes.end()));
}

// The box hooks are plain functions without a context argument, so they find the capture here; one
// capture can be active at a time.
static CapturedReports* activeCapture = nullptr;

static void captureBox(const char* text, const char* caption)
{
    activeCapture->reports.push_back({caption ? caption : "", text ? text : ""});
}

static void captureErrorBox(const char* header, const char* body)
{
    // The error box gets its header first, the message box its text first, hence the swap.
    captureBox(body, header);
}

CapturedReports::CapturedReports()
{
    activeCapture = this;
    messageBoxFunction = captureBox;
    errorBoxFunction = captureErrorBox;
}

CapturedReports::~CapturedReports()
{
    activeCapture = nullptr;
    messageBoxFunction = defaultMessageBox;
    errorBoxFunction = showErrorBox;
}

static void throwTermination(int code)
{
    // The exception unwinds out of the code that asked to terminate, so nothing after that request
    // runs.
    throw ProgramTerminated{code};
}

TerminationTrap::TerminationTrap()
{
    terminationFunction = throwTermination;
}

TerminationTrap::~TerminationTrap()
{
    terminationFunction = nullptr;
}

int runProgram(const std::vector<std::string>& argv, const std::string& folder, std::string* output,
               int timeoutSeconds)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // These pointers borrow the strings of argv, which must outlive the spawn.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child inherits the current directory, so the parent steps into the folder for the spawn
    // and back out at once. A relative program path is therefore looked up from that folder.
    char cwd[4096];
    if (!getcwd(cwd, sizeof(cwd)) || chdir(folder.c_str()) != 0)
        return -1;
    pid_t pid;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    if (chdir(cwd) != 0)
        abort();
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    std::string text;
    char buffer[4096];
    // Without blocking, a silent child cannot hold up the timeout.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    int waited = 0;
    for (int elapsedMs = 0;; elapsedMs += 10) {
        ssize_t got;
        // Drained on each turn, or a child with much output would block on a full pipe and not
        // exit.
        while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
            text.append(buffer, (size_t)got);
        waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid)
            break;
        // Only the sleeps are counted, so the real limit is slightly longer. A child killed here
        // has no exit status, and the result is -1.
        if (elapsedMs > timeoutSeconds * 1000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            text += "\n[timed out]\n";
            break;
        }
        usleep(10000);
    }
    ssize_t got;
    // Takes what the child wrote between the last drain and its exit.
    while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, (size_t)got);
    close(pipeFds[0]);
    if (output)
        *output = text;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

bool buildSampleData(const std::string& folder)
{
    std::string output;
    int status = runProgram({VEMO_DATA_TOOL, "build", folder}, ".", &output);
    if (status != 0)
        fprintf(stderr, "%s", output.c_str());
    return status == 0;
}

bool buildSampleDataInto(const std::vector<std::string>& folders)
{
    if (folders.empty() || !buildSampleData(folders[0]))
        return false;
    std::error_code error;
    // The first failed copy ends the loop, and the folders after it are left alone.
    for (size_t i = 1; i < folders.size() && !error; i++)
        std::filesystem::copy(folders[0], folders[i], std::filesystem::copy_options::recursive, error);
    if (error)
        fprintf(stderr, "copying the sample data: %s\n", error.message().c_str());
    return !error;
}
