#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Audio {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // the first channel, in [-1, 1)
};

// Writes 16-bit PCM mono. Samples are rounded to the nearest step and limited to the
// 16-bit range. Throws WavError when the file cannot be written.
void write_wav(const std::string& path, const std::vector<float>& samples, int rate);

// Reads a 16-bit PCM WAV file (any channel count; the first channel is kept).
// Throws WavError naming the path for anything else or for a damaged file.
Audio read_wav(const std::string& path);

}  // namespace synth
