#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/json.h"

namespace engine {

class World;
struct FrameLog;

// The trace: one JSON object a frame (JSON Lines), written after the screen pass.
// The game adds its own top-level values ("score", "global") through a callback.
// "writes" lists the store's writes that reached the disk; those that did not go
// into "unsaved", of the same form, which only records that have one carry.
// What the program's end does after the last frame (the store's last writes)
// gets one more record, marked "end":true, whose "frame" is the number of frames run.
class Trace {
public:
    using GameValues = std::function<void(JsonWriter&)>;
    // Throws UserError naming the file when it cannot be opened for writing.
    Trace(const std::string& path, GameValues game_values);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Each throws UserError naming the file when the line cannot be written in
    // full (a full disk): a trace with lines missing would tell a false story.
    void write_frame(std::int64_t frame, const World& world, const FrameLog& log);
    // The record of the program's end, when it did anything worth recording.
    void write_end(std::int64_t frames_run, const World& world, const FrameLog& log);
    // Writes out what is buffered and closes the file; throws UserError if the
    // disk did not take it all.
    void close();
    // Closes and removes the file: a run refused before its first frame leaves
    // nothing behind.
    void discard();

    // Whether the program's end did anything that its record would show.
    static bool end_worth_recording(const FrameLog& log);
    // Builds the record of one frame without writing it (tests read it directly).
    // `program_end` marks the record of the program's end.
    static void record(JsonWriter& w, std::int64_t frame, const World& world, const FrameLog& log,
                       const GameValues& game_values, bool program_end = false);

private:
    void write_line(std::int64_t frame, const World& world, const FrameLog& log, bool program_end);
    [[noreturn]] void fail() const;

    std::FILE* file_ = nullptr;
    std::string path_;
    GameValues game_values_;
    JsonWriter w_;
};

}  // namespace engine
