#pragma once
#include <string>

#include "engine/core/frame_log.h"
#include "engine/core/ini_store.h"

namespace game {

struct Global;

// The progress file "ZND.ini", section "progress": read once at start-up into the
// global state, written at game over, trophy award, revive and unlock. Each write
// replaces the whole file atomically, so coins and trophies survive a crash or a
// full disk in the middle of a write. A write that fails leaves the old file and
// the game goes on with its state in memory.
class Progress {
public:
    static constexpr const char* kFileName = "ZND.ini";
    static constexpr const char* kSection = "progress";

    // `dir` empty: no storage on this system; nothing is read or written.
    Progress(const std::string& dir, engine::FrameLog& log);

    // Reads coins, best scores, unlocked creatures and trophies in the file's order.
    void read_into(Global& g);
    double read(const std::string& key) const;
    // Writes one value (which the caller has already set in the global state).
    void write(const std::string& key, double value);
    // The value the file holds now, as far as this launch knows.
    double stored(const std::string& key) const { return read(key); }

    engine::IniStore& store() { return store_; }
    int writes() const { return writes_; }

private:
    bool has_storage_;
    engine::IniStore store_;
    engine::FrameLog& log_;
    int writes_ = 0;
};

}  // namespace game
