// Synthesises the game's sound effects into content/sounds/ as short WAV files (mono, 22050 Hz,
// 16-bit). Everything is generated from fixed seeds, so running it again writes the same bytes.
//
// Regenerate after changing a recipe below:
//   BUILD_DIR=build scripts/build --target synth_sounds && build/synth_sounds [OUTPUT_DIR]
// OUTPUT_DIR defaults to the content folder's sounds/ directory. Commit the WAV files with the change.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/Application.h"

namespace
{
// Renders a fixed table of sound recipes to WAV files. main takes each entry of Recipes, calls its
// make function to get a buffer of doubles, scales it with Normalise and saves it with WriteWav.
// The Add helpers sum into a buffer that already has its final length and starts as zeros, so
// layers mix by addition and whatever runs past the end is cut. Samples may pass 1.0 while a
// recipe is mixing; amplitudes only matter relative to each other, because Normalise sets the
// final level and must run before WriteWav.
constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<double>;

// A small deterministic generator for noise (the same on every machine).
class Noise
{
public:
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1.
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1u) {}
    // Uniform in [-1, 1).
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2 before the shift down; a state of
        // 2147483648 gives exactly 0.
        return double(m_state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t m_state;
};

// Two-pole state-variable filter; the cutoff may change every sample.
class Filter
{
public:
    struct Out
    {
        double low, band, high;
    };
    Out Step(double in, double cutoffHz, double resonance)
    {
        // The cutoff is held to RATE / 6 = 3675 Hz, where f reaches 2 * sin(PI / 6) = 1. Larger
        // steps push this kind of filter towards instability.
        double f = 2.0 * std::sin(PI * std::min(cutoffHz, RATE / 6.0) / RATE);
        // q is the damping: more resonance means less of it and a sharper peak. The floor of 0.5
        // caps q at 2 and rules out a division by zero.
        double q = 1.0 / std::max(resonance, 0.5);
        // The order matters: low uses the band value of the previous sample, high uses the new
        // low, and band then uses the new high.
        m_low += f * m_band;
        double high = in - m_low - q * m_band;
        m_band += f * high;
        return {m_low, m_band, high};
    }

private:
    // State carried from sample to sample, so each independent sound needs its own Filter.
    double m_low = 0, m_band = 0;
};

// Truncates to whole samples: 0.045 s is 992.25 and gives 992. A start time can therefore round
// down, making the first t in the loops below very slightly negative.
int Length(double seconds) { return int(seconds * RATE); }
double TimeOf(int i) { return double(i) / RATE; }

// Attack then exponential decay with the given time constant.
double Envelope(double t, double attack, double decay)
{
    // Both branches give 1 at t == attack, so the level has no step there. One decay constant
    // later it is down to about 0.37.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Adds a decaying sine partial starting at `start` seconds.
void AddPartial(Samples& s, double start, double freq, double amp, double decay, double attack = 0.002)
{
    double phase = 0;
    // There is no length parameter: the partial rings until the buffer ends, and a start beyond
    // the end adds nothing.
    for (int i = Length(start); i < int(s.size()); ++i)
    {
        double t = TimeOf(i) - start;
        phase += 2 * PI * freq / RATE;
        s[size_t(i)] += amp * Envelope(t, attack, decay) * std::sin(phase);
    }
}

// A bell-like note: a fundamental with a few inharmonic partials, higher ones dying faster.
void AddBell(Samples& s, double start, double freq, double amp, double decay)
{
    const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double levels[] = {1.0, 0.45, 0.3, 0.18, 0.1};
    // The fifth partial decays 1 + 0.7 * 4 = 3.8 times faster than the fundamental. Partials must
    // stay below half of RATE, 11025 Hz, or they fold back as false tones; the highest bell used,
    // 1568 Hz, tops out at about 8467 Hz.
    for (int k = 0; k < 5; ++k) AddPartial(s, start, freq * ratios[k], amp * levels[k], decay / (1.0 + 0.7 * k));
}

// A plucked note (a quickly decaying sine with its octave), for the short music phrases.
void AddPluck(Samples& s, double start, double freq, double amp, double decay)
{
    // The two overtones are quieter and die sooner, so the note starts bright and turns mellow.
    // The 4 ms attack is twice the default and softens the onset.
    AddPartial(s, start, freq, amp, decay, 0.004);
    AddPartial(s, start, freq * 2, amp * 0.3, decay * 0.5, 0.004);
    AddPartial(s, start, freq * 3, amp * 0.12, decay * 0.3, 0.004);
}

// A thud: a sine falling in pitch, under a short low-passed noise burst.
void AddThud(Samples& s, double start, double fromHz, double toHz, double amp, double decay, uint32_t seed)
{
    Noise noise(seed);
    Filter lp;
    double phase = 0;
    for (int i = Length(start); i < int(s.size()); ++i)
    {
        double t = TimeOf(i) - start;
        // The pitch closes in on toHz with a 40 ms time constant: from 220 to 90 Hz it has reached
        // about 138 Hz after 40 ms.
        double freq = toHz + (fromHz - toHz) * std::exp(-t / 0.04);
        // The phase is summed step by step because freq changes; computing it as freq * t would
        // bend the pitch wrongly.
        phase += 2 * PI * freq / RATE;
        double body = std::sin(phase) * Envelope(t, 0.003, decay);
        double burst = lp.Step(noise.Next(), 900, 0.7).low * Envelope(t, 0.001, 0.02);
        s[size_t(i)] += amp * (0.85 * body + 0.9 * burst);
    }
}

// A click: a few milliseconds of bright noise and a high blip.
void AddClick(Samples& s, double start, double freq, double amp, uint32_t seed)
{
    Noise noise(seed);
    Filter hp;
    // Stops after 30 ms, when the slower of the two decays, the 8 ms blip, is down to about 2
    // percent.
    for (int i = Length(start); i < std::min(int(s.size()), Length(start + 0.03)); ++i)
    {
        double t = TimeOf(i) - start;
        double tick = hp.Step(noise.Next(), 3500, 0.8).high * std::exp(-t / 0.003);
        s[size_t(i)] += amp * (0.7 * tick + 0.5 * std::sin(2 * PI * freq * t) * std::exp(-t / 0.008));
    }
}

// A short tone gliding from one pitch to another (interface blips).
void AddBlip(Samples& s, double start, double length, double fromHz, double toHz, double amp)
{
    double phase = 0;
    for (int i = Length(start); i < std::min(int(s.size()), Length(start + length)); ++i)
    {
        double t = TimeOf(i) - start;
        // The loop bound keeps u below 1, which the power of 1.5 below relies on: a negative base
        // there would give NaN.
        double u = t / length;
        phase += 2 * PI * (fromHz + (toHz - fromHz) * u) / RATE;
        // A 4 ms rise avoids a click at the start, and the falling power brings the tone to
        // silence at its end, so blips can follow one another directly.
        double env = std::min(1.0, t / 0.004) * std::pow(1.0 - u, 1.5);
        s[size_t(i)] += amp * env * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
}

// The dart's whoosh: noise through a resonant band-pass whose centre sweeps up and back down.
Samples Whoosh()
{
    Samples s(size_t(Length(0.38)));
    Noise noise(7);
    Filter bp;
    for (size_t i = 0; i < s.size(); ++i)
    {
        double u = double(i) / double(s.size());
        // The exponent 0.7 moves the top of the sweep, 2950 Hz, forward to about 37 percent of the
        // clip instead of the middle.
        double centre = 350 + 2600 * std::sin(PI * std::pow(u, 0.7));
        // Peaks at about 31 percent, a little before the sweep does. It is squared below for
        // softer ends.
        double env = std::sin(PI * std::pow(u, 0.6));
        s[i] = 1.4 * env * env * bp.Step(noise.Next(), centre, 2.5).band;
    }
    return s;
}

// A crate breaking: a dull knock, then several splintering cracks with wooden resonances.
Samples CrateBreak()
{
    Samples s(size_t(Length(0.6)));
    AddThud(s, 0.0, 220, 90, 0.7, 0.09, 11);
    Noise noise(12);
    const double cracks[] = {0.0, 0.035, 0.08, 0.13, 0.21, 0.3};
    for (int c = 0; c < 6; ++c)
    {
        // A fresh filter per crack keeps the ringing of the previous one out, while the shared
        // noise runs on so that no two cracks use the same stretch.
        Filter bp;
        double centre = 900 + 350 * c;
        for (int i = Length(cracks[c]); i < int(s.size()); ++i)
        {
            double t = TimeOf(i) - cracks[c];
            // Later cracks are higher and weaker: the centre climbs from 900 to 2650 Hz as the
            // level drops from 0.55 to 0.25.
            s[size_t(i)] += (0.55 - 0.06 * c) * std::exp(-t / 0.025) * bp.Step(noise.Next(), centre, 3).band;
        }
        AddPartial(s, cracks[c], 310 + 95 * c, 0.18, 0.05);
    }
    return s;
}

// Scales the clip so its largest absolute sample equals peak. A silent or empty clip returns
// early, which avoids dividing by zero.
void Normalise(Samples& s, double peak)
{
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (double& v : s) v *= peak / m;
    // A few milliseconds of fade at the end, so no clip ends in a click.
    int fade = std::min(int(s.size()), Length(0.005));
    // Counts back from the end: the last sample is multiplied by 0, and with the usual 110-sample
    // fade the earliest one by 109/110.
    for (int i = 0; i < fade; ++i) s[s.size() - 1 - size_t(i)] *= double(i) / fade;
}

bool WriteWav(const std::filesystem::path& path, const Samples& s)
{
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // WAV numbers are little-endian; writing byte by byte, lowest first, gives the same file on
    // any host.
    auto u32 = [&out](uint32_t v) { out.put(char(v)).put(char(v >> 8)).put(char(v >> 16)).put(char(v >> 24)); };
    auto u16 = [&out](uint16_t v) { out.put(char(v)).put(char(v >> 8)); };
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36. A clip of 992 samples stores 2020.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(RATE);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must change
    // together with the sample format or channel count.
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // Scaling by 32767 keeps both extremes within int16_t; a peak of 0.89 becomes 29163. The cast
    // to unsigned keeps the bit pattern.
    for (double v : s) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))));
    return bool(out);
}

// The name becomes the file name without its extension, and make returns the raw mix before
// normalising.
struct Recipe
{
    const char* name;
    std::function<Samples()> make;
};

// When adding an entry, make the buffer long enough for its last layer, since the helpers never
// extend it.
std::vector<Recipe> Recipes()
{
    return {
        {"ThrowDart", Whoosh},
        {"EnemyHit1", [] { Samples s(size_t(Length(0.3))); AddThud(s, 0, 160, 62, 1.0, 0.07, 21); return s; }},
        {"EnemyHit2", [] { Samples s(size_t(Length(0.32))); AddThud(s, 0, 190, 70, 1.0, 0.08, 22);
                           AddThud(s, 0.05, 120, 55, 0.4, 0.05, 23); return s; }},
        {"EnemyHit3", [] { Samples s(size_t(Length(0.28))); AddThud(s, 0, 140, 52, 1.0, 0.06, 24); return s; }},
        {"EnemyHit4", [] { Samples s(size_t(Length(0.34))); AddThud(s, 0, 230, 80, 1.0, 0.075, 25);
                           AddClick(s, 0, 1800, 0.3, 26); return s; }},
        {"BarrelHit", CrateBreak},
        {"Win", [] { Samples s(size_t(Length(0.95))); AddBell(s, 0.0, 523.25, 0.5, 0.35);
                     AddBell(s, 0.12, 659.25, 0.5, 0.35); AddBell(s, 0.24, 783.99, 0.6, 0.45); return s; }},
        {"Lose", [] { Samples s(size_t(Length(0.8))); AddBlip(s, 0.0, 0.3, 392, 370, 0.6);
                      // The second blip starts just as the first ends, and stops at 0.78 s, inside
                      // the 0.8 s buffer.
                      AddBlip(s, 0.3, 0.48, 330, 262, 0.6); return s; }},
        {"Start", [] { Samples s(size_t(Length(0.3))); AddBlip(s, 0, 0.3, 300, 900, 0.7); return s; }},
        {"ButtonPositive", [] { Samples s(size_t(Length(0.16))); AddClick(s, 0, 2400, 0.5, 31);
                                AddBlip(s, 0.01, 0.14, 880, 1320, 0.5); return s; }},
        {"ButtonNegative", [] { Samples s(size_t(Length(0.2))); AddClick(s, 0, 1600, 0.5, 32);
                                AddBlip(s, 0.01, 0.18, 330, 220, 0.6); return s; }},
        {"AutoButton", [] { Samples s(size_t(Length(0.045))); AddClick(s, 0, 2600, 1.0, 33); return s; }},
        {"UpgradeButton", [] { Samples s(size_t(Length(0.36))); AddBlip(s, 0.0, 0.1, 523, 560, 0.5);
                               AddBlip(s, 0.1, 0.1, 659, 700, 0.5); AddBlip(s, 0.2, 0.16, 784, 840, 0.6); return s; }},
        {"Talk", [] {
             // Babble: short voiced syllables, a buzzy source through two moving formants.
             Samples s(size_t(Length(0.5)));
             const double starts[] = {0.0, 0.11, 0.2, 0.33};
             const double pitches[] = {210, 250, 190, 230};
             for (int k = 0; k < 4; ++k)
             {
                 // Filters and phase restart for each syllable, so none inherits the ringing of
                 // the one before.
                 Filter f1, f2;
                 double phase = 0;
                 for (int i = Length(starts[k]); i < std::min(int(s.size()), Length(starts[k] + 0.09)); ++i)
                 {
                     double t = TimeOf(i) - starts[k];
                     // Counted in cycles, not radians, so the fractional part gives a sawtooth
                     // from -1 to 1.
                     phase += pitches[k] / RATE;
                     double saw = 2 * (phase - std::floor(phase)) - 1;
                     double env = std::sin(PI * t / 0.09);
                     // Sweeps between 0 and 1 once per syllable, moving the formants over 500 to
                     // 800 and 1400 to 2100 Hz. Adding k starts each syllable at a different
                     // vowel.
                     double vowel = 0.5 + 0.5 * std::sin(2 * PI * t / 0.09 + k);
                     s[size_t(i)] += env * (f1.Step(saw, 500 + 300 * vowel, 4).band +
                                            0.6 * f2.Step(saw, 1400 + 700 * vowel, 5).band);
                 }
             }
             return s;
         }},
        {"NewRecord", [] { Samples s(size_t(Length(0.95))); AddBell(s, 0.0, 659.25, 0.45, 0.3);
                           AddBell(s, 0.1, 783.99, 0.45, 0.3); AddBell(s, 0.2, 1046.5, 0.5, 0.3);
                           AddBell(s, 0.34, 1318.5, 0.6, 0.4); return s; }},
        {"PrizeBoxCoins", [] { Samples s(size_t(Length(0.5))); for (int k = 0; k < 4; ++k)
                               { AddPartial(s, 0.09 * k, 1975.5, 0.35, 0.08); AddPartial(s, 0.09 * k + 0.03, 2637.0, 0.3, 0.07); }
                               return s; }},
        {"PrizeBoxTopReward", [] { Samples s(size_t(Length(0.95))); AddBell(s, 0.0, 784, 0.4, 0.4);
                                   AddBell(s, 0.08, 988, 0.4, 0.4); AddBell(s, 0.16, 1175, 0.4, 0.4);
                                   AddBell(s, 0.24, 1568, 0.5, 0.45); return s; }},
        {"PrizeBoxKeyUnlocked", [] { Samples s(size_t(Length(0.6))); AddClick(s, 0.0, 3000, 0.6, 41);
                                     AddClick(s, 0.06, 2200, 0.6, 42); AddBell(s, 0.12, 1046.5, 0.5, 0.3); return s; }},
        {"MusicMain", [] {
             // One bar that loops: a bass note under a plucked figure.
             Samples s(size_t(Length(1.0)));
             const double notes[] = {392, 494, 587, 494, 440, 523, 659, 523};
             AddPluck(s, 0.0, 98, 0.5, 0.4);
             AddPluck(s, 0.5, 110, 0.5, 0.4);
             // Eight notes 0.125 s apart fill the second exactly. The last is still sounding when
             // the buffer ends, so the fade in Normalise is what smooths the loop point.
             for (int k = 0; k < 8; ++k) AddPluck(s, 0.125 * k, notes[k], 0.35, 0.12);
             return s;
         }},
        {"MusicMenu", [] {
             Samples s(size_t(Length(1.0)));
             const double notes[] = {330, 392, 494, 392};
             AddPluck(s, 0.0, 82.4, 0.5, 0.5);
             // Four notes 0.25 s apart over a single bass note that decays through the whole bar.
             for (int k = 0; k < 4; ++k) AddPluck(s, 0.25 * k, notes[k], 0.35, 0.2);
             return s;
         }},
    };
}
} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : engine::Application::ContentPath() / "sounds";
    std::error_code ec;
    // An existing folder is not an error here, and failures come back in ec instead of being
    // thrown.
    std::filesystem::create_directories(folder, ec);
    if (ec)
    {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const Recipe& recipe : Recipes())
    {
        Samples s = recipe.make();
        // A peak of 0.89 leaves about 1 dB of headroom below full scale.
        Normalise(s, 0.89);
        std::filesystem::path path = folder / (std::string(recipe.name) + ".wav");
        // The first failure ends the run with status 1; files already written stay in place.
        if (!WriteWav(path, s))
        {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%s  %.2f s\n", path.string().c_str(), double(s.size()) / RATE);
    }
    return 0;
}
