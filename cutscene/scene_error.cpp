/*
 * Turns error codes into fixed texts and, unless asked to be quiet, shows them in a message box
 * and appends them to a log. Reporting returns nothing and does not stop the program itself, so
 * the code that met the error must still deal with it.
 */
#include "cutscene/scene_error.h"

#include "foundation/platform/data_path.h"
#include "foundation/platform/message_box.h"

#include <cstdio>

struct SceneErrorText {
    int code;
    const char* text;
};

static const SceneErrorText sceneErrorTexts[] = {
    {-1, "can not find file."},
    {-2, "there is not enough to get memory"},
    {-3, "version is wrong"},
    {-4, "bmp name count of tpl data is wrong"},
    {-5, "tol_file_data_wrong."},
    {-7, "alpha count overflow in alpha buffer"},
    {-8, "there is not exist face"},
    {-9, "there is not exist vertex"},
    {-11, "file access failed:"},
    {-12, "file extension is wrong."},
    {-13, "file data is wrong."},
    {-100, "break_point:"},
    {5, "Must do OpenGL Render,So Click 'OK' Button"},
    {6, "User Canceled:"},
    {7, "Update All....:"},
};

const char* getSceneErrorText(int code)
{
    // A code without an entry, such as -6, gives null, and callers must be ready for that.
    for (const SceneErrorText& entry : sceneErrorTexts)
        if (entry.code == code)
            return entry.text;
    return nullptr;
}

// A null name turns the log off; message boxes still appear.
const char* sceneErrorLogName = "error.txt";

void reportSceneErrorBy(int code, int quiet, const char* detail)
{
    FILE* log = sceneErrorLogName ? openDataFile(sceneErrorLogName, "a") : nullptr;
    if (!quiet) {
        const char* text = getSceneErrorText(code);
        showMessageBox(text ? text : "", detail ? detail : "Error");
        // Null must not reach %s, so a missing text or detail is written as (null).
        if (log)
            fprintf(log, "%s: %s\n", text ? text : "(null)", detail ? detail : "(null)");
    }
    if (log)
        fclose(log);
}
