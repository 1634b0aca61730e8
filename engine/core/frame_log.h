#pragma once
#include <string>
#include <variant>
#include <vector>

namespace engine {

// What the outside world saw of one frame: effects started, music operations,
// values written to the store, links handed to the browser. The trace writes it
// after the screen pass and the world clears it for the next frame.
struct MusicOp {
    std::string track;
    std::string op;   // "play", "stop", "gain", "volume", "stop_all"
    double to = 0;    // gain target or volume factor ("gain", "volume")
    double ms = 0;    // ramp duration ("gain")
};

struct StoreWrite {
    std::string section;
    std::string key;
    double value = 0;
    bool saved = true;  // the value reached the disk
};

struct FrameLog {
    std::vector<int> sounds;
    std::vector<MusicOp> music;
    std::vector<StoreWrite> writes;
    std::vector<std::string> opened;
    void clear() {
        sounds.clear();
        music.clear();
        writes.clear();
        opened.clear();
    }
};

}  // namespace engine
