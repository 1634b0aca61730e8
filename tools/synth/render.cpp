#include "tools/synth/render.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Releases end at exp(-6.9) (-60 dB); the curve is shifted so it meets zero exactly.
constexpr double kReleaseSpan = 6.9;

// ---- building blocks ----

class SineTable {
public:
    static constexpr int kBits = 12;
    static constexpr std::uint32_t kSize = 1u << kBits;
    SineTable() {
        for (std::uint32_t i = 0; i <= kSize; ++i)
            table_[i] = std::sin(kTwoPi * static_cast<double>(i) / static_cast<double>(kSize));
    }
    // sin(2 pi * phase) with the phase as a 32-bit fraction of a cycle, which wraps
    // for free and keeps long notes exactly in tune.
    double operator()(std::uint32_t phase) const {
        const std::uint32_t i = phase >> (32 - kBits);
        const double f = static_cast<double>(phase & ((1u << (32 - kBits)) - 1)) * (1.0 / (1u << (32 - kBits)));
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    std::array<double, kSize + 1> table_{};
};

const SineTable kSineTable;
inline const SineTable& sine() { return kSineTable; }

// Small, fast and the same on every machine, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }  // [-1, 1)

private:
    std::uint64_t s_;
};

// Topology-preserving state-variable filter: stable while its cutoff moves.
class Svf {
public:
    void set(double freq, double q, double rate) {
        const double f = std::clamp(freq, 10.0, rate * 0.45);
        g_ = std::tan(kPi * f / rate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // Returns low, band (unity gain at the centre) or high pass.
    double step(double v0, FilterKind kind) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (kind) {
            case FilterKind::Low: return v2;
            case FilterKind::Band: return k_ * v1;
            case FilterKind::High: return v0 - k_ * v1 - v2;
        }
        return v2;
    }

private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// A per-sample phase step as a 32-bit fraction of a cycle (steps of a cycle or more
// wrap, as the phase itself does).
std::uint32_t phase_step(double cycles) {
    // Through a signed 64-bit integer: one instruction, where unsigned takes several.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(cycles * 4294967296.0));
}

double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// ---- one oscillator of a voice (a voice with detune runs two) ----

class Oscillator {
public:
    Oscillator(const Instrument& in, double rate, double top_freq, std::uint64_t seed)
        : in_(in), rate_(rate), rng_(seed) {
        if (in.wave == Wave::Additive) {
            for (std::size_t k = 0; k < in.harmonics.size(); ++k) {
                const double r = in.partials.empty() ? static_cast<double>(k + 1) : in.partials[k];
                if (r * top_freq >= rate * 0.45) continue;  // would fold back as noise
                partials_.push_back({r, in.harmonics[k], std::exp(-in.hdecay * std::max(0.0, r - 1) / rate), 0u, 0u});
            }
        } else if (in.wave == Wave::Triangle) {
            for (int k = 1; k <= 15 && k * top_freq < rate * 0.45; k += 2) {
                const double sign = ((k - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
                partials_.push_back({static_cast<double>(k), sign * 8.0 / (kPi * kPi * k * k), 1.0, 0u, 0u});
            }
        } else if (in.wave == Wave::Fm) {
            index_ = in.index - in.index_end;
            index_fall_ = std::exp(-1.0 / (in.index_decay * rate));
        }
    }

    // Plucked strings are tuned once: the delay line fixes the pitch.
    void start_pluck(double freq) {
        const double s = in_.damp;
        period_ = std::max(2.0, rate_ / freq - s);
        const std::size_t n = static_cast<std::size_t>(std::ceil(period_)) + 4;
        line_.assign(n, 0.0);
        // Loop gain so that the fundamental falls by 60 dB in `ring` seconds,
        // allowing for what the loop filter already takes away.
        const double w = kTwoPi * freq / rate_;
        const double filter_gain = std::sqrt((1 - s) * (1 - s) + s * s + 2 * s * (1 - s) * std::cos(w));
        loop_gain_ = std::min(0.99999, std::pow(10.0, -3.0 / (in_.ring * freq)) / filter_gain);
        // The excitation: a burst of noise one period long, softened by the same
        // dullness, with its mean taken out so the string does not start off-centre,
        // and scaled to a peak of 1 so a string's gain means what it does elsewhere.
        const std::size_t len = static_cast<std::size_t>(period_);
        std::vector<double> burst(len);
        double lp = 0, mean = 0;
        for (double& b : burst) {
            lp += (1.0 - s) * (rng_.uniform() - lp);
            b = lp;
            mean += lp;
        }
        mean /= static_cast<double>(len);
        double peak = 0;
        for (double& b : burst) {
            b -= mean;
            peak = std::max(peak, std::fabs(b));
        }
        for (std::size_t i = 0; i < len; ++i) line_[i] = peak > 0 ? burst[i] / peak : 0.0;
        write_ = len;
        preload_ = len;
        whole_ = static_cast<std::size_t>(period_);
        frac_ = period_ - static_cast<double>(whole_);
    }

    double next(double freq) {
        if (freq != freq_) retune(freq);
        const double dt = dt_;
        double out = 0;
        switch (in_.wave) {
            case Wave::Sine: out = sine()(phase_); break;
            case Wave::Square: {
                const double t = phase_ * kInv32;
                out = (t < 0.5 ? 1.0 : -1.0) + poly_blep(t, dt);
                out -= poly_blep(static_cast<std::uint32_t>(phase_ + 0x80000000u) * kInv32, dt);
                out *= 0.7;
                break;
            }
            case Wave::Saw: {
                const double t = phase_ * kInv32;
                out = 0.7 * (2 * t - 1 - poly_blep(t, dt));
                break;
            }
            case Wave::Triangle:
            case Wave::Additive:
                for (Partial& p : partials_) {
                    if (p.amp == 0) continue;
                    if (std::fabs(p.amp) < 1e-6) p.amp = 0;  // died away: stop paying for it
                    out += p.amp * sine()(p.phase);
                    p.amp *= p.fall;
                    p.phase += p.step;
                }
                break;
            case Wave::Fm: {
                const double index = in_.index_end + index_;
                index_ *= index_fall_;
                // The modulation shifts the carrier's phase by index radians at most.
                const double shift = index * sine()(mod_phase_) * (4294967296.0 / kTwoPi);
                out = sine()(phase_ + static_cast<std::uint32_t>(static_cast<std::int64_t>(shift)));
                mod_phase_ += mod_step_;
                break;
            }
            case Wave::Pluck: out = pluck(); break;
            case Wave::Noise: out = rng_.uniform(); break;
        }
        phase_ += step_;
        return out;
    }

private:
    static constexpr double kInv32 = 1.0 / 4294967296.0;
    struct Partial {
        double ratio, amp, fall;
        std::uint32_t phase, step;
    };

    // Phase steps change only with the pitch, which most notes hold.
    void retune(double freq) {
        freq_ = freq;
        dt_ = freq / rate_;
        step_ = phase_step(dt_);
        mod_step_ = phase_step(in_.ratio * dt_);
        for (Partial& p : partials_) p.step = phase_step(p.ratio * dt_);
    }

    double pluck() {
        if (preload_ > 0) {  // the burst itself sounds first
            --preload_;
            return line_[write_ - preload_ - 1];
        }
        // Read one period back with linear interpolation, average with the sample
        // before it (the loop filter), scale, write.
        const std::size_t n = line_.size();
        auto at = [&](std::size_t d) { return line_[write_ >= d ? write_ - d : write_ + n - d]; };
        const double a = at(whole_) * (1 - frac_) + at(whole_ + 1) * frac_;
        const double b = at(whole_ + 1) * (1 - frac_) + at(whole_ + 2) * frac_;
        const double y = loop_gain_ * ((1 - in_.damp) * a + in_.damp * b);
        line_[write_] = y;
        if (++write_ == n) write_ = 0;
        return y;
    }

    const Instrument& in_;
    double rate_;
    Random rng_;
    std::uint32_t phase_ = 0, mod_phase_ = 0, step_ = 0, mod_step_ = 0;
    double freq_ = -1, dt_ = 0;
    double index_ = 0, index_fall_ = 1;
    std::vector<Partial> partials_;
    std::vector<double> line_;
    double period_ = 0, loop_gain_ = 0, frac_ = 0;
    std::size_t write_ = 0, preload_ = 0, whole_ = 0;
};

// ---- envelope ----

class Envelope {
public:
    Envelope(const Instrument& in, double held, double rate)
        : attack_n_(static_cast<long>(std::lround(in.attack * rate))),
          held_n_(std::max(1L, static_cast<long>(std::lround(held * rate)))),
          sustain_(in.sustain),
          decay_fall_(std::exp(-1.0 / (in.decay * rate))),
          release_fall_(std::exp(-1.0 / (in.release * rate))) {}

    double next() {
        double level;
        if (n_ < held_n_) {
            if (n_ < attack_n_) {
                level = static_cast<double>(n_) / static_cast<double>(attack_n_);
            } else {
                level = sustain_ + (1 - sustain_) * decay_;
                decay_ *= decay_fall_;
            }
            held_level_ = level;
        } else {
            level = held_level_ * std::max(0.0, (release_ - kFloor) / (1 - kFloor));
            release_ *= release_fall_;
        }
        ++n_;
        return level;
    }

private:
    static constexpr double kFloor = 0.0010077854290485105;  // exp(-6.9)
    long attack_n_, held_n_;
    double sustain_, decay_fall_, release_fall_;
    double decay_ = 1, release_ = 1, held_level_ = 0;
    long n_ = 0;
};

// ---- one note ----

std::vector<double> render_note(const Score& sc, const Note& note, std::size_t index, std::size_t max_len) {
    const Instrument& in = sc.instruments[static_cast<std::size_t>(note.instrument)];
    const double rate = sc.rate;
    const double held = note.length * sc.beat_seconds() * in.gate;
    // Where the note has fallen to -60 dB it is cut, with a short fade so the cut
    // itself cannot be heard.
    double end = held + kReleaseSpan * in.release;
    if (in.sustain == 0) end = std::min(end, in.attack + kReleaseSpan * in.decay);
    if (in.wave == Wave::Pluck) end = std::min(end, in.ring);
    const std::size_t n = std::min(max_len, static_cast<std::size_t>(std::ceil(end * rate)) + 1);

    const std::uint64_t seed = (static_cast<std::uint64_t>(sc.seed) << 32) ^ (index * 0x2545F4914F6CDD1Dull);
    const double top = std::max(note.freq, note.freq_to) * std::pow(2.0, std::max(0.0, in.bend + in.vibrato) / 12.0);
    std::vector<std::unique_ptr<Oscillator>> osc;
    osc.push_back(std::make_unique<Oscillator>(in, rate, top, seed));
    const double detune = std::pow(2.0, in.detune / 1200.0);
    if (in.detune > 0) osc.push_back(std::make_unique<Oscillator>(in, rate, top * detune, seed + 1));
    const double osc_gain = osc.size() > 1 ? 0.6 : 1.0;
    if (in.wave == Wave::Pluck) {
        osc[0]->start_pluck(note.freq);
        if (osc.size() > 1) osc[1]->start_pluck(note.freq * detune);
    }

    Envelope env(in, held, rate);
    Random noise(seed ^ 0xA5A5A5A5ull);
    Svf tone_filter, low, high;
    const bool moving = note.freq_to > 0 || in.bend != 0 || in.vibrato > 0;
    if (in.wave == Wave::Noise) tone_filter.set(note.freq, in.q, rate);
    if (in.lp > 0) low.set(in.lp, 0.7071, rate);
    if (in.hp > 0) high.set(in.hp, 0.7071, rate);
    const double drive_norm = in.drive > 0 ? std::tanh(in.drive) : 1.0;
    const double glide = note.freq_to > 0 ? std::log(note.freq_to / note.freq) : 0.0;
    const double amp = in.gain * note.velocity * osc_gain;

    std::vector<double> out(n);
    double freq = note.freq;  // moving pitches are followed every fourth sample
    const double inv_rate = 1.0 / rate;
    // The tremolo starts at full level: its sine starts a quarter cycle in.
    std::uint32_t vibrato_phase = 0, tremolo_phase = 0x40000000u;
    const std::uint32_t vibrato_step = phase_step(in.vibrato_rate * inv_rate);
    const std::uint32_t tremolo_step = phase_step(in.tremolo_rate * inv_rate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * inv_rate;
        if (moving && (i & 3) == 0) {
            double semis = 0;
            if (in.bend != 0) semis += in.bend * std::exp(-t / in.bend_time);
            if (in.vibrato > 0) {
                const double fade = in.vibrato_delay > 0 ? std::min(1.0, t / in.vibrato_delay) : 1.0;
                semis += in.vibrato * fade * sine()(vibrato_phase);
            }
            double f = note.freq * std::exp2(semis / 12.0);
            if (glide != 0) f *= std::exp(glide * std::min(1.0, held > 0 ? t / held : 1.0));
            freq = f;
            if (in.wave == Wave::Noise) tone_filter.set(freq, in.q, rate);
        }
        double x = osc[0]->next(freq);
        if (osc.size() > 1) x += osc[1]->next(freq * detune);
        if (in.wave == Wave::Noise) x = tone_filter.step(x, in.filter);
        if (in.noise > 0) x += in.noise * noise.uniform();
        if (in.lp > 0) x = low.step(x, FilterKind::Low);
        if (in.hp > 0) x = high.step(x, FilterKind::High);
        if (in.drive > 0) x = std::tanh(in.drive * x) / drive_norm;
        if (in.tremolo > 0) x *= 1 - in.tremolo * (0.5 - 0.5 * sine()(tremolo_phase));
        vibrato_phase += vibrato_step;
        tremolo_phase += tremolo_step;
        out[i] = x * env.next() * amp;
    }
    const std::size_t fade = std::min(n, static_cast<std::size_t>(rate * 0.005));
    for (std::size_t i = 0; i < fade; ++i) out[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    return out;
}

// ---- the shared effects ----

// Runs a stateful effect over a buffer. For a loop the buffer is fed twice and the
// second pass kept, which is the effect's steady answer to the endless loop (its
// tails decay far within one period).
template <class Step>
std::vector<double> apply(const std::vector<double>& in, bool loop, Step step) {
    std::vector<double> out(in.size());
    if (loop)
        for (double x : in) (void)step(x);
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = step(in[i]);
    return out;
}

std::vector<double> echo(const Score& sc, const std::vector<double>& send) {
    const auto delay = static_cast<std::size_t>(std::max(1L, std::lround(sc.echo_seconds * sc.rate)));
    std::vector<double> line(delay, 0.0);
    std::size_t pos = 0;
    const double a = 1 - std::exp(-kTwoPi * sc.echo_tone / sc.rate);
    double lp = 0;
    return apply(send, sc.loop(), [&](double x) {
        const double out = line[pos];
        lp += a * (out - lp);  // each repeat a little duller than the one before
        line[pos] = x + sc.echo_feedback * lp;
        if (++pos == delay) pos = 0;
        return out;
    });
}

// A mono reverb of eight damped combs into four all-passes (the Schroeder layout).
std::vector<double> reverb(const Score& sc, const std::vector<double>& send) {
    static const int kComb[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kPass[4] = {556, 441, 341, 225};
    const double scale = sc.rate / 44100.0;
    struct Comb {
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0;
    };
    struct Pass {
        std::vector<double> buf;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs(8);
    std::vector<Pass> passes(4);
    for (int i = 0; i < 8; ++i)
        combs[static_cast<std::size_t>(i)].buf.assign(static_cast<std::size_t>(std::lround(kComb[i] * scale)), 0.0);
    for (int i = 0; i < 4; ++i)
        passes[static_cast<std::size_t>(i)].buf.assign(static_cast<std::size_t>(std::lround(kPass[i] * scale)), 0.0);
    const double feedback = 0.7 + 0.28 * sc.reverb_size;
    const double damp = sc.reverb_damp * 0.4;
    return apply(send, sc.loop(), [&](double x) {
        const double in = x * 0.2;  // eight combs of this feedback sum to about unity loudness
        double sum = 0;
        for (Comb& c : combs) {
            const double y = c.buf[c.pos];
            c.store = y * (1 - damp) + c.store * damp;
            c.buf[c.pos] = in + c.store * feedback;
            if (++c.pos == c.buf.size()) c.pos = 0;
            sum += y;
        }
        for (Pass& p : passes) {
            const double b = p.buf[p.pos];
            p.buf[p.pos] = sum + b * 0.5;
            if (++p.pos == p.buf.size()) p.pos = 0;
            sum = b - sum;
        }
        return sum;
    });
}

// A limiter that sees the whole sound at once: every sample's gain is at most what
// keeps it under the threshold; the gain recovers over `release` going forward and
// eases in over `attack` ahead of each peak going backward, so the loudest peaks are
// held down without a hard edge. A loop's passes run twice round the circle.
void limit(std::vector<double>& mix, double limit_db, bool loop, double rate) {
    const std::size_t n = mix.size();
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    const double threshold = peak * std::pow(10.0, -limit_db / 20.0);
    if (n == 0 || threshold <= 0) return;
    std::vector<double> gain(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::fabs(mix[i]);
        gain[i] = a > threshold ? threshold / a : 1.0;
    }
    const double release = 1 - std::exp(-1.0 / (0.08 * rate));
    const double attack = 1 - std::exp(-1.0 / (0.0015 * rate));
    const std::size_t laps = loop ? 2 : 1;
    double g = 1;
    for (std::size_t k = 0; k < laps * n; ++k) {
        const std::size_t i = k % n;
        g = std::min(gain[i], g + (1 - g) * release);
        gain[i] = g;
    }
    g = 1;
    for (std::size_t k = 0; k < laps * n; ++k) {
        const std::size_t i = n - 1 - k % n;
        g = std::min(gain[i], g + (1 - g) * attack);
        gain[i] = g;
    }
    for (std::size_t i = 0; i < n; ++i) mix[i] *= gain[i];
}

}  // namespace

std::vector<float> render(const Score& sc) {
    const bool loop = sc.loop();
    const auto total = static_cast<std::size_t>(std::lround(sc.duration() * sc.rate));
    std::vector<double> dry(total, 0.0), echo_send(total, 0.0), reverb_send(total, 0.0);
    bool any_echo = false, any_reverb = false;

    auto start_of = [&](const Note& note) {
        return static_cast<std::size_t>(std::lround(note.start * sc.beat_seconds() * sc.rate));
    };
    // Notes are made in parallel a batch at a time and mixed in score order, so the
    // result does not depend on the number of threads, and memory stays bounded.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    constexpr std::size_t kBatch = 64;
    std::vector<std::vector<double>> made(kBatch);
    for (std::size_t first = 0; first < sc.notes.size(); first += kBatch) {
        const std::size_t count = std::min(kBatch, sc.notes.size() - first);
        std::atomic<std::size_t> next{0};
        auto work = [&]() {
            for (std::size_t j; (j = next.fetch_add(1)) < count;) {
                const Note& note = sc.notes[first + j];
                // A loop's note rings for at most one period; a one-shot's stops at its end.
                const std::size_t room = loop ? total : total - std::min(total, start_of(note));
                made[j] = render_note(sc, note, first + j, room);
            }
        };
        std::vector<std::thread> pool;
        for (std::size_t t = 1; t < std::min(threads, count); ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
        for (std::size_t j = 0; j < count; ++j) {
            const Note& note = sc.notes[first + j];
            const Instrument& in = sc.instruments[static_cast<std::size_t>(note.instrument)];
            any_echo = any_echo || in.echo > 0;
            any_reverb = any_reverb || in.reverb > 0;
            const std::size_t start = start_of(note);
            const std::vector<double>& v = made[j];
            std::size_t at = start % total;
            for (double x : v) {
                dry[at] += x;
                echo_send[at] += x * in.echo;
                reverb_send[at] += x * in.reverb;
                if (++at == total) at = 0;  // a one-shot's notes never reach its end
            }
            made[j] = {};
        }
    }

    std::vector<double> mix = dry;
    if (any_echo) {
        const std::vector<double> wet = echo(sc, echo_send);
        for (std::size_t i = 0; i < total; ++i) {
            mix[i] += wet[i];
            reverb_send[i] += wet[i] * 0.5;  // repeats sit in the same room as the notes
        }
    }
    if (any_reverb || any_echo) {
        const std::vector<double> wet = reverb(sc, reverb_send);
        for (std::size_t i = 0; i < total; ++i) mix[i] += wet[i];
    }

    // Take out any offset (a lopsided wave, a noise burst), as a loop would carry it
    // round and round: a gentle 15 Hz high-pass.
    const double r = 1 - kTwoPi * 15.0 / sc.rate;
    double x1 = 0, y1 = 0;
    mix = apply(mix, loop, [&](double x) {
        const double y = x - x1 + r * y1;
        x1 = x;
        y1 = y;
        return y;
    });

    if (sc.limit_db > 0) limit(mix, sc.limit_db, loop, sc.rate);

    if (!loop) {
        // A one-shot ends in silence even if a tail is still ringing: 4 ms to zero.
        const std::size_t fade = std::min(total, static_cast<std::size_t>(sc.rate * 0.004));
        for (std::size_t i = 0; i < fade; ++i)
            mix[total - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }

    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    if (peak < 1e-9) throw RecipeError(sc.name + ":0: the recipe renders silence");
    const double gain = std::pow(10.0, sc.peak_db / 20.0) / peak;
    std::vector<float> out(total);
    for (std::size_t i = 0; i < total; ++i) out[i] = static_cast<float>(mix[i] * gain);
    return out;
}

}  // namespace synth
