/*
 * Turns the text of a recipe into a Score of instruments and timed notes, or throws a RecipeError
 * that names the line at fault. The Parser's constructor cuts the text into statements, and run
 * goes over them twice: settings fills the score, the instruments and the phrases, finish_settings
 * checks them together and lays out the chords, and music then makes the notes. Every note maker
 * ends in add_note, where times and pitches are checked. The member line_ follows the text being
 * read, since fail takes its line number from there. Note positions and lengths are in beats.
 */
#include "tools/synth/recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace synth {

// Reads a letter A to G in either case, an optional # or b, and one octave digit. C4 gives 12 * (4
// + 1) + 0 = 60 and Bb3 gives 48 + 11 - 1 = 58. The accidental is not wrapped into the octave, so
// Cb4 is 59, the same as B3.
int note_number(const std::string& token) {
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (token.size() < 2) throw std::invalid_argument("not a note: " + token);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
    if (letter < 'A' || letter > 'G') throw std::invalid_argument("not a note: " + token);
    int pc = kSteps[letter - 'A'];
    std::size_t i = 1;
    if (token[i] == '#') {
        ++pc;
        ++i;
    } else if (token[i] == 'b') {
        --pc;
        ++i;
    }
    if (i + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[i])))
        throw std::invalid_argument("not a note: " + token);
    const int octave = token[i] - '0';
    return 12 * (octave + 1) + pc;
}

// Equal temperament around A4: 69 gives 440 Hz, and 12 steps up, 81, gives 880.
double note_freq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

namespace {

// Tolerance for comparing positions. Lengths such as 1/3 have no exact binary form, so sums of
// them can miss a bar line or an end by a tiny amount.
constexpr double kEps = 1e-6;

// One command with everything given to it, still as text. Keys stay a list rather than a map so
// that a repeated key can be reported. sequence and sequence_lines grow together and must keep the
// same size.
struct Statement {
    int line = 0;
    std::string command;
    std::vector<std::string> words;                  // positional words after the command
    std::vector<std::pair<std::string, std::string>> keys;  // key=value, in order
    bool has_sequence = false;
    std::vector<std::string> sequence;  // tokens after ':'
    std::vector<int> sequence_lines;    // the line of each token (sequences may continue)
};

struct ChordSpan {
    double start = 0, length = 0;  // beats
    int root = 0;                  // pitch class
    std::vector<int> intervals;    // semitones above the root, ascending
};

// Tokens are kept as text and read when played, so each play can give them its own start,
// transposition and velocity.
struct Phrase {
    std::vector<std::string> tokens;
    std::vector<int> lines;
};

// Keyed by what follows the root in a chord symbol, the empty key being the plain major triad. The
// whole rest is looked up, so m7b5 cannot be mistaken for m7. The error text in chord lists the
// same names by hand and needs each new one too.
const std::map<std::string, std::vector<int>>& chord_qualities() {
    static const std::map<std::string, std::vector<int>> q = {
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},   {"m7", {0, 3, 7, 10}},     {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},      {"sus2", {0, 2, 7}},       {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},  {"dim", {0, 3, 6}},        {"dim7", {0, 3, 6, 9}},
        {"m7b5", {0, 3, 6, 10}},   {"aug", {0, 4, 8}},        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},  {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}},
        {"maj9", {0, 4, 7, 11, 14}},
    };
    return q;
}

// Separates a frequency from a note name, which starts with a letter. A minus sign counts as
// numeric so that -5 is refused as a frequency not above 0 instead of as a bad note name.
bool looks_numeric(const std::string& s) {
    return !s.empty() && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.' || s[0] == '-');
}

// Good for one run: the statements are cut in the constructor and not changed afterwards, which
// keeps chord_statement_ valid, and run moves the finished score out.
class Parser {
public:
    Parser(const std::string& text, const std::string& name) : name_(name) {
        score_.name = name;
        split(text);
    }

    Score run() {
        // Settings and definitions first, so that the notes may be written in any
        // order relative to the tempo, the bars and the instruments they use.
        for (const Statement& st : statements_) {
            line_ = st.line;
            settings(st);
        }
        line_ = 0;
        finish_settings();
        for (const Statement& st : statements_) {
            line_ = st.line;
            music(st);
        }
        line_ = 0;
        if (score_.notes.empty()) fail("the recipe plays no notes");
        return std::move(score_);
    }

private:
    // Throws with the current line_, so callers set line_ before reading anything that can fail.
    // Being noreturn, it lets functions such as midi end on a call to it without a return value.
    [[noreturn]] void fail(const std::string& what) const {
        throw RecipeError(name_ + ":" + std::to_string(line_) + ": " + what);
    }

    void split(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            ++number;
            line_ = number;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            // '#' opens a comment only at the start of a word: F#5 is a note.
            for (std::size_t i = 0; i < raw.size(); ++i)
                if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) {
                    raw.erase(i);
                    break;
                }
            std::istringstream words(raw);
            std::string w;
            if ((words >> w) && w == "|") {
                // A line opening with a bar line carries on the sequence above it.
                if (statements_.empty() || !statements_.back().has_sequence)
                    fail("a line starting with '|' must follow a line with a ':' sequence");
                Statement& prev = statements_.back();
                // The opening '|' is stored as well, so the bar check applies to it. Blank and
                // comment lines add no statement, so they may stand between a sequence and its
                // continuation.
                do {
                    prev.sequence.push_back(w);
                    prev.sequence_lines.push_back(number);
                } while (words >> w);
                continue;
            }
            // Looking for '|' took the first word and may have run into the end of the line. The
            // error state is cleared before the rewind, because seekg does nothing on a failed
            // stream.
            words.clear();
            words.seekg(0);
            // From "notes lead bar=1 : C4 E4:2" the command is notes, the words are lead, the keys
            // are bar=1 and the sequence is C4 and E4:2. The colon that opens a sequence stands
            // alone as a word, so one inside a token does not count.
            Statement st;
            st.line = number;
            while (words >> w) {
                if (st.command.empty()) {
                    st.command = w;
                } else if (st.has_sequence) {
                    st.sequence.push_back(w);
                    st.sequence_lines.push_back(number);
                } else if (w == ":") {
                    st.has_sequence = true;
                } else if (const auto eq = w.find('='); eq != std::string::npos) {
                    if (eq == 0 || eq + 1 == w.size()) fail("malformed key=value '" + w + "'");
                    st.keys.emplace_back(w.substr(0, eq), w.substr(eq + 1));
                } else {
                    if (!st.keys.empty()) fail("'" + w + "' after key=value fields");
                    st.words.push_back(w);
                }
            }
            if (!st.command.empty()) statements_.push_back(std::move(st));
        }
        line_ = 0;
    }

    // ---- value parsing ----

    double number(const std::string& s, const std::string& what) const {
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(s, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // std::stod stops at the first character it cannot use and accepts inf and nan, so 12x is
        // caught by comparing the length used, and the others by isfinite.
        if (used == 0 || used != s.size() || !std::isfinite(v)) fail(what + ": not a number '" + s + "'");
        return v;
    }

    double positive(const std::string& s, const std::string& what) const {
        const double v = number(s, what);
        if (v <= 0) fail(what + " must be above 0, got '" + s + "'");
        return v;
    }

    double non_negative(const std::string& s, const std::string& what) const {
        const double v = number(s, what);
        if (v < 0) fail(what + " must not be negative, got '" + s + "'");
        return v;
    }

    int whole(const std::string& s, const std::string& what, int lo, int hi) const {
        const double v = number(s, what);
        // The range is checked before the cast, so the conversion to int cannot overflow. A form
        // such as 2.0 counts as whole.
        if (v != std::floor(v) || v < lo || v > hi)
            fail(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                 ", got '" + s + "'");
        return static_cast<int>(v);
    }

    // "1", "0.5", "1/2", "3/2": a length in beats, above 0.
    double beats(const std::string& s) const {
        const auto slash = s.find('/');
        if (slash == std::string::npos) return positive(s, "length");
        // Both halves must be above 0, so there is no division by zero, and 3/2 gives 1.5. A
        // second slash is refused, as 2/4 is not a number on its own.
        const double a = positive(s.substr(0, slash), "length");
        const double b = positive(s.substr(slash + 1), "length");
        return a / b;
    }

    int midi(const std::string& s) const {
        try {
            return note_number(s);
        } catch (const std::invalid_argument&) {
            fail("not a note name '" + s + "' (examples: C4, F#5, Bb3)");
        }
    }

    // A pitch given as a note name or as a frequency in Hz.
    double pitch(const std::string& s) const {
        if (looks_numeric(s)) return positive(s, "frequency");
        return note_freq(midi(s));
    }

    std::vector<double> list(const std::string& s, const std::string& what) const {
        std::vector<double> out;
        std::size_t from = 0;
        // from may equal the size, so a trailing comma is read as an empty last entry and refused:
        // "1,2," reaches from = 4 with nothing left. With < the comma would pass unnoticed.
        while (from <= s.size()) {
            const auto comma = s.find(',', from);
            const std::string item = s.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            out.push_back(non_negative(item, what));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        return out;
    }

    // Key lookups that refuse unknown and repeated keys, so that a typo is an error
    // rather than a silently ignored setting.
    class Keys {
    public:
        // All keys are checked here, before a handler reads any. A handler that starts to look up
        // a new key must also add it to its allowed set, or recipes that use the key are refused.
        Keys(const Parser& p, const Statement& st, std::set<std::string> allowed) : p_(p) {
            for (const auto& [k, v] : st.keys) {
                if (!allowed.count(k)) p.fail("'" + st.command + "' has no key '" + k + "'");
                if (!values_.emplace(k, v).second) p.fail("key '" + k + "' given twice");
            }
        }
        std::optional<std::string> get(const std::string& k) const {
            const auto it = values_.find(k);
            if (it == values_.end()) return std::nullopt;
            return it->second;
        }
        std::string need(const std::string& k) const {
            auto v = get(k);
            if (!v) p_.fail("missing key '" + k + "'");
            return *v;
        }
        double num(const std::string& k, double fallback) const {
            auto v = get(k);
            return v ? p_.number(*v, k) : fallback;
        }

    private:
        const Parser& p_;
        std::map<std::string, std::string> values_;
    };

    void words_count(const Statement& st, std::size_t n) const {
        if (st.words.size() != n)
            fail("'" + st.command + "' takes " + std::to_string(n) + " word(s) before its keys, got " +
                 std::to_string(st.words.size()));
    }

    void no_sequence(const Statement& st) const {
        if (st.has_sequence) fail("'" + st.command + "' takes no ':' sequence");
    }

    const std::string& single(const Statement& st) const {
        words_count(st, 1);
        if (!st.keys.empty()) fail("'" + st.command + "' takes one value");
        no_sequence(st);
        return st.words[0];
    }

    // ---- first pass: settings, instruments, chords, phrases ----

    void settings(const Statement& st) {
        const std::string& c = st.command;
        // Refuses a second use of a command. seen_ is also how finish_settings knows whether a
        // tempo was given. Instruments and phrases may occur many times and are checked by name
        // instead.
        auto once = [&]() {
            if (!seen_.insert(c).second) fail("'" + c + "' given twice");
        };
        if (c == "rate") {
            once();
            score_.rate = static_cast<double>(whole(single(st), "rate", 8000, 192000));
        } else if (c == "peak") {
            once();
            score_.peak_db = number(single(st), "peak");
            if (score_.peak_db > 0 || score_.peak_db < -40) fail("peak must be from -40 to 0 dBFS");
        } else if (c == "seed") {
            once();
            score_.seed = static_cast<std::uint32_t>(whole(single(st), "seed", 0, 1000000000));
        } else if (c == "tempo") {
            once();
            score_.tempo = positive(single(st), "tempo");
            if (score_.tempo < 20 || score_.tempo > 400) fail("tempo must be from 20 to 400");
        } else if (c == "meter") {
            once();
            score_.meter = whole(single(st), "meter", 1, 16);
        } else if (c == "bars") {
            once();
            score_.bars = whole(single(st), "bars", 1, 512);
        } else if (c == "length") {
            once();
            score_.length = positive(single(st), "length");
            if (score_.length < 0.01 || score_.length > 10) fail("a one-shot sound lasts from 0.01 to 10 seconds");
        } else if (c == "swing") {
            once();
            score_.swing = non_negative(single(st), "swing");
            if (score_.swing >= 0.5) fail("swing must be below 0.5 beats");
        } else if (c == "limit") {
            once();
            score_.limit_db = non_negative(single(st), "limit");
            if (score_.limit_db > 12) fail("limit must be from 0 to 12 dB");
        } else if (c == "echo") {
            once();
            echo(st);
        } else if (c == "reverb") {
            once();
            reverb(st);
        } else if (c == "instrument") {
            instrument(st);
        } else if (c == "chords") {
            once();
            // The spans depend on the meter and the bars, which may stand further down, so the
            // statement is only remembered here and finish_settings reads it.
            chord_statement_ = &st;
        } else if (c == "phrase") {
            words_count(st, 1);
            if (!st.keys.empty()) fail("'phrase' takes no keys");
            if (!st.has_sequence || st.sequence.empty()) fail("'phrase' needs ': tokens'");
            if (!phrases_.emplace(st.words[0], Phrase{st.sequence, st.sequence_lines}).second)
                fail("phrase '" + st.words[0] + "' defined twice");
        } else if (c != "notes" && c != "play" && c != "arp" && c != "block" && c != "beat" && c != "note") {
            // Commands of the second pass are let through above and read by music. A new one must
            // be named in both places, or it is refused here.
            fail("unknown command '" + c + "'");
        }
    }

    void echo(const Statement& st) {
        words_count(st, 0);
        no_sequence(st);
        Keys k(*this, st, {"beats", "seconds", "feedback", "tone"});
        if (k.get("beats") && k.get("seconds")) fail("echo takes beats or seconds, not both");
        // The tempo may not be known yet, so a length in beats is kept aside until finish_settings
        // turns it into seconds.
        if (auto b = k.get("beats")) echo_beats_ = beats(*b);
        if (auto s = k.get("seconds")) score_.echo_seconds = positive(*s, "seconds");
        score_.echo_feedback = k.num("feedback", score_.echo_feedback);
        if (score_.echo_feedback < 0 || score_.echo_feedback > 0.9) fail("echo feedback must be from 0 to 0.9");
        score_.echo_tone = k.num("tone", score_.echo_tone);
        if (score_.echo_tone < 100) fail("echo tone must be at least 100 Hz");
    }

    void reverb(const Statement& st) {
        words_count(st, 0);
        no_sequence(st);
        Keys k(*this, st, {"size", "damp"});
        score_.reverb_size = k.num("size", score_.reverb_size);
        score_.reverb_damp = k.num("damp", score_.reverb_damp);
        if (score_.reverb_size < 0 || score_.reverb_size > 0.98) fail("reverb size must be from 0 to 0.98");
        if (score_.reverb_damp < 0 || score_.reverb_damp > 1) fail("reverb damp must be from 0 to 1");
    }

    void instrument(const Statement& st) {
        words_count(st, 2);
        no_sequence(st);
        Instrument in;
        in.name = st.words[0];
        static const std::map<std::string, Wave> kWaves = {
            {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
            {"saw", Wave::Saw},   {"additive", Wave::Additive}, {"fm", Wave::Fm},
            {"pluck", Wave::Pluck}, {"noise", Wave::Noise}};
        const auto w = kWaves.find(st.words[1]);
        if (w == kWaves.end())
            fail("unknown wave '" + st.words[1] + "' (sine triangle square saw additive fm pluck noise)");
        in.wave = w->second;

        // Plain numeric keys: where each goes and its allowed range.
        struct Field {
            double Instrument::*member;
            double lo, hi;
        };
        // The pointer to member lets one piece of code range-check and store all of these, so a
        // new plain number needs just a field and a row here. Both limits are themselves allowed
        // values.
        static const std::map<std::string, Field> kFields = {
            {"attack", {&Instrument::attack, 0, 10}},
            {"decay", {&Instrument::decay, 0.001, 30}},
            {"sustain", {&Instrument::sustain, 0, 1}},
            {"release", {&Instrument::release, 0.001, 10}},
            {"gain", {&Instrument::gain, 0, 4}},
            {"gate", {&Instrument::gate, 0.01, 1}},
            {"hdecay", {&Instrument::hdecay, 0, 200}},
            {"ratio", {&Instrument::ratio, 0.01, 32}},
            {"index", {&Instrument::index, 0, 50}},
            {"index_end", {&Instrument::index_end, 0, 50}},
            {"index_decay", {&Instrument::index_decay, 0.001, 30}},
            {"ring", {&Instrument::ring, 0.01, 30}},
            {"damp", {&Instrument::damp, 0, 0.5}},
            {"q", {&Instrument::q, 0.3, 40}},
            {"lp", {&Instrument::lp, 0, 20000}},
            {"hp", {&Instrument::hp, 0, 20000}},
            {"noise", {&Instrument::noise, 0, 4}},
            {"drive", {&Instrument::drive, 0, 20}},
            {"detune", {&Instrument::detune, 0, 100}},
            {"bend", {&Instrument::bend, -48, 48}},
            {"bend_time", {&Instrument::bend_time, 0.001, 10}},
            {"vibrato", {&Instrument::vibrato, 0, 12}},
            {"vibrato_rate", {&Instrument::vibrato_rate, 0, 100}},
            {"vibrato_delay", {&Instrument::vibrato_delay, 0, 10}},
            {"tremolo", {&Instrument::tremolo, 0, 1}},
            {"tremolo_rate", {&Instrument::tremolo_rate, 0, 100}},
            {"echo", {&Instrument::echo, 0, 2}},
            {"reverb", {&Instrument::reverb, 0, 2}},
        };
        std::set<std::string> seen;
        for (const auto& [key, value] : st.keys) {
            if (!seen.insert(key).second) fail("key '" + key + "' given twice");
            if (const auto f = kFields.find(key); f != kFields.end()) {
                const double v = number(value, key);
                if (v < f->second.lo || v > f->second.hi) {
                    std::ostringstream msg;
                    msg << key << " must be from " << f->second.lo << " to " << f->second.hi << ", got '" << value
                        << "'";
                    fail(msg.str());
                }
                in.*(f->second.member) = v;
            } else if (key == "harmonics") {
                in.harmonics = list(value, key);
            } else if (key == "partials") {
                in.partials = list(value, key);
                for (double r : in.partials)
                    if (r <= 0) fail("partials must be above 0");
            } else if (key == "filter") {
                if (value == "low") in.filter = FilterKind::Low;
                else if (value == "band") in.filter = FilterKind::Band;
                else if (value == "high") in.filter = FilterKind::High;
                else fail("filter is low, band or high, got '" + value + "'");
            } else if (key == "pitch") {
                in.pitch = pitch(value);
            } else {
                fail("instruments have no key '" + key + "'");
            }
        }
        // Waits until all keys are read, since the two may come in either order. Harmonics may
        // stand alone; partials, when given, must pair with them one to one.
        if (!in.partials.empty() && in.partials.size() != in.harmonics.size())
            fail("partials and harmonics must have as many entries");
        if (in.wave != Wave::Additive && (seen.count("partials") || seen.count("harmonics")))
            fail("partials and harmonics belong to additive instruments");
        if (instrument_index_.count(in.name)) fail("instrument '" + in.name + "' defined twice");
        // The size before the push is the new instrument's index, the number that notes carry.
        // This must run before the move, which may empty in.name.
        instrument_index_[in.name] = static_cast<int>(score_.instruments.size());
        score_.instruments.push_back(std::move(in));
    }

    // Bars and length are 0 when not given, as settings refuses 0 for both. The order matters: the
    // echo is turned into seconds before it is compared with the duration, and the chords come
    // last because they need a loop with its bars and meter settled.
    void finish_settings() {
        if (score_.bars > 0 && score_.length > 0) fail("a recipe has either bars (a loop) or a length (a one-shot)");
        if (score_.bars == 0 && score_.length == 0) fail("the recipe needs 'bars' (a loop) or 'length' (a one-shot)");
        if (score_.loop() && !seen_.count("tempo")) fail("a loop needs a tempo");
        if (echo_beats_ > 0) score_.echo_seconds = echo_beats_ * score_.beat_seconds();
        if (score_.instruments.empty()) fail("the recipe defines no instrument");
        const bool echoes = std::any_of(score_.instruments.begin(), score_.instruments.end(),
                                        [](const Instrument& in) { return in.echo > 0; });
        if (echoes && score_.echo_seconds >= score_.duration()) fail("the echo is longer than the sound");
        if (chord_statement_) {
            line_ = chord_statement_->line;
            chords(*chord_statement_);
        }
    }

    // Lays the symbols end to end, then repeats that pass until the loop is full. A pass of 16
    // beats in a loop of 32 gives 2 repeats, starting at 0 and 16; a pass of 12 gives 2.67 and is
    // refused.
    void chords(const Statement& st) {
        words_count(st, 0);
        if (!st.keys.empty()) fail("'chords' takes no keys");
        if (!score_.loop()) fail("chords belong to loops (set bars)");
        if (!st.has_sequence || st.sequence.empty()) fail("'chords' needs ': chord symbols'");
        double pos = 0;
        std::vector<ChordSpan> once;
        for (std::size_t t = 0; t < st.sequence.size(); ++t) {
            const std::string& tok = st.sequence[t];
            line_ = st.sequence_lines[t];
            if (tok == "|") {
                bar_check(pos, tok);
                continue;
            }
            // Unlike notes, a chord's length does not carry over: a bare chord is a bar.
            double len = score_.meter;
            std::string sym = tok;
            if (const auto colon = tok.find(':'); colon != std::string::npos) {
                sym = tok.substr(0, colon);
                len = beats(tok.substr(colon + 1));
            }
            once.push_back(chord(sym, pos, len));
            pos += len;
        }
        const double total = score_.total_beats();
        const double repeats = total / pos;
        if (std::fabs(repeats - std::round(repeats)) > kEps || repeats < 1 - kEps)
            fail("the chords last " + fmt(pos) + " beats, which does not divide the loop's " + fmt(total));
        for (int r = 0; r < static_cast<int>(std::lround(repeats)); ++r)
            for (ChordSpan c : once) {
                c.start += r * pos;
                chords_.push_back(c);
            }
    }

    // Unlike note names, chord roots must be capitals. An accidental directly after the letter
    // belongs to the root, so Bb7 is B flat with the quality 7.
    ChordSpan chord(const std::string& sym, double start, double length) const {
        if (sym.empty() || sym[0] < 'A' || sym[0] > 'G') fail("not a chord '" + sym + "'");
        std::size_t i = 1;
        if (i < sym.size() && (sym[i] == '#' || sym[i] == 'b')) ++i;
        // Octave 4 is a filler that the remainder removes again. The remainder also brings Cb into
        // range: 59 % 12 = 11.
        const int root = midi(sym.substr(0, i) + "4") % 12;
        const auto q = chord_qualities().find(sym.substr(i));
        if (q == chord_qualities().end())
            fail("unknown chord quality in '" + sym + "' (known: m 7 maj7 m7 6 m6 sus2 sus4 7sus4 dim dim7 m7b5 aug "
                 "add9 madd9 9 m9 maj9)");
        return ChordSpan{start, length, root, q->second};
    }

    static std::string fmt(double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    }

    // "bar 3 beat 2.5", counted from 1 as musicians do.
    std::string at(double pos) const {
        // The tolerance names a position a hair before a bar line as the next bar, and the max
        // then keeps its beat at 1. With a meter of 4, 9.5 gives bar 3 beat 2.5.
        const double bar = std::floor(pos / score_.meter + kEps);
        return "bar " + fmt(bar + 1) + " beat " + fmt(std::max(0.0, pos - bar * score_.meter) + 1);
    }

    // A '|' makes no sound and moves nothing; it tests the position. In a meter of 4, position 12
    // passes, as 12 / 4 = 3, and 10 fails, as 10 / 4 = 2.5.
    void bar_check(double pos, const std::string& where) const {
        const double bars = pos / score_.meter;
        if (std::fabs(bars - std::round(bars)) > kEps)
            fail("'" + where + "' at " + at(pos) + ", which is not the start of a bar");
    }

    // ---- second pass: everything that makes notes ----

    void music(const Statement& st) {
        const std::string& c = st.command;
        if (c == "notes") notes(st);
        else if (c == "play") play(st);
        else if (c == "arp") arp(st);
        else if (c == "block") block(st);
        else if (c == "beat") beat(st);
        else if (c == "note") single_note(st);
    }

    int instrument_of(const std::string& name) const {
        const auto it = instrument_index_.find(name);
        if (it == instrument_index_.end()) fail("no instrument '" + name + "'");
        return it->second;
    }

    // Start of a line's sequence from bar= and beat= (both counted from 1).
    double position(const Keys& k, std::optional<double> fallback) const {
        auto bar = k.get("bar");
        if (!bar) {
            if (k.get("beat")) fail("beat= needs bar=");
            if (fallback) return *fallback;
            fail("missing key 'bar'");
        }
        // A one-shot has no bars, so the upper limit becomes 1 and bar=1 is the one value it
        // accepts.
        const int b = whole(*bar, "bar", 1, std::max(1, score_.bars));
        double beat = 0;
        if (auto bt = k.get("beat")) {
            beat = number(*bt, "beat") - 1;
            if (beat < 0 || beat >= score_.meter) fail("beat must be from 1 to the meter");
        }
        // Counting from 1 turns into an offset from 0: bar=3 beat=2.5 in a meter of 4 gives 8 +
        // 1.5 = 9.5.
        return (b - 1) * score_.meter + beat;
    }

    // Checks where a note starts, not where it ends, so a note may last past the end of the loop
    // or the sound.
    void add_note(Note n) {
        if (score_.swing > 0) {
            // Swing delays what falls halfway between two beats: with 0.1, a start of 1.5 becomes
            // 1.6 while 1.25 stays. It comes before the end check, so that check sees the moved
            // start.
            const double frac = n.start - std::floor(n.start);
            if (std::fabs(frac - 0.5) < kEps) n.start += score_.swing;
        }
        if (score_.loop()) {
            if (n.start >= score_.total_beats() - kEps)
                fail("a note starts at " + at(n.start) + ", past the end of the loop (" + fmt(score_.bars) +
                     " bars)");
        } else if (n.start * score_.beat_seconds() >= score_.length) {
            fail("a note starts at " + fmt(n.start * score_.beat_seconds()) + " s, past the sound's length");
        }
        if (n.freq <= 0) fail("a note has no pitch (give one, or pitch= on the instrument)");
        // Half the sample rate is the highest frequency that samples can represent; a pitch above
        // it would come out as a different, lower one. The end of a glide is held to the same
        // limit.
        if (n.freq >= score_.rate / 2 || n.freq_to >= score_.rate / 2) fail("a pitch above half the sample rate");
        score_.notes.push_back(n);
    }

    // Lengthens every note from index `from` to the last, so a held chord keeps its tones
    // together. Callers start with an index past the end, which means that there is no note yet.
    void extend(std::size_t from, double by) {
        if (from >= score_.notes.size()) fail("'~' or '-' with no note to hold");
        for (std::size_t i = from; i < score_.notes.size(); ++i) score_.notes[i].length += by;
    }

    // Melody tokens: NOTE[+NOTE...][>NOTE][:LEN], r[:LEN] rest, ~[:LEN] hold, @VEL, |.
    // Lengths carry over to the next token until changed. Returns the end position.
    double sequence(int inst, double pos, const std::vector<std::string>& tokens, const std::vector<int>& lines,
                    int transpose, double vel) {
        // Both values last from token to token within this call. "C4:1/2 E4 G4+B4:2" puts C4 at 0
        // and E4 at 0.5, each half a beat long, then G4 and B4 at 1 for 2 beats, and returns 3
        // when pos began at 0.
        double len = 1;
        double cur_vel = 1;
        std::size_t last_start = score_.notes.size() + 1;  // none yet
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            const std::string& tok = tokens[t];
            line_ = lines[t];
            if (tok == "|") {
                bar_check(pos, tok);
                continue;
            }
            if (tok[0] == '@') {
                cur_vel = number(tok.substr(1), "velocity");
                if (cur_vel < 0 || cur_vel > 2) fail("velocity must be from 0 to 2");
                continue;
            }
            std::string body = tok;
            // The length is taken off first, so it also works on rests, holds and glides, and r:2
            // changes the length of the tokens after it.
            if (const auto colon = tok.find(':'); colon != std::string::npos) {
                body = tok.substr(0, colon);
                len = beats(tok.substr(colon + 1));
            }
            if (body == "r") {
                pos += len;
                continue;
            }
            if (body == "~") {
                extend(last_start, len);
                pos += len;
                continue;
            }
            std::string glide;
            // The glide target follows the whole chord, so in C4+E4>G4 both notes slide to G4.
            if (const auto gt = body.find('>'); gt != std::string::npos) {
                glide = body.substr(gt + 1);
                body = body.substr(0, gt);
            }
            // Recorded before the chord is added, so a following '~' stretches all of its notes.
            last_start = score_.notes.size();
            std::size_t from = 0;
            while (true) {
                const auto plus = body.find('+', from);
                const std::string one = body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                Note n;
                n.instrument = inst;
                n.start = pos;
                n.length = len;
                n.freq = note_freq(midi(one) + transpose);
                if (!glide.empty()) n.freq_to = note_freq(midi(glide) + transpose);
                n.velocity = vel * cur_vel;
                add_note(n);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
            pos += len;
        }
        return pos;
    }

    // Each instrument has its own place in continue_at_: without bar=, a line starts where that
    // instrument's last 'notes' or 'play' line ended, or at 0 if there was none. Lines written one
    // under another thus carry on one melody.
    void notes(const Statement& st) {
        words_count(st, 1);
        Keys k(*this, st, {"bar", "beat", "transpose", "vel"});
        if (!st.has_sequence || st.sequence.empty()) fail("'notes' needs ': tokens'");
        const int inst = instrument_of(st.words[0]);
        const auto cont = continue_at_.find(inst);
        const double start =
            position(k, cont == continue_at_.end() ? std::optional<double>(0.0) : std::optional<double>(cont->second));
        const int transpose = static_cast<int>(std::lround(k.num("transpose", 0)));
        continue_at_[inst] = sequence(inst, start, st.sequence, st.sequence_lines, transpose, k.num("vel", 1));
        line_ = st.line;
    }

    // Runs the stored tokens through sequence as if they stood on this line, then moves the same
    // continue_at_ entry as 'notes', so phrases and written lines can follow each other.
    void play(const Statement& st) {
        words_count(st, 2);
        no_sequence(st);
        Keys k(*this, st, {"bar", "beat", "transpose", "vel"});
        const int inst = instrument_of(st.words[0]);
        const auto ph = phrases_.find(st.words[1]);
        if (ph == phrases_.end()) fail("no phrase '" + st.words[1] + "'");
        const auto cont = continue_at_.find(inst);
        const double start =
            position(k, cont == continue_at_.end() ? std::optional<double>(0.0) : std::optional<double>(cont->second));
        const int transpose = whole(k.get("transpose").value_or("0"), "transpose", -48, 48);
        const double vel = k.num("vel", 1);
        const int play_line = line_;
        try {  // faults in the tokens point at the phrase, and say where it was played
            continue_at_[inst] = sequence(inst, start, ph->second.tokens, ph->second.lines, transpose, vel);
        } catch (const RecipeError& e) {
            throw RecipeError(std::string(e.what()) + " (phrase played at line " + std::to_string(play_line) + ")");
        }
        line_ = play_line;
    }

    // bars=A-B or bars=N (from 1, inclusive); the whole loop by default.
    std::pair<double, double> range(const Keys& k) const {
        if (!score_.loop()) fail("arp, block and beat lines belong to loops");
        auto r = k.get("bars");
        if (!r) return {0.0, score_.total_beats()};
        const auto dash = r->find('-');
        const int a = whole(r->substr(0, dash), "bars", 1, score_.bars);
        const int b = dash == std::string::npos ? a : whole(r->substr(dash + 1), "bars", 1, score_.bars);
        if (b < a) fail("bars range runs backwards");
        // The result is a half-open span in beats: in a meter of 4, bars=3-4 gives 8 to 16 and
        // bars=3 gives 8 to 12.
        return {(a - 1.0) * score_.meter, static_cast<double>(b) * score_.meter};
    }

    // The chord's tones as MIDI numbers, ascending: from the root in `octave`, or
    // each tone moved to lie within half an octave of `center` (close voicing).
    static std::vector<int> voiced(const ChordSpan& c, std::optional<int> octave, int center) {
        std::vector<int> out;
        for (int iv : c.intervals) {
            if (octave) {
                // With octave 4, a C7 chord gives 60 64 67 70; intervals above 12 stay above the
                // octave.
                out.push_back(12 * (*octave + 1) + c.root + iv);
            } else {
                // The tone is folded into one octave and moved in steps of 12 until it lies from
                // center - 6 up to, but not including, center + 6, a span that holds each pitch
                // class exactly once. Around 60, G7 becomes 55 59 62 65.
                int p = c.root + iv % 12;
                while (p < center - 6) p += 12;
                while (p >= center + 6) p -= 12;
                out.push_back(p);
            }
        }
        // Arp patterns count tones from the lowest. With center= that need not be the root: C
        // major around 60 sorts to 55 60 64, so tone 1 is G.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    struct Voicing {
        std::optional<int> octave;
        int center = 60;
    };

    Voicing voicing(const Keys& k) const {
        Voicing v;
        auto o = k.get("octave");
        auto c = k.get("center");
        if (o && c) fail("octave= or center=, not both");
        if (c) v.center = midi(*c);
        else v.octave = whole(o.value_or("4"), "octave", 0, 8);
        return v;
    }

    // Callers have refused other letters before this, so the last value stands for 'o'.
    static double letter_velocity(char ch) { return ch == 'X' ? 1.0 : ch == 'x' ? 0.75 : 0.45; }

    void arp(const Statement& st) {
        words_count(st, 1);
        Keys k(*this, st, {"step", "bars", "octave", "center", "vel"});
        if (!st.has_sequence || st.sequence.empty()) fail("'arp' needs ': pattern'");
        if (chords_.empty()) fail("'arp' follows the chords, and there is no 'chords' line");
        const int inst = instrument_of(st.words[0]);
        const double step = beats(k.need("step"));
        const auto [from, to] = range(k);
        const Voicing v = voicing(k);
        const double vel = k.num("vel", 1);
        struct Tok {
            int index = -1;  // chord tone from 0; -1 rest, -2 hold
            int octave = 0;
        };
        std::vector<Tok> pattern;
        for (std::size_t i = 0; i < st.sequence.size(); ++i) {
            const std::string& t = st.sequence[i];
            line_ = st.sequence_lines[i];
            Tok tok;
            if (t == ".") tok.index = -1;
            else if (t == "-") tok.index = -2;
            else {
                if (t[0] < '1' || t[0] > '9') fail("arp tokens are 1-9 (with ' or , for octaves), '.' or '-': '" + t + "'");
                tok.index = t[0] - '1';
                for (std::size_t c = 1; c < t.size(); ++c) {
                    if (t[c] == '\'') ++tok.octave;
                    else if (t[c] == ',') --tok.octave;
                    else fail("bad arp token '" + t + "'");
                }
            }
            pattern.push_back(tok);
        }
        line_ = st.line;
        // Kept across chords, so a '-' at the start of a chord lengthens the last note of the one
        // before.
        std::size_t last = score_.notes.size() + 1;
        for (const ChordSpan& c : chords_) {
            const std::vector<int> tones = voiced(c, v.octave, v.center);
            const int n = static_cast<int>(tones.size());
            // Steps count from the chord's own start, so the pattern begins anew with each chord,
            // and a bars= range that opens inside a chord skips steps without shifting the
            // pattern. Multiplying instead of adding up step keeps rounding errors from piling up.
            // The loop comes to an end because step is above 0.
            for (std::size_t s = 0;; ++s) {
                const double t = c.start + static_cast<double>(s) * step;
                if (t >= c.start + c.length - kEps) break;
                if (t < from - kEps || t >= to - kEps) continue;
                const Tok& tok = pattern[s % pattern.size()];
                if (tok.index == -1) continue;
                if (tok.index == -2) {
                    // A hold before the first note is passed over here, where a melody's '~' would
                    // be a fault.
                    if (last < score_.notes.size()) extend(last, step);
                    continue;
                }
                Note note;
                note.instrument = inst;
                note.start = t;
                note.length = step;
                // Tones beyond the chord wrap upward by octaves. On a C triad in octave 4, '5' has
                // index 4: 4 % 3 = 1 picks 64 and 4 / 3 = 1 adds 12, giving 76; "5'" gives 88.
                note.freq = note_freq(tones[static_cast<std::size_t>(tok.index % n)] + 12 * (tok.index / n) +
                                      12 * tok.octave);
                note.velocity = vel;
                last = score_.notes.size();
                add_note(note);
            }
        }
    }

    // Keeps time as arp does, with the pattern starting anew at each chord, but a step plays all
    // the chord's tones together.
    void block(const Statement& st) {
        words_count(st, 1);
        Keys k(*this, st, {"step", "bars", "octave", "center", "vel"});
        if (!st.has_sequence || st.sequence.empty()) fail("'block' needs ': pattern'");
        if (chords_.empty()) fail("'block' follows the chords, and there is no 'chords' line");
        const int inst = instrument_of(st.words[0]);
        const double step = beats(k.need("step"));
        const auto [from, to] = range(k);
        const Voicing v = voicing(k);
        const double vel = k.num("vel", 1);
        // The whole pattern is checked before a note is made, so a bad token is reported even if
        // no chord is long enough to reach it.
        for (std::size_t i = 0; i < st.sequence.size(); ++i) {
            const std::string& t = st.sequence[i];
            line_ = st.sequence_lines[i];
            if (t != "X" && t != "x" && t != "o" && t != "." && t != "-")
                fail("block tokens are X x o (chord, loud to soft), '.' or '-': '" + t + "'");
        }
        line_ = st.line;
        std::size_t last = score_.notes.size() + 1;
        for (const ChordSpan& c : chords_) {
            const std::vector<int> tones = voiced(c, v.octave, v.center);
            for (std::size_t s = 0;; ++s) {
                const double t = c.start + static_cast<double>(s) * step;
                if (t >= c.start + c.length - kEps) break;
                if (t < from - kEps || t >= to - kEps) continue;
                const std::string& tok = st.sequence[s % st.sequence.size()];
                if (tok == ".") continue;
                if (tok == "-") {
                    if (last < score_.notes.size()) extend(last, step);
                    continue;
                }
                // Taken before the first tone is added, so a later '-' lengthens the whole chord
                // and not just its top note.
                last = score_.notes.size();
                for (int m : tones) {
                    Note note;
                    note.instrument = inst;
                    note.start = t;
                    note.length = step;
                    note.freq = note_freq(m);
                    note.velocity = vel * letter_velocity(tok[0]);
                    add_note(note);
                }
            }
        }
    }

    // Needs no chords. The pattern is counted from the start of the range and runs on across bar
    // lines: with step=1/2, eight tokens fill a bar of 4 beats, while six come round after 3 beats
    // and drift against the bar.
    void beat(const Statement& st) {
        words_count(st, 1);
        Keys k(*this, st, {"step", "bars", "pitch", "vel"});
        if (!st.has_sequence || st.sequence.empty()) fail("'beat' needs ': pattern'");
        const int inst = instrument_of(st.words[0]);
        const double step = beats(k.need("step"));
        const auto [from, to] = range(k);
        // A pitch= on the line takes the place of the instrument's own; if the value used is not
        // above 0, add_note refuses the first hit.
        const double freq = k.get("pitch") ? pitch(*k.get("pitch")) : score_.instruments[static_cast<std::size_t>(inst)].pitch;
        const double vel = k.num("vel", 1);
        for (std::size_t i = 0; i < st.sequence.size(); ++i) {
            const std::string& t = st.sequence[i];
            line_ = st.sequence_lines[i];
            if (t != "X" && t != "x" && t != "o" && t != "." && t != "-")
                fail("beat tokens are X x o (hits, loud to soft), '.' or '-': '" + t + "'");
        }
        line_ = st.line;
        std::size_t last = score_.notes.size() + 1;
        for (std::size_t s = 0;; ++s) {
            const double t = from + static_cast<double>(s) * step;
            if (t >= to - kEps) break;
            const std::string& tok = st.sequence[s % st.sequence.size()];
            if (tok == ".") continue;
            if (tok == "-") {
                if (last < score_.notes.size()) extend(last, step);
                continue;
            }
            Note note;
            note.instrument = inst;
            note.start = t;
            note.length = step;
            note.freq = freq;
            note.velocity = vel * letter_velocity(tok[0]);
            last = score_.notes.size();
            add_note(note);
        }
    }

    // at= counts beats from 0, unlike bar= and beat=, which count from 1. Both at= and dur= take
    // plain numbers, so 1/2 is refused here. continue_at_ is left alone, so a later 'notes' line
    // does not go on from this note.
    void single_note(const Statement& st) {
        words_count(st, 1);
        no_sequence(st);
        Keys k(*this, st, {"at", "dur", "pitch", "to", "vel"});
        const int inst = instrument_of(st.words[0]);
        Note n;
        n.instrument = inst;
        n.start = non_negative(k.need("at"), "at");
        n.length = positive(k.need("dur"), "dur");
        n.freq = k.get("pitch") ? pitch(*k.get("pitch")) : score_.instruments[static_cast<std::size_t>(inst)].pitch;
        if (auto to = k.get("to")) n.freq_to = pitch(*to);
        n.velocity = k.num("vel", 1);
        if (n.velocity < 0 || n.velocity > 2) fail("vel must be from 0 to 2");
        add_note(n);
    }

    std::string name_;
    int line_ = 0;
    Score score_;
    std::vector<Statement> statements_;
    std::set<std::string> seen_;
    std::map<std::string, int> instrument_index_;
    std::map<std::string, Phrase> phrases_;
    // Instrument index to the beat where its next line without bar= begins.
    std::map<int, double> continue_at_;
    // In order of time, with the repeats written out; empty when there is no 'chords' line.
    std::vector<ChordSpan> chords_;
    const Statement* chord_statement_ = nullptr;
    // 0 means that the echo was not given in beats.
    double echo_beats_ = 0;
};

}  // namespace

// A fresh Parser for each call keeps calls independent. The name goes into the error messages as
// well as the score.
Score parse_recipe(const std::string& text, const std::string& name) { return Parser(text, name).run(); }

}  // namespace synth
