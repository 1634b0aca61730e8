#pragma once
#include <string>
#include <vector>

#include "engine/core/frame_log.h"
#include "engine/core/ini_store.h"

namespace game {

struct Global;

// The progress file "ZND.ini", section "progress": read once at start-up into the
// global state, written at game over, trophy award, revive and unlock. Each write
// replaces the whole file atomically and keeps every other line of it as it was,
// so coins and trophies survive a crash or a full disk in the middle of a write.
//
// Progress the game could not read is never destroyed: the start says so on
// standard error and plays from a fresh start, and the first write moves the
// unread file aside (ZND.ini.unread) before it writes; if it cannot be moved,
// nothing is written in this launch. A write that fails leaves the old file, is
// reported once per launch, and the game goes on with its state in memory, which
// the next write carries.
class Progress {
public:
    static constexpr const char* kFileName = "ZND.ini";
    static constexpr const char* kSection = "progress";
    // The keys of the values kept per creature and per trophy.
    static std::string unlocked_key(int creature) { return numbered("unlocked", creature); }
    static std::string best_score_key(int creature) { return numbered("hscore", creature); }
    static std::string trophy_key(int trophy) { return numbered("trophy", trophy); }
    // The keys of the play counts (statistics.h). Files of earlier versions lack
    // them and read 0; those versions read the files of this one as before, since
    // they read only the keys they know and every write keeps the other lines.
    static constexpr const char* kRunsKey = "runs";
    static constexpr const char* kDeathsKey = "deaths";
    static constexpr const char* kCoinsEarnedKey = "coins_earned";
    static constexpr const char* kRevivesKey = "revives";
    static constexpr const char* kTimePlayedKey = "time_played";  // whole seconds

    // `dir` empty: no storage on this system; nothing is read or written.
    // Otherwise removes what killed writes left behind, then reads the file.
    Progress(const std::string& dir, engine::FrameLog& log);

    // Reads coins, best scores, unlocked creatures and trophies in the file's
    // order, then the play counts, each brought into its range (counts.h).
    void read_into(Global& g);
    // The play counts of `g` under their keys. They go with the writes of the
    // game over and of the revive, and with the program's end: never at a moment
    // of their own.
    static std::vector<engine::IniStore::Value> play_counts(const Global& g);
    // `values`, then the play counts: one write that carries both.
    static std::vector<engine::IniStore::Value> with_play_counts(std::vector<engine::IniStore::Value> values,
                                                                 const Global& g);
    // The value under `key` as the file gives it, not brought into range.
    double read(const std::string& key) const;
    // Writes one value (which the caller has already set in the global state).
    void write(const std::string& key, double value);
    // Writes several values at once: the file holds all of them or none.
    void write(const std::vector<engine::IniStore::Value>& values);
    // The value the file holds now, as far as this launch knows; not a number
    // while a write of this launch has not reached the disk, so that any value
    // differs from it.
    double stored(const std::string& key) const;

    engine::IniStore& store() { return store_; }
    int writes() const { return writes_; }

private:
    static std::string numbered(const char* name, int n) {
        std::string key = name;
        key += std::to_string(n);
        return key;
    }
    void report_unsaved(engine::WriteResult result);

    bool has_storage_;
    engine::IniStore store_;
    engine::FrameLog& log_;
    int writes_ = 0;
    bool behind_ = false;  // memory holds writes the disk has not
    bool told_failed_ = false;
    bool told_held_ = false;
};

}  // namespace game
