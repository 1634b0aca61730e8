#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/json.h"

namespace engine {

class World;
struct FrameLog;

// The trace: one JSON object a frame (JSON Lines), written after the screen pass.
// The game adds its own top-level values ("score", "global") through a callback.
class Trace {
public:
    using GameValues = std::function<void(JsonWriter&)>;
    // Throws std::runtime_error naming the file when it cannot be written.
    Trace(const std::string& path, GameValues game_values);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void write_frame(std::int64_t frame, const World& world, const FrameLog& log);
    // Builds the record of one frame without writing it (tests read it directly).
    static void record(JsonWriter& w, std::int64_t frame, const World& world, const FrameLog& log,
                       const GameValues& game_values);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    GameValues game_values_;
    JsonWriter w_;
};

}  // namespace engine
