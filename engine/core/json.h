#pragma once
#include <string>
#include <string_view>

namespace engine {

// Writes one JSON text into a reusable buffer, for the trace's one line a frame.
// Commas and colons come by themselves: call key() before each value inside an
// object, nothing before values inside an array. The writer trusts its caller to
// nest correctly; it keeps no stack so it costs nothing per call beyond the text.
// Strings are escaped as JSON requires (quote, backslash, control bytes as \u00XX);
// other bytes, UTF-8 included, go out as they are.
class JsonWriter {
public:
    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    void key(std::string_view name);

    // Whole numbers print without a fraction ("216", "-5", "0", also for -0.0);
    // others in the shortest form that reads back as the same double ("1.25",
    // "0.1", "1e+21"). NaN and infinities have no JSON form and print as null.
    void value(double v);
    void value(int v) { integer(v); }
    void value(long v) { integer(v); }
    void value(long long v) { integer(v); }
    void value(unsigned v) { integer(v); }
    void value(unsigned long v) { integer(v); }
    void value(unsigned long long v) { integer(v); }
    void value(bool v);
    void value(std::string_view v);
    // Without this a string literal would pick the bool overload.
    void value(const char* v) { value(std::string_view(v)); }
    void null();

    std::string& str() { return out_; }
    const std::string& str() const { return out_; }
    // Empties the text and keeps its capacity, so each frame's line reuses the memory.
    void clear();

    // Objects and arrays opened and not yet closed; 0 when a value is complete.
    int depth() const { return depth_; }

private:
    void separate() {
        if (after_key_) {
            after_key_ = false;
        } else if (!first_) {
            out_ += ',';
        }
        first_ = false;
    }
    void open(char bracket) {
        separate();
        out_ += bracket;
        first_ = true;
        ++depth_;
    }
    void close(char bracket) {
        out_ += bracket;
        first_ = false;
        --depth_;
    }
    template <class T>
    void integer(T v);
    void append_string(std::string_view s);

    std::string out_;
    bool first_ = true;
    bool after_key_ = false;
    int depth_ = 0;
};

}  // namespace engine
