#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/entity.h"

namespace game {

// The fade to black between scenes: darkens the old scene in 10 frames, makes
// the change at full black, then clears the new scene in 17 frames. It survives
// the scene change, so the entity that darkened is the one that clears.
//
// Going to the title, the dark frames also hand the textures over: the
// title's images, decoded away from the frame loop from the first of them,
// are made resident a few a frame, and at full black every other texture is
// let go, so that the title's first frame makes none and a run's images do
// not stay behind it.
class o_transition_out : public engine::Entity {
    ZN_ENTITY(o_transition_out, engine::Entity)
public:
    std::optional<std::string> type;  // "retry" or "main", set by the creator right after creation
    int fade_out = 1;  // 1 while darkening, 0 while clearing

    static constexpr auto kFields = engine::field_table(
        engine::field("type", &o_transition_out::type),
        engine::field("fade_out", &o_transition_out::fade_out));

    static constexpr double kDarken = 0.1;
    static constexpr double kClear = 0.06;
    static constexpr int kDepth = -1000000;  // over everything

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas&) override {}
    bool draws_in_screen_pass() const override { return true; }
    void on_draw_screen(engine::Canvas& c) override;

private:
    void at_full_black();
    void make_title_resident();

    std::vector<const engine::SpriteInfo*> title_;  // the title's images, once decoding started
    std::size_t made_ = 0;                          // how many of them are resident
};

// Creates a transition of the given type.
o_transition_out& create_transition(engine::World& w, const std::string& type);

}  // namespace game
