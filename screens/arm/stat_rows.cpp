// The rows of the part statistics box: a label line, the value text and the
// pilot's bonus, the sign chosen on the final number.
#include "screens/arm/arm_screen.h"

#include "shell/pilot_profiles.h"
#include "world/character_profile.h"

#include <cstdio>

static int pilotPercent(int stat)
{
    int face = currentProfile.face;
    // A face outside the profile table reads as profile 0. The stat index isn't checked and must
    // come from a constant within the table.
    if (face < 0 || face >= CHARACTER_PROFILE_COUNT)
        face = 0;
    return characterProfiles[face].stats[stat];
}

// Above the maximum load, never at it. Bonuses are worked out in double, so
// that one that comes to zero is zero and takes the plus sign.
static double overloadShare()
{
    double maxLoad = armUnitTotals.maxLoad;
    if (maxLoad <= 0 || armPreviousWeight <= maxLoad)
        return 0;
    // A unit of weight 60 on a maximum load of 50 gives 10 / 50 = 0.2. The early return also keeps
    // a zero load out of this division.
    return (armPreviousWeight - maxLoad) / maxLoad;
}

static double penalty(double v)
{
    // Twice the overload share is taken off: with a share of 0.2, a value of 10 loses 4.
    return -(overloadShare() * 2 * v);
}

static double speedBonus(double v, double leg)
{
    // Pilot and leg percentages are both taken from the plain value and added, then the overload
    // is charged on the raised value. For v = 100, pilot 10, leg 5 and a share of 0.2, b is 15 and
    // the result is 15 - 0.4 * 115 = -31.
    double b = pilotPercent(4) * 0.01 * v + leg * 0.01 * v;
    return b - overloadShare() * 2 * (v + b);
}

static StatRow& addRow(StatRows& rows, int label)
{
    // The count isn't checked here, so a new row needs room in StatRows and a y in the panel's
    // Korean table. The row is reset because the panel reuses the same StatRows each frame.
    StatRow& row = rows.rows[rows.count++];
    row = StatRow();
    row.label = label;
    return row;
}

static void floatBonus(char* out, double bonus, int unit)
{
    // Only the plus is written by hand, since a negative number prints its own minus. Zero counts
    // as positive and shows as +0.0.
    snprintf(out, STAT_TEXT_SIZE, bonus >= 0 ? " +%.1f(%s)" : " %.1f(%s)", bonus, armMessageLine(unit));
}

static void intBonus(char* out, int percent, int v)
{
    // The added half makes the cast round a positive bonus to the nearest whole: 10 percent of 207
    // is 20.7, plus 0.5 is 21.2, shown as +21.
    int bonus = (int)(percent * 0.01 * v + 0.5);
    snprintf(out, STAT_TEXT_SIZE, bonus >= 0 ? " +%d" : " %d", bonus);
}

static void unitValue(char* out, const char* format, float v, int unit)
{
    char number[32];
    // The number is formatted on its own so that the unit's message text is only ever an argument
    // and a percent sign in it can't be read as a format.
    snprintf(number, sizeof(number), format, v);
    snprintf(out, STAT_TEXT_SIZE, "%s(%s)", number, armMessageLine(unit));
}

static void headRows(StatRows& rows, const ArmPartStats& s)
{
    StatRow* r = &addRow(rows, 601);
    snprintf(r->value, STAT_TEXT_SIZE, "%.1f", s.head[0]);
    floatBonus(r->bonus, pilotPercent(7) * 0.01 * s.head[0], 751);
    r = &addRow(rows, 602);
    snprintf(r->value, STAT_TEXT_SIZE, "%.1f", s.head[1]);
    floatBonus(r->bonus, pilotPercent(7) * 0.01 * s.head[1], 752);
    snprintf(addRow(rows, 603).value, STAT_TEXT_SIZE, "%d(Lv)", s.headRating);
    // Rows that set only a value keep the bonus as addRow reset it.
    unitValue(addRow(rows, 604).value, "%.1f", s.head[2], 753);
    unitValue(addRow(rows, 605).value, "%.1f", s.head[3], 754);
    unitValue(addRow(rows, 606).value, "%.1f", s.weights[0], 755);
}

static void chestRows(StatRows& rows, const ArmPartStats& s)
{
    StatRow* r = &addRow(rows, 611);
    snprintf(r->value, STAT_TEXT_SIZE, "%.1f", s.chestCapacity);
    floatBonus(r->bonus, pilotPercent(8) * 0.01 * s.chestCapacity, 755);
    r = &addRow(rows, 612);
    snprintf(r->value, STAT_TEXT_SIZE, "%d", s.chestArmor);
    intBonus(r->bonus, pilotPercent(6), s.chestArmor);
    r = &addRow(rows, 613);
    snprintf(r->value, STAT_TEXT_SIZE, "%d", s.chestShield);
    intBonus(r->bonus, pilotPercent(6), s.chestShield);
}

static void armRows(StatRows& rows, const ArmPartStats& s)
{
    snprintf(addRow(rows, 621).value, STAT_TEXT_SIZE, "%d(Lv)", s.armRating);
    // Labels 622 to 625 follow the index of the ammunition entry, so the two orders must stay the
    // same.
    for (int i = 0; i < 4; i++)
        unitValue(addRow(rows, 622 + i).value, "%.0f", (float)s.armAmmo[i], 756);
    unitValue(addRow(rows, 626).value, "%.1f", s.weights[2], 755);
}

static void legRows(StatRows& rows, const ArmPartStats& s)
{
    // Both rows share a pilot bonus worked out from leg[0], but each pays the overload on its own
    // value. With pilot 10, leg values 40 and 20 and a share of 0.2, base is 4 and the bonuses are
    // -12.00 and -4.00.
    double base = pilotPercent(4) * 0.01 * s.leg[0];
    for (int i = 0; i < 2; i++) {
        StatRow& r = addRow(rows, 631 + i);
        snprintf(r.value, STAT_TEXT_SIZE, "%.1f", s.leg[i]);
        double bonus = base + penalty(s.leg[i]);
        snprintf(r.bonus, STAT_TEXT_SIZE, bonus >= 0 ? " +%.2f" : " %.2f", bonus);
    }
    // These four are the percentages that boosterRows passes to speedBonus: leg[2] for speed, then
    // leg[3], leg[4] and leg[5] for the boosts.
    for (int i = 2; i < 6; i++)
        unitValue(addRow(rows, 631 + i).value, s.leg[i] >= 0 ? "+%.1f" : "%.1f", s.leg[i], 753);
    unitValue(addRow(rows, 637).value, "%.1f", s.weights[3], 755);
}

static const char* signedFormat(double v, bool slash)
{
    // The slash variant ends a number that another one follows in the same text, so the last
    // number of a list is formatted without it.
    if (slash)
        return v >= 0 ? "+%.1f/" : "%.1f/";
    return v >= 0 ? "+%.1f" : "%.1f";
}

static void boosterRows(StatRows& rows, const ArmPartStats& s, bool english)
{
    snprintf(addRow(rows, 641).value, STAT_TEXT_SIZE, "%s", armMessageLine(651 + s.boosterRating));
    for (int i = 0; i < 3; i++)
        unitValue(addRow(rows, 642 + i).value, "%.1f", s.booster[i], 761);
    StatRow& speed = addRow(rows, 645);
    snprintf(speed.value, STAT_TEXT_SIZE, "%.1f", s.booster[3]);
    floatBonus(speed.bonus, speedBonus(s.booster[3], s.leg[2]), 757);
    StatRow& boost = addRow(rows, 646);
    const char* unit = armMessageLine(757);
    // Both formats take the same four arguments. The Korean one has its unit built in and gets an
    // empty text for the last %s.
    snprintf(boost.value, STAT_TEXT_SIZE, english ? "%.1f/%.1f/%.1f%s" : "%.1f/%.1f/%.1f(km/h)%s", s.booster[4],
             s.booster[6], s.booster[5], english ? unit : "");
    // The order is forward, strafe, backward, so index 6 stands between 4 and 5. The value text
    // above uses the same order, and each bonus has to line up with its value.
    double forward = speedBonus(s.booster[4], s.leg[3]), strafe = speedBonus(s.booster[6], s.leg[4]);
    double backward = speedBonus(s.booster[5], s.leg[5]);
    char parts[3][24];
    snprintf(parts[0], sizeof(parts[0]), signedFormat(forward, true), forward);
    snprintf(parts[1], sizeof(parts[1]), signedFormat(strafe, true), strafe);
    snprintf(parts[2], sizeof(parts[2]), signedFormat(backward, false), backward);
    snprintf(boost.bonus, STAT_TEXT_SIZE, "%s%s%s%s", parts[0], parts[1], parts[2], english ? unit : "");
    // Tells the panel to give this bonus a line of its own instead of setting it beside the value.
    boost.bonusLine = 1;
    snprintf(addRow(rows, 647).value, STAT_TEXT_SIZE, "%.1f(Ton)", s.weights[4]);
}

static void summaryRows(StatRows& rows, const ArmUnitTotals& t)
{
    snprintf(addRow(rows, 671).value, STAT_TEXT_SIZE, "%.1f(m)", t.radarRange);
    snprintf(addRow(rows, 672).value, STAT_TEXT_SIZE, "%d(Lv)", t.headRating);
    snprintf(addRow(rows, 673).value, STAT_TEXT_SIZE, "%d", t.maxArmor);
    snprintf(addRow(rows, 674).value, STAT_TEXT_SIZE, "%d", t.maxShield);
    snprintf(addRow(rows, 675).value, STAT_TEXT_SIZE, "%d(Lv)", t.armRating);
    snprintf(addRow(rows, 676).value, STAT_TEXT_SIZE, "%d/%d/%d/%d", t.maxAmmo[0], t.maxAmmo[1], t.maxAmmo[2],
             t.maxAmmo[3]);
    snprintf(addRow(rows, 677).value, STAT_TEXT_SIZE, "%.2f", t.throttleRate);
    snprintf(addRow(rows, 678).value, STAT_TEXT_SIZE, "%.1f(km/h)", t.speed);
    // The backward product is negated for display: with a speed of 100, a stored share of -0.5
    // shows as 50.0.
    snprintf(addRow(rows, 679).value, STAT_TEXT_SIZE, "%.1f/%.1f/%.1f(km/h)", t.speed * t.boostForward,
             t.speed * t.boostLeft, -(t.speed * t.boostBackward));
    snprintf(addRow(rows, 680).value, STAT_TEXT_SIZE, "%.1f/%.1f(%s)", t.boostDuration, t.boostRechargeTime,
             armMessageLine(761));
}

void buildStatRows(int kind, bool english, StatRows& rows)
{
    // The caller's rows are reused from frame to frame, so the count must start again or the rows
    // would pile up.
    rows.count = 0;
    switch (kind) {
    case 0: headRows(rows, armPartStats); break;
    case 1: chestRows(rows, armPartStats); break;
    case 2: armRows(rows, armPartStats); break;
    case 3: legRows(rows, armPartStats); break;
    case 4: boosterRows(rows, armPartStats, english); break;
    // Any kind other than 0 to 4 shows the totals of the whole unit instead of one part's numbers.
    default: summaryRows(rows, armUnitTotals); break;
    }
}
