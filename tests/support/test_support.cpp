#include "tests/support/test_support.h"

#include "foundation/platform/error_reporter.h"
#include "foundation/platform/message_box.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

TempDataDir::TempDataDir()
{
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
    nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

static void makeParents(const std::string& path)
{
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

static CapturedReports* activeCapture = nullptr;

static void captureBox(const char* text, const char* caption)
{
    activeCapture->reports.push_back({caption ? caption : "", text ? text : ""});
}

static void captureErrorBox(const char* header, const char* body)
{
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

OffscreenGL::OffscreenGL(int w, int h) : width(w), height(h)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* win = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!win)
        return;
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        SDL_DestroyWindow(win);
        return;
    }
    window = win;
    context = ctx;
    glViewport(0, 0, w, h);
}

OffscreenGL::~OffscreenGL()
{
    if (context)
        SDL_GL_DeleteContext((SDL_GLContext)context);
    if (window)
        SDL_DestroyWindow((SDL_Window*)window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGL::readPixel(int x, int y, unsigned char rgba[4]) const
{
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

std::vector<unsigned char> OffscreenGL::readPixels() const
{
    std::vector<unsigned char> pixels((size_t)width * height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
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
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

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
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    int waited = 0;
    for (int elapsedMs = 0;; elapsedMs += 10) {
        ssize_t got;
        while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
            text.append(buffer, (size_t)got);
        waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid)
            break;
        if (elapsedMs > timeoutSeconds * 1000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            text += "\n[timed out]\n";
            break;
        }
        usleep(10000);
    }
    ssize_t got;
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
