#include "tools/synth/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Releases end at exp(-6.9) (-60 dB); the curve is shifted so it meets zero exactly.
constexpr double kReleaseSpan = 6.9;

// ---- building blocks ----

class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[static_cast<std::size_t>(i)] = std::sin(kTwoPi * i / kSize);
    }
    // sin(2 pi * phase), phase in cycles (any real value).
    double operator()(double phase) const {
        const double x = (phase - std::floor(phase)) * kSize;
        const auto i = static_cast<std::size_t>(x);
        const double f = x - static_cast<double>(i);
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    std::array<double, kSize + 1> table_{};
};

const SineTable& sine() {
    static const SineTable t;
    return t;
}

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
                partials_.push_back({r, in.harmonics[k], std::exp(-in.hdecay * std::max(0.0, r - 1) / rate), 0.0});
            }
        } else if (in.wave == Wave::Triangle) {
            for (int k = 1; k <= 15 && k * top_freq < rate * 0.45; k += 2) {
                const double sign = ((k - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
                partials_.push_back({static_cast<double>(k), sign * 8.0 / (kPi * kPi * k * k), 1.0, 0.0});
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
        // dullness, with its mean taken out so the string does not start off-centre.
        const std::size_t len = static_cast<std::size_t>(period_);
        std::vector<double> burst(len);
        double lp = 0, mean = 0;
        for (double& b : burst) {
            lp += (1.0 - s) * (rng_.uniform() - lp);
            b = lp;
            mean += lp;
        }
        mean /= static_cast<double>(len);
        for (std::size_t i = 0; i < len; ++i) line_[i] = burst[i] - mean;
        write_ = len;
        preload_ = len;
    }

    double next(double freq) {
        const double dt = freq / rate_;
        double out = 0;
        switch (in_.wave) {
            case Wave::Sine: out = sine()(phase_); break;
            case Wave::Square: {
                out = (phase_ < 0.5 ? 1.0 : -1.0) + poly_blep(phase_, dt);
                double t2 = phase_ + 0.5;
                if (t2 >= 1) t2 -= 1;
                out -= poly_blep(t2, dt);
                out *= 0.7;
                break;
            }
            case Wave::Saw: out = 0.7 * (2 * phase_ - 1 - poly_blep(phase_, dt)); break;
            case Wave::Triangle:
            case Wave::Additive:
                for (Partial& p : partials_) {
                    out += p.amp * sine()(p.phase);
                    p.amp *= p.fall;
                    p.phase += p.ratio * dt;
                    if (p.phase >= 1) p.phase -= std::floor(p.phase);
                }
                break;
            case Wave::Fm: {
                const double index = in_.index_end + index_;
                index_ *= index_fall_;
                out = sine()(phase_ + index * sine()(mod_phase_) / kTwoPi);
                mod_phase_ += in_.ratio * dt;
                if (mod_phase_ >= 1) mod_phase_ -= std::floor(mod_phase_);
                break;
            }
            case Wave::Pluck: out = pluck(); break;
            case Wave::Noise: out = rng_.uniform(); break;
        }
        phase_ += dt;
        if (phase_ >= 1) phase_ -= std::floor(phase_);
        return out;
    }

private:
    struct Partial {
        double ratio, amp, fall, phase;
    };

    double pluck() {
        const std::size_t n = line_.size();
        if (preload_ > 0) {  // the burst itself sounds first
            --preload_;
            return line_[(write_ - preload_ - 1 + n) % n];
        }
        // Read one period back with linear interpolation, average with the sample
        // before it (the loop filter), scale, write.
        const double back = period_;
        const auto whole = static_cast<std::size_t>(back);
        const double frac = back - static_cast<double>(whole);
        auto at = [&](std::size_t d) { return line_[(write_ + n - d) % n]; };
        const double a = at(whole) * (1 - frac) + at(whole + 1) * frac;
        const double b = at(whole + 1) * (1 - frac) + at(whole + 2) * frac;
        const double y = loop_gain_ * ((1 - in_.damp) * a + in_.damp * b);
        line_[write_ % n] = y;
        write_ = (write_ + 1) % n;
        return y;
    }

    const Instrument& in_;
    double rate_;
    Random rng_;
    double phase_ = 0, mod_phase_ = 0;
    double index_ = 0, index_fall_ = 1;
    std::vector<Partial> partials_;
    std::vector<double> line_;
    double period_ = 0, loop_gain_ = 0;
    std::size_t write_ = 0, preload_ = 0;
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
    double end = held + kReleaseSpan * in.release;
    if (in.sustain == 0) end = std::min(end, in.attack + 9.2 * in.decay);  // below -80 dB
    if (in.wave == Wave::Pluck) end = std::min(end, 1.35 * in.ring);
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
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double freq = note.freq;
        if (moving) {
            double semis = 0;
            if (in.bend != 0) semis += in.bend * std::exp(-t / in.bend_time);
            if (in.vibrato > 0) {
                const double fade = in.vibrato_delay > 0 ? std::min(1.0, t / in.vibrato_delay) : 1.0;
                semis += in.vibrato * fade * sine()(in.vibrato_rate * t);
            }
            double f = note.freq * std::exp2(semis / 12.0);
            if (glide != 0) f *= std::exp(glide * std::min(1.0, held > 0 ? t / held : 1.0));
            freq = f;
            if (in.wave == Wave::Noise && (i & 7) == 0) tone_filter.set(freq, in.q, rate);
        }
        double x = osc[0]->next(freq);
        if (osc.size() > 1) x += osc[1]->next(freq * detune);
        if (in.wave == Wave::Noise) x = tone_filter.step(x, in.filter);
        if (in.noise > 0) x += in.noise * noise.uniform();
        if (in.lp > 0) x = low.step(x, FilterKind::Low);
        if (in.hp > 0) x = high.step(x, FilterKind::High);
        if (in.drive > 0) x = std::tanh(in.drive * x) / drive_norm;
        if (in.tremolo > 0) x *= 1 - in.tremolo * (0.5 - 0.5 * sine()(in.tremolo_rate * t + 0.25));
        out[i] = x * env.next() * amp;
    }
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
        pos = (pos + 1) % delay;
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
            c.pos = (c.pos + 1) % c.buf.size();
            sum += y;
        }
        for (Pass& p : passes) {
            const double b = p.buf[p.pos];
            p.buf[p.pos] = sum + b * 0.5;
            p.pos = (p.pos + 1) % p.buf.size();
            sum = b - sum;
        }
        return sum;
    });
}

}  // namespace

std::vector<float> render(const Score& sc) {
    const bool loop = sc.loop();
    const auto total = static_cast<std::size_t>(std::lround(sc.duration() * sc.rate));
    std::vector<double> dry(total, 0.0), echo_send(total, 0.0), reverb_send(total, 0.0);
    bool any_echo = false, any_reverb = false;

    for (std::size_t k = 0; k < sc.notes.size(); ++k) {
        const Note& note = sc.notes[k];
        const Instrument& in = sc.instruments[static_cast<std::size_t>(note.instrument)];
        const auto start = static_cast<std::size_t>(std::lround(note.start * sc.beat_seconds() * sc.rate));
        // A loop's note may ring for at most one period; a one-shot's is cut at its end.
        const std::size_t room = loop ? total : total - std::min(total, start);
        const std::vector<double> v = render_note(sc, note, k, room);
        any_echo = any_echo || in.echo > 0;
        any_reverb = any_reverb || in.reverb > 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::size_t at = loop ? (start + i) % total : start + i;
            dry[at] += v[i];
            echo_send[at] += v[i] * in.echo;
            reverb_send[at] += v[i] * in.reverb;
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
