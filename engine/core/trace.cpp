#include "engine/core/trace.h"

#include <stdexcept>

#include "engine/core/fields.h"
#include "engine/core/frame_log.h"
#include "engine/core/world.h"

namespace engine {

Trace::Trace(const std::string& path, GameValues game_values)
    : path_(path), game_values_(std::move(game_values)) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot write the trace file " + path);
}

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

void Trace::write_frame(std::int64_t frame, const World& world, const FrameLog& log) {
    w_.clear();
    record(w_, frame, world, log, game_values_);
    std::string& line = w_.str();
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), file_);
}

void Trace::record(JsonWriter& w, std::int64_t frame, const World& world, const FrameLog& log,
                   const GameValues& game_values) {
    w.begin_object();
    w.key("frame");
    w.value(static_cast<long long>(frame));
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

    w.key("writes");
    w.begin_array();
    for (const StoreWrite& s : log.writes) {
        w.begin_array();
        w.value(std::string_view(s.section));
        w.value(std::string_view(s.key));
        w.value(s.value);
        w.end_array();
    }
    w.end_array();

    w.key("opened");
    w.begin_array();
    for (const std::string& o : log.opened) w.value(std::string_view(o));
    w.end_array();

    w.key("entities");
    w.begin_array();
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
