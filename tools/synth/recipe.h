#pragma once
// A recipe is the text source of one sound effect or one music loop. The parser turns
// it into a Score: a set of instruments and a flat list of timed notes, plus the few
// settings of the mix. The format is described in assets/audio/README.md.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// "RECIPE:LINE: what is wrong" (LINE 0 for faults of the whole recipe).
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Square, Saw, Additive, Fm, Pluck, Noise };
enum class FilterKind { Low, Band, High };

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;

    // Envelope: linear attack to 1, then an exponential fall towards `sustain` with
    // time constant `decay`; after the gate, an exponential release that reaches
    // silence exactly 6.9 release time constants later (-60 dB).
    double attack = 0.005, decay = 0.25, sustain = 1.0, release = 0.05;
    double gain = 0.5;
    double gate = 1.0;   // share of a note's written length that it is held
    double pitch = 0;    // Hz; the default pitch of beat lines and pitchless notes

    // Additive voices: partial frequency ratios (1, 2, 3... by default) and their
    // amplitudes; every partial above the first decays faster by `hdecay` per second
    // per unit of (ratio - 1), which gives struck and plucked metal its shimmer.
    std::vector<double> harmonics{1.0};
    std::vector<double> partials;
    double hdecay = 0;

    // Two-operator FM: modulator at `ratio` times the pitch, modulation index moving
    // from `index` to `index_end` with time constant `index_decay`.
    double ratio = 1, index = 0, index_end = 0, index_decay = 0.2;

    // Plucked string: time to fall by 60 dB, and the loop filter's dullness (0 bright,
    // 0.5 the classic two-point average).
    double ring = 1.0, damp = 0.5;

    // Noise voices are filtered at the note's pitch (band, low or high pass).
    FilterKind filter = FilterKind::Band;
    double q = 1.0;

    // Shared colour: fixed low- and high-pass (0 = off), white noise mixed into any
    // tone, tanh drive, a second oscillator detuned by cents.
    double lp = 0, hp = 0, noise = 0, drive = 0, detune = 0;

    // Pitch motion: a start offset in semitones falling back to the pitch with time
    // constant `bend_time`; vibrato in semitones, fading in after `vibrato_delay`.
    double bend = 0, bend_time = 0.05;
    double vibrato = 0, vibrato_rate = 5.0, vibrato_delay = 0;
    double tremolo = 0, tremolo_rate = 4.0;

    // Sends to the recipe's echo and reverb.
    double echo = 0, reverb = 0;
};

struct Note {
    int instrument = 0;
    double start = 0;    // beats
    double length = 0;   // beats, before the instrument's gate is applied
    double freq = 0;     // Hz
    double freq_to = 0;  // Hz; when non-zero the pitch glides there over the held part
    double velocity = 1;
};

struct Score {
    std::string name;
    double rate = 44100;
    double peak_db = -1;
    std::uint32_t seed = 1;

    double tempo = 60;    // beats per minute; without a tempo a beat is a second
    int meter = 4;        // beats per bar
    int bars = 0;         // > 0: a loop of this many bars
    double length = 0;    // seconds, for a one-shot sound
    double swing = 0;     // beats by which off-beat eighths are delayed
    double limit_db = 0;  // how far the loudest peaks are pulled down before normalising

    double echo_seconds = 0.375, echo_feedback = 0.35, echo_tone = 3500;
    double reverb_size = 0.75, reverb_damp = 0.35;

    std::vector<Instrument> instruments;
    std::vector<Note> notes;

    bool loop() const { return bars > 0; }
    double beat_seconds() const { return 60.0 / tempo; }
    double total_beats() const { return static_cast<double>(bars) * meter; }
    double duration() const { return loop() ? total_beats() * beat_seconds() : length; }
};

// Parses recipe text; `name` is used in error messages. Throws RecipeError.
Score parse_recipe(const std::string& text, const std::string& name);

// Exposed for the recipe checks: MIDI number of "C4", "F#5", "Bb3" (C4 = 60); throws
// std::invalid_argument on anything else.
int note_number(const std::string& token);
double note_freq(int midi);

}  // namespace synth
