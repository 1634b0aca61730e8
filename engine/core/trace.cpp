/*
 * Turns the state of the world and a frame's log into one JSON line and appends it to a file
 * opened at construction. Both write calls go through write_line(), which has record() fill a
 * reused JSON buffer and then writes that buffer out. File errors are thrown as UserError, with
 * the system's reason added for failed writes and closes. After close() or discard() there is no
 * file, so no more records may be written.
 */
#include "engine/core/trace.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/frame_log.h"
#include "engine/core/user_error.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// The store's writes of one kind, each as [section, key, value].
void write_list(JsonWriter& w, const std::vector<StoreWrite>& writes, bool saved) {
    w.begin_array();
    for (const StoreWrite& s : writes) {
        if (s.saved != saved) continue;
        w.begin_array();
        w.value(std::string_view(s.section));
        w.value(std::string_view(s.key));
        w.value(s.value);
        w.end_array();
    }
    w.end_array();
}

bool any_unsaved(const FrameLog& log) {
    for (const StoreWrite& s : log.writes)
        if (!s.saved) return true;
    return false;
}

}  // namespace

Trace::Trace(const std::string& path, GameValues game_values)
    : path_(path), game_values_(std::move(game_values)) {
    // Opening empties an existing file at once; binary mode keeps each line ending a single byte
    // on every platform.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw UserError("cannot write the trace file " + path);
}

// Closes without checking the result, since a destructor should not throw; call close() first to
// learn of a failed flush.
Trace::~Trace() {
    if (file_) std::fclose(file_);
}

void Trace::fail() const {
    // Read before any string is built, because an allocation may change errno. Callers zero it
    // beforehand, so 0 means no reason is known and none is added.
    const int err = errno;
    std::string why = "cannot write the trace file " + path_;
    if (err != 0) {
        why += ": ";
        why += std::strerror(err);
    }
    throw UserError(why);
}

void Trace::write_line(std::int64_t frame, const World& world, const FrameLog& log, bool program_end) {
    w_.clear();
    record(w_, frame, world, log, game_values_, program_end);
    std::string& line = w_.str();
    line.push_back('\n');
    errno = 0;
    // Output is buffered, so a full disk may show up only on a later write or in close().
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) fail();
}

void Trace::write_frame(std::int64_t frame, const World& world, const FrameLog& log) {
    write_line(frame, world, log, false);
}

void Trace::write_end(std::int64_t frames_run, const World& world, const FrameLog& log) {
    write_line(frames_run, world, log, true);
}

bool Trace::end_worth_recording(const FrameLog& log) { return !log.writes.empty(); }

void Trace::close() {
    if (!file_) return;
    std::FILE* f = file_;
    // Cleared before fail() can throw, so neither the destructor nor a second close() closes the
    // same file again.
    file_ = nullptr;
    errno = 0;
    const bool flushed = std::fflush(f) == 0;
    // Kept because fclose() may overwrite errno; when both calls fail, the flush's reason is the
    // one reported.
    const int flush_errno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!flushed) errno = flush_errno;
    if (!flushed || !closed) fail();
}

void Trace::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    // The error_code overload does not throw when the file cannot be removed, and the result is
    // ignored.
    std::filesystem::remove(path_, ec);
}

void Trace::record(JsonWriter& w, std::int64_t frame, const World& world, const FrameLog& log,
                   const GameValues& game_values, bool program_end) {
    w.begin_object();
    w.key("frame");
    w.value(static_cast<long long>(frame));
    if (program_end) {
        w.key("end");
        w.value(true);
    }
    w.key("scene");
    w.value(std::string_view(world.scene_name()));
    if (game_values) game_values(w);

    w.key("sounds");
    w.begin_array();
    for (int s : log.sounds) w.value(s);
    w.end_array();

    w.key("music");
    w.begin_array();
    for (const MusicOp& m : log.music) {
        w.begin_object();
        w.key("track");
        w.value(std::string_view(m.track));
        w.key("op");
        w.value(std::string_view(m.op));
        // Which keys appear depends on the op: "gain" has both "to" and "ms", "volume" has "to"
        // alone, and other ops have neither.
        if (m.op == "gain" || m.op == "volume") {
            w.key("to");
            w.value(m.to);
        }
        if (m.op == "gain") {
            w.key("ms");
            w.value(m.ms);
        }
        w.end_object();
    }
    w.end_array();

    // Only what reached the disk counts as written; a write the disk refused is
    // listed apart, and only in the frames that have one.
    w.key("writes");
    write_list(w, log.writes, true);
    if (any_unsaved(log)) {
        w.key("unsaved");
        write_list(w, log.writes, false);
    }

    w.key("opened");
    w.begin_array();
    for (const std::string& o : log.opened) w.value(std::string_view(o));
    w.end_array();

    w.key("entities");
    w.begin_array();
    // Wraps the same writer, so what an entity reports through it lands in whichever object is
    // open at that moment.
    Fields fields(w);
    for (const Entity* e : world.entities()) {
        w.begin_object();
        w.key("id");
        w.value(static_cast<long long>(e->id()));
        w.key("type");
        w.value(std::string_view(e->entity_type().name));
        w.key("x");
        w.value(e->x);
        w.key("y");
        w.value(e->y);
        fields.sprite("sprite", e->sprite);
        w.key("image");
        w.value(e->image_index);
        w.key("xscale");
        w.value(e->image_xscale);
        w.key("yscale");
        w.value(e->image_yscale);
        w.key("angle");
        w.value(e->image_angle);
        w.key("alpha");
        w.value(e->image_alpha);
        w.key("hspeed");
        w.value(e->hspeed);
        w.key("vspeed");
        w.value(e->vspeed);
        w.key("depth");
        w.value(e->depth);
        w.key("bbox");
        if (e->has_box()) {
            const Entity::Box b = e->box();
            w.begin_array();
            w.value(b.left);
            w.value(b.top);
            w.value(b.right);
            w.value(b.bottom);
            w.end_array();
        } else {
            w.null();
        }
        // A nested object keeps the names an entity chooses apart from the fixed keys above, so an
        // entity field called "x" cannot clash with the position.
        w.key("f");
        w.begin_object();
        e->fields(fields);
        w.end_object();
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

}  // namespace engine
