#include "shell/message_table.h"

#include "foundation/platform/data_path.h"
#include "foundation/platform/message_box.h"

#include <cstdio>
#include <cstring>

char messageTable[MESSAGE_LINE_COUNT][MESSAGE_LINE_SIZE];

const char* messageLine(int line)
{
    if (line < 0 || line >= MESSAGE_LINE_COUNT)
        return "";
    return messageTable[line];
}

// A CR LF ending counts as the one line break the file format expects, so
// tables edited on other systems read the same.
static void foldCarriageReturn(char* line)
{
    size_t length = strlen(line);
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
        line[length - 2] = '\n';
        line[length - 1] = 0;
    }
}

// A line longer than a table line is cut: the rest of it is no line of its
// own, or every later text would take the wrong number.
static void skipRestOfLine(FILE* file)
{
    int c;
    while ((c = fgetc(file)) != EOF && c != '\n') {
    }
}

void loadMessageTable()
{
    char path[512];
    snprintf(path, sizeof(path), "%s%s", dataFolder, language == LANGUAGE_KOREAN ? "msgkor.dat" : "msgeng.dat");
    FILE* file = openDataFile(path, "r");
    if (!file) {
        showMessageBox("Text Message Data File Not Found", "ERROR");
        // The first file of the data directory: without it the program was
        // most likely started somewhere else.
        fprintf(stderr, "vemo: no game data in %s; make a data directory with \"vemo-data build DIR\" "
                        "(./run.sh makes ./data) and start vemo inside it\n",
                startDirectory);
        terminateProgram(-1);
    }
    memset(messageTable, 0, sizeof(messageTable));
    int count = 0;
    char line[MESSAGE_LINE_SIZE];
    while (count < MESSAGE_LINE_COUNT) {
        memset(line, 0, sizeof(line));
        if (!fgets(line, sizeof(line), file))
            break;
        foldCarriageReturn(line);
        size_t length = strlen(line);
        if (length > 0 && line[length - 1] != '\n')
            skipRestOfLine(file);
        if ((line[0] == '/' && line[1] == '/') || length <= 1)
            continue;
        // The last character read is the line break; a last line without
        // one loses its last character all the same.
        line[length - 1] = 0;
        memcpy(messageTable[count++], line, length);
    }
    fclose(file);
}
