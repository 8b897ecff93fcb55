/*
 * Feeds a made-up machine and pilot to the builder of the statistics table and compares the
 * finished texts. The fixture resets the globals that the builder reads, and a test changes only
 * what its case needs. Rows are looked up by label, and each lookup builds the table again, so a
 * changed weight or pilot takes effect at once.
 */
#include "tests/arm/arm_fixture.h"
#include "world/character_profile.h"

namespace {

// The statistics of a made-up machine and pilot, a table of rows against
// them.
class StatRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentProfile.face = 2;
        // This points into the global table, so a value changed by a test stays there; clearing
        // all the stats here keeps it from reaching the next test.
        int* p = characterProfiles[2].stats;
        for (int i = 0; i < CHARACTER_STAT_COUNT; i++)
            p[i] = 0;
        p[4] = 10;
        p[6] = 10;
        p[7] = 10;
        // Each unit text carries its own line number, so an expected "u751" also proves which
        // message line was used.
        for (int line : {751, 752, 753, 755, 757, 761})
            snprintf(messageTable[line], MESSAGE_LINE_SIZE, "u%d", line);
        for (int i = 0; i < 6; i++)
            snprintf(messageTable[651 + i], MESSAGE_LINE_SIZE, "rating %d", i);
        armPartStats = ArmPartStats();
        armPartStats.head[0] = 50;
        // A float holds 12.25 exactly, and the tie is printed as 12.2, not 12.3.
        armPartStats.weights[0] = 12.25f;
        armPartStats.chestArmor = 101;
        armPartStats.chestShield = 0;
        armPartStats.leg[0] = 10;
        armPartStats.leg[1] = 40;
        // Negative on purpose: it is shown as it is in row 633 and also lowers the booster's
        // bonus, 10 - 5 = 5.
        armPartStats.leg[2] = -5;
        armPartStats.boosterRating = 2;
        armPartStats.booster[3] = 100;
        armPartStats.booster[4] = 200;
        armPartStats.booster[5] = 50;
        armPartStats.booster[6] = 150;
        armUnitTotals = ArmUnitTotals();
        armUnitTotals.maxLoad = 100;
        // Equal to the maximum load, so without a change by the test there is no overweight
        // penalty.
        armPreviousWeight = 100;
    }
    // The reference points into the shared table, and the next call overwrites it; copy the row to
    // compare two of them.
    const StatRow& row(int kind, int label, bool english = true)
    {
        buildStatRows(kind, english, rows);
        for (int i = 0; i < rows.count; i++)
            if (rows.rows[i].label == label)
                return rows.rows[i];
        // Static, so the reference stays valid after the return when no row has the label.
        static StatRow none;
        return none;
    }
    StatRows rows;
};

TEST_F(StatRowsTest, RowsFormatValueAndBonus)
{
    // The penalty is the overweight share times 2 times a base, taken from the bonus. For the
    // booster the base includes the bonus: at 200 of 100 the share is 1, so 5 - 1 x 2 x (100 + 5)
    // = -205.
    struct Case {
        int kind, label;
        float weight; // of the previous frame, against a maximum load of 100
        const char* value;
        const char* bonus;
    } cases[] = {
        {0, 601, 100, "50.0", " +5.0(u751)"},
        {0, 603, 100, "0(Lv)", ""},
        {0, 606, 100, "12.2(u755)", ""},
        {1, 612, 100, "101", " +10"},       // 10.1 + 0.5, cut
        {1, 613, 100, "0", " +0"},          // a zero bonus takes the plus sign
        {3, 631, 100, "10.0", " +1.00"},    // exactly at the maximum: no penalty
        {3, 631, 105, "10.0", " +0.00"},    // 1 - 0.05 x 2 x 10: the sign of the final number
        {3, 632, 150, "40.0", " -39.00"},   // 1 - 0.5 x 2 x 40
        {3, 633, 100, "-5.0(u753)", ""},
        {4, 641, 100, "rating 2", ""},
        {4, 645, 100, "100.0", " +5.0(u757)"}, // 10 - 5 of the leg
        {4, 645, 200, "100.0", " -205.0(u757)"}, // 5 - 1 x 2 x 105
        {4, 647, 100, "0.0(Ton)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.label << " at " << c.weight);
        armPreviousWeight = c.weight;
        const StatRow& r = row(c.kind, c.label);
        EXPECT_STREQ(r.value, c.value);
        EXPECT_STREQ(r.bonus, c.bonus);
    }
}

TEST_F(StatRowsTest, ANegativeIntegerBonusKeepsOnlyItsMinus)
{
    // Stat 6 feeds the armour bonus: a tenth of 101 is taken away instead of added.
    characterProfiles[2].stats[6] = -10;
    EXPECT_STREQ(row(1, 612).bonus, " -9"); // -10.1 + 0.5 cut toward zero
}

TEST_F(StatRowsTest, EveryKindHasItsRowsInBothLayouts)
{
    struct Case {
        int kind, first, count;
    } cases[] = {{0, 601, 6}, {1, 611, 3}, {2, 621, 6}, {3, 631, 7}, {4, 641, 7}, {5, 671, 10}};
    for (const Case& c : cases)
        for (bool english : {false, true}) {
            SCOPED_TRACE(c.kind);
            buildStatRows(c.kind, english, rows);
            // Stops here on a wrong count, so the loop reads only rows that were filled.
            ASSERT_EQ(rows.count, c.count);
            for (int i = 0; i < c.count; i++)
                EXPECT_EQ(rows.rows[i].label, c.first + i);
        }
}

TEST_F(StatRowsTest, TheBoostRowDiffersByLayoutOnly)
{
    armPreviousWeight = 100;
    // Copies, because the second call rebuilds the table that the first result lies in.
    const StatRow korean = row(4, 646, false);
    const StatRow english = row(4, 646, true);
    EXPECT_STREQ(korean.value, "200.0/150.0/50.0(km/h)");
    EXPECT_STREQ(english.value, "200.0/150.0/50.0u757");
    // Each bonus is a tenth of its speed: 200, 150 and 50 give 20, 15 and 5.
    EXPECT_STREQ(korean.bonus, "+20.0/+15.0/+5.0");
    EXPECT_STREQ(english.bonus, "+20.0/+15.0/+5.0u757");
    EXPECT_EQ(korean.bonusLine, 1);
}

TEST_F(StatRowsTest, TheSummaryShowsTheAssembledMachine)
{
    armUnitTotals.radarRange = 80;
    armUnitTotals.maxAmmo[0] = 100;
    armUnitTotals.maxAmmo[3] = 8;
    armUnitTotals.speed = 90;
    armUnitTotals.boostForward = 2;
    armUnitTotals.boostLeft = 1.5f;
    armUnitTotals.boostBackward = 1;
    armUnitTotals.boostDuration = 3;
    armUnitTotals.boostRechargeTime = 4.5f;
    EXPECT_STREQ(row(5, 671).value, "80.0(m)");
    EXPECT_STREQ(row(5, 676).value, "100/0/0/8");
    // Speed times each boost factor: 90 x 2 = 180, 90 x 1.5 = 135 and 90 x 1 = 90, the last shown
    // with a minus as it points backward.
    EXPECT_STREQ(row(5, 679).value, "180.0/135.0/-90.0(km/h)");
    EXPECT_STREQ(row(5, 680).value, "3.0/4.5(u761)");
    EXPECT_STREQ(row(5, 678).bonus, "");
}

} // namespace
