/*
 * Synthesizes a fixed set of sounds into WAV files, then writes a table that links numeric ids to
 * the paths of those files. One constant array drives both steps: each row joins an id and a path
 * to the recipe its samples are made from. writeSampleSounds walks the rows in order, writes each
 * wave and notes the rows whose id is not negative. The table goes out last, so a wave that fails
 * leaves it unwritten. The loop knows nothing about individual sounds, so a new one needs a row
 * here and, if it is played by number, an id in the header.
 */
#include "tools/writers/sample_sounds.h"

#include "tools/writers/sound_table_writer.h"
#include "tools/writers/wave_writer.h"

// shape, start Hz, end Hz, seconds, amplitude, attack, decay, seed
const SampleSound sampleSounds[] = {
    {-1, "sound/if_menu_select.wav", {SYNTH_SWEEP, 700, 1100, 0.12f, 0.6f, 0.005f, 0.08f, 1}},
    {-1, "sound/if_menu_cancel.wav", {SYNTH_SWEEP, 900, 450, 0.15f, 0.6f, 0.005f, 0.1f, 2}},
    {-1, "sound/if_menu_move.wav", {SYNTH_TONE, 1200, 1200, 0.04f, 0.4f, 0.002f, 0.02f, 3}},
    {-1, "sound/if_tunnel_select.wav", {SYNTH_SWEEP, 400, 1600, 0.35f, 0.6f, 0.01f, 0.25f, 4}},
    {-1, "sound/if_tunnel_in.wav", {SYNTH_NOISE, 300, 3000, 0.8f, 0.5f, 0.3f, 0, 5}},
    {-1, "sound/if_tunnel_out.wav", {SYNTH_NOISE, 3000, 300, 0.8f, 0.5f, 0.02f, 0.5f, 6}},
    {-1, "sound/if_error.wav", {SYNTH_SQUARE, 220, 220, 0.3f, 0.5f, 0.005f, 0, 7}},
    {-1, "sound/if_negative.wav", {SYNTH_SQUARE, 330, 260, 0.25f, 0.5f, 0.005f, 0.2f, 8}},
    {-1, "sound/if_arm_equip.wav", {SYNTH_NOISE, 2500, 600, 0.15f, 0.7f, 0.002f, 0.05f, 9}},
    {-1, "sound/if_arm_equipslide.wav", {SYNTH_NOISE, 800, 2500, 0.3f, 0.5f, 0.05f, 0.2f, 10}},

    {SOUND_MENU_BLIP, "sound/menu_blip.wav", {SYNTH_SQUARE, 880, 880, 0.08f, 0.4f, 0.002f, 0.05f, 11}},
    {SOUND_CONNECT, "sound/connect.wav", {SYNTH_SWEEP, 440, 880, 0.3f, 0.6f, 0.01f, 0.2f, 12}},
    {SOUND_HIT_CONFIRM, "sound/hit_confirm.wav", {SYNTH_TONE, 1500, 1500, 0.06f, 0.5f, 0.002f, 0.03f, 13}},
    {SOUND_DAMAGED, "sound/damaged.wav", {SYNTH_NOISE, 2000, 300, 0.25f, 0.8f, 0.002f, 0.1f, 14}},
    {SOUND_DESTROYED, "sound/destroyed.wav", {SYNTH_NOISE, 800, 60, 1.2f, 0.9f, 0.005f, 0.5f, 15}},
    {SOUND_TAKE_LEAD, "sound/take_lead.wav", {SYNTH_SWEEP, 660, 1320, 0.4f, 0.6f, 0.01f, 0.3f, 16}},
    {SOUND_BOOST_LOW, "sound/boost_low.wav", {SYNTH_SQUARE, 300, 300, 0.15f, 0.4f, 0.005f, 0, 17}},
    {SOUND_THREAT, "sound/threat.wav", {SYNTH_SQUARE, 1200, 1200, 0.12f, 0.5f, 0.002f, 0, 18}},
    {SOUND_LOCK_ON, "sound/lock_on.wav", {SYNTH_TONE, 2000, 2000, 0.05f, 0.5f, 0.002f, 0, 19}},
    {SOUND_ITEM_AWAY, "sound/item_away.wav", {SYNTH_SWEEP, 600, 300, 0.15f, 0.5f, 0.005f, 0.1f, 20}},
    {SOUND_LIMIT_REACHED, "sound/limit_reached.wav", {SYNTH_SQUARE, 520, 520, 0.6f, 0.5f, 0.01f, 0.4f, 21}},
    {SOUND_GAME_END, "sound/game_end.wav", {SYNTH_SWEEP, 880, 220, 0.8f, 0.6f, 0.01f, 0.6f, 22}},
    {SOUND_EXPLOSION_LARGE, "sound/explosion_large.wav", {SYNTH_NOISE, 1500, 40, 1.5f, 1.0f, 0.005f, 0.6f, 23}},
    {SOUND_EXPLOSION_SMALL, "sound/explosion_small.wav", {SYNTH_NOISE, 3000, 100, 0.6f, 0.9f, 0.003f, 0.25f, 24}},

    {SOUND_FIRE_MACHINEGUN, "sound/fire_machinegun.wav", {SYNTH_NOISE, 6000, 2000, 0.08f, 0.8f, 0.001f, 0.03f, 25}},
    {SOUND_FIRE_CANNON, "sound/fire_cannon.wav", {SYNTH_NOISE, 2500, 200, 0.3f, 1.0f, 0.001f, 0.12f, 26}},
    {SOUND_FIRE_LASER, "sound/fire_laser.wav", {SYNTH_SWEEP, 2400, 600, 0.2f, 0.6f, 0.002f, 0.1f, 27}},
    {SOUND_FIRE_MISSILE, "sound/fire_missile.wav", {SYNTH_NOISE, 1200, 600, 0.6f, 0.8f, 0.02f, 0.3f, 28}},
    {SOUND_FIRE_ROCKET, "sound/fire_rocket.wav", {SYNTH_NOISE, 1800, 400, 0.45f, 0.8f, 0.01f, 0.2f, 29}},
    {SOUND_FIRE_BEAM, "sound/fire_beam.wav", {SYNTH_HUM, 300, 200, 0.5f, 0.6f, 0.01f, 0.3f, 30}},

    {SOUND_IMPACT_BULLET, "sound/impact_bullet.wav", {SYNTH_NOISE, 4000, 1500, 0.06f, 0.7f, 0.001f, 0.02f, 31}},
    {SOUND_IMPACT_SHELL, "sound/impact_shell.wav", {SYNTH_NOISE, 2000, 150, 0.35f, 0.9f, 0.002f, 0.15f, 32}},
    {SOUND_IMPACT_ENERGY, "sound/impact_energy.wav", {SYNTH_SWEEP, 1800, 200, 0.15f, 0.6f, 0.002f, 0.08f, 33}},
    {SOUND_IMPACT_MISSILE, "sound/impact_missile.wav", {SYNTH_NOISE, 1200, 60, 0.9f, 1.0f, 0.003f, 0.35f, 34}},
    {SOUND_IMPACT_ROCKET, "sound/impact_rocket.wav", {SYNTH_NOISE, 1500, 80, 0.7f, 0.9f, 0.003f, 0.3f, 35}},
    {SOUND_IMPACT_BEAM, "sound/impact_beam.wav", {SYNTH_NOISE, 5000, 3000, 0.1f, 0.6f, 0.002f, 0.05f, 36}},

    {SOUND_PICKUP_AMMO, "sound/pickup_ammo.wav", {SYNTH_SWEEP, 500, 1000, 0.15f, 0.6f, 0.005f, 0.1f, 37}},
    {SOUND_PICKUP_ARMOR, "sound/pickup_armor.wav", {SYNTH_SQUARE, 400, 800, 0.25f, 0.4f, 0.005f, 0.15f, 38}},
    {SOUND_PICKUP_SHIELD, "sound/pickup_shield.wav", {SYNTH_SWEEP, 800, 1600, 0.3f, 0.6f, 0.01f, 0.2f, 39}},
    {SOUND_WARP, "sound/warp.wav", {SYNTH_SWEEP, 200, 2000, 0.6f, 0.6f, 0.02f, 0.4f, 40}},
    {SOUND_ITEM_RESPAWN, "sound/item_respawn.wav", {SYNTH_TONE, 1000, 1000, 0.2f, 0.5f, 0.01f, 0.1f, 41}},

    // Engine sounds repeat every third of a second, so they last a little longer.
    {SOUND_ENGINE_LIGHT, "sound/engine_light.wav", {SYNTH_HUM, 90, 90, 0.4f, 0.4f, 0.02f, 0, 42}},
    {SOUND_ENGINE_MEDIUM, "sound/engine_medium.wav", {SYNTH_HUM, 70, 70, 0.4f, 0.45f, 0.02f, 0, 43}},
    {SOUND_ENGINE_HEAVY, "sound/engine_heavy.wav", {SYNTH_HUM, 55, 55, 0.4f, 0.5f, 0.02f, 0, 44}},
    {SOUND_ENGINE_LIGHT + SOUND_BOOST_OFFSET, "sound/boost_light.wav", {SYNTH_HUM, 150, 160, 0.4f, 0.5f, 0.02f, 0, 45}},
    {SOUND_ENGINE_MEDIUM + SOUND_BOOST_OFFSET, "sound/boost_medium.wav", {SYNTH_HUM, 120, 130, 0.4f, 0.55f, 0.02f, 0, 46}},
    {SOUND_ENGINE_HEAVY + SOUND_BOOST_OFFSET, "sound/boost_heavy.wav", {SYNTH_HUM, 95, 105, 0.4f, 0.6f, 0.02f, 0, 47}},
};

// Derived from the array, so an added row is counted without a second edit. It has to be computed
// here: the header declares the array without a bound, and sizeof does not work on such an
// incomplete type. The extern declaration in the header is also what makes this const visible to
// other sources, as a const at this level is otherwise local to its own.
const int sampleSoundCount = (int)(sizeof(sampleSounds) / sizeof(sampleSounds[0]));

// Returns false at the first write that fails. Waves written before that point are not removed
// here, so a failed run can leave new WAV files beside a table from an earlier run.
bool writeSampleSounds()
{
    // Rows are gathered in array order, not in id order: the first entry is id 9, and the engine
    // sounds with ids 0 to 5 come at the end.
    std::vector<SoundTableEntry> table;
    for (int i = 0; i < sampleSoundCount; i++) {
        const SampleSound& sound = sampleSounds[i];
        // The wave is written before its row is added below, so the table never names a file whose
        // write has reported failure.
        if (!writeWaveFile(sound.path, synthesizeSound(sound.recipe), 1, SYNTH_RATE, 16))
            return false;
        // Zero is a real id (SOUND_ENGINE_LIGHT), so the test must let it through and drop only
        // the -1 rows. For example, boost_heavy.wav has 2 + 3 = 5 and is entered as id 5, while
        // if_error.wav gets a file but no entry. Repeated ids are not looked for here, so a new
        // row needs a number that is still free.
        if (sound.id >= 0)
            table.push_back({sound.id, sound.path});
    }
    // The result of this last write is the result of the whole run.
    return writeSoundTable("Data/Sound.dat", table);
}
