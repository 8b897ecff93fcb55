// The mission text reader over files of each shape.
#include "world/mission_text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Feeds whole files held in memory to readMissionTextsFrom and checks either the tables it fills
// or the line number it rejects. Each case gets new speaker and text tables, so nothing carries
// over. A badLine of 0 marks a file that must read; otherwise reading must fail at that line and
// the tables are not examined.
struct MissionTextCase {
    const char* name;
    std::string file;
    int badLine; // 0 when the file reads
    // -1 when the case defines no speaker to check.
    int speaker;
    const char* speakerName;
    int text;
    // All four lines of the text; those the file does not give are empty.
    std::vector<std::string> lines;
};

TEST(MissionTextFile, ReadsSpeakersAndTextsAndNamesTheFirstBadLine)
{
    // The longest line allowed: the same line with one more byte is rejected.
    const std::string line64(64, 'x');
    const MissionTextCase cases[] = {
        {"speaker and four lines", "# c\n\nspeaker 7 Chief Kim\ntext 999\n> one\n>\n> three\n> " + line64 + "\n", 0,
         7, "Chief Kim", 999, {"one", "", "three", line64}},
        {"CR LF ends and no final end", "speaker 0 A\r\ntext 3\r\n> line", 0, 0, "A", 3, {"line", "", "", ""}},
        {"a speaker without a name", "speaker 5\n", 0, 5, "", -1, {}},
        {"a later definition replaces the text", "text 2\n> old\n> old\ntext 2\n> new\n", 0, -1, "", 2,
         {"new", "", "", ""}},
        {"a fifth line", "text 1\n> 1\n> 2\n> 3\n> 4\n> 5\n", 6, -1, "", -1, {}},
        {"a line of 65 bytes", "text 1\n> " + line64 + "y\n", 2, -1, "", -1, {}},
        {"a text index beyond the table", "text 1000\n", 1, -1, "", -1, {}},
        {"a speaker index beyond the table", "speaker 100 X\n", 1, -1, "", -1, {}},
        {"a huge index", "speaker 99999999999999999999 X\n", 1, -1, "", -1, {}},
        {"a line before any text", "\n> orphan\n", 2, -1, "", -1, {}},
        {"an index with a sign", "text -1\n", 1, -1, "", -1, {}},
        {"trailing words after a text index", "text 4 more\n", 1, -1, "", -1, {}},
        {"an unknown line", "speaker 1 A\nhello\n", 2, -1, "", -1, {}},
        {"a speaker name too long", "speaker 1 " + std::string(132, 'n') + "\n", 1, -1, "", -1, {}},
    };
    for (const MissionTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SpeakerEntry> speakers(SPEAKER_ENTRY_COUNT);
        std::vector<MissionText> texts(MISSION_TEXT_COUNT);
        int badLine = 0;
        // The size is passed along, as the data may end without a line break.
        int read = readMissionTextsFrom((const uint8_t*)c.file.data(), c.file.size(), speakers.data(), texts.data(),
                                        &badLine);
        EXPECT_EQ(read, c.badLine == 0);
        if (c.badLine) {
            EXPECT_EQ(badLine, c.badLine);
            continue;
        }
        if (c.speaker >= 0) {
            EXPECT_EQ(speakers[c.speaker].defined, 1);
            EXPECT_STREQ((const char*)speakers[c.speaker].data, c.speakerName);
        }
        if (c.text >= 0) {
            EXPECT_EQ(texts[c.text].defined, 1);
            for (int i = 0; i < MISSION_TEXT_LINES; i++)
                EXPECT_EQ(texts[c.text].lines[i], c.lines[i]) << i;
        }
        // Counting the defined texts shows that no entry besides the expected one was touched.
        int defined = 0;
        for (const MissionText& text : texts)
            defined += text.defined;
        EXPECT_EQ(defined, c.text >= 0 ? 1 : 0);
    }
}
