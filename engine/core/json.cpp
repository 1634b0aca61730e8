#include "engine/core/json.h"
#include "engine/core/float_chars.h"

#include <charconv>
#include <cmath>

namespace engine {

template <class T>
void JsonWriter::integer(T v) {
    separate();
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;  // 24 bytes hold any 64-bit integer
    out_.append(buf, end);
}

template void JsonWriter::integer<int>(int);
template void JsonWriter::integer<long>(long);
template void JsonWriter::integer<long long>(long long);
template void JsonWriter::integer<unsigned>(unsigned);
template void JsonWriter::integer<unsigned long>(unsigned long);
template void JsonWriter::integer<unsigned long long>(unsigned long long);

void JsonWriter::key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    append_string(name);
    out_ += ':';
    after_key_ = true;
}

void JsonWriter::value(double v) {
    if (!std::isfinite(v)) {
        null();
        return;
    }
    // Below 1e18 a whole double converts to long long exactly; printing it as an
    // integer keeps "1000000" from coming out as the shorter "1e+06".
    if (std::fabs(v) < 1e18 && v == std::trunc(v)) {
        integer(static_cast<long long>(v));  // -0.0 becomes 0
        return;
    }
    separate();
    char buf[32];
    auto [end, ec] = double_to_chars(buf, buf + sizeof buf, v, FloatFormat::general);
    (void)ec;  // the shortest form of a double is at most 24 characters
    out_.append(buf, end);
}

void JsonWriter::value(bool v) {
    separate();
    out_ += v ? "true" : "false";
}

void JsonWriter::value(std::string_view v) {
    separate();
    append_string(v);
}

void JsonWriter::null() {
    separate();
    out_ += "null";
}

void JsonWriter::clear() {
    out_.clear();
    first_ = true;
    after_key_ = false;
    depth_ = 0;
}

void JsonWriter::append_string(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    // Copy clean runs in one go: names in the trace almost never need escaping.
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out_.append(s.data() + run, i - run);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(c);
        } else {
            char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
            out_.append(esc, sizeof esc);
        }
        run = i + 1;
    }
    out_.append(s.data() + run, s.size() - run);
    out_ += '"';
}

}  // namespace engine
