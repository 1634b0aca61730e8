#pragma once
#include "game/run/world_mover.h"

namespace game {

// An obstacle. Its sprite's anchor is the top-left corner: rotated 0 it stands,
// its body below and right of the anchor; rotated 180 it hangs, its body above
// and left of it. Every group has one hanging obstacle, which scores when its
// left edge reaches the creature and then spawns the next group.
class o_objects : public WorldMover {
    ZN_ENTITY(o_objects, WorldMover)
public:
    int top = 0;        // the obstacle of a single group
    int indicator = 0;  // has put out its slide marker
    int spawn = 0;      // has scored and spawned the next group

    static constexpr auto kFields = engine::field_table(
        engine::field("top", &o_objects::top),
        engine::field("indicator", &o_objects::indicator),
        engine::field("spawn", &o_objects::spawn));

    static constexpr double kHanging = 180;
    static constexpr double kScoreX = 216;
    static constexpr double kMarkerBack = 128;  // the marker stands this far before the obstacle...
    static constexpr double kMarkerGap = 40;    // ...plus its own width and this gap
    static constexpr int kDepth = 20;           // behind the creature and its ground strip

    // The world's own obstacle sprite.
    virtual const char* own_sprite() const = 0;

    bool hanging() const;
    double body_width() const;  // W: the sprite's width

    void on_create() override;
    void on_step() override;
    void on_draw(engine::Canvas& c) override;

private:
    void score();
    void put_out_marker();
};

class o_ice_object : public o_objects {
    ZN_ENTITY(o_ice_object, o_objects)
public:
    const char* own_sprite() const override { return "s_ice_object"; }
};

class o_cactus_object : public o_objects {
    ZN_ENTITY(o_cactus_object, o_objects)
public:
    const char* own_sprite() const override { return "s_cactus_object"; }
};

class o_jungle_object : public o_objects {
    ZN_ENTITY(o_jungle_object, o_objects)
public:
    const char* own_sprite() const override { return "s_jungle_object"; }
};

class o_sea_object : public o_objects {
    ZN_ENTITY(o_sea_object, o_objects)
public:
    const char* own_sprite() const override { return "s_sea_object"; }
};

}  // namespace game
