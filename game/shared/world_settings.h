#pragma once
#include "engine/core/entity.h"

namespace game {

// What a world looks like and plays with, as the tutorial's demonstration reads
// it from the entity that carries it: the run controller of a world scene, or
// the creature of the loading scene before its world.
class WorldSettings : public engine::Entity {
    ZN_ENTITY(WorldSettings, engine::Entity)
public:
    const engine::TypeInfo* object = nullptr;         // the world's obstacle type
    const engine::SpriteInfo* background = nullptr;   // ground strip
    const engine::SpriteInfo* background2 = nullptr;  // middle layer
    const engine::SpriteInfo* background3 = nullptr;  // far layer
    const engine::SpriteInfo* char_run = nullptr;
    const engine::SpriteInfo* char_slide = nullptr;
    const engine::SpriteInfo* char_fly = nullptr;

    static constexpr auto kFields = engine::field_table(
        engine::field("object", &WorldSettings::object),
        engine::field("background", &WorldSettings::background),
        engine::field("background2", &WorldSettings::background2),
        engine::field("background3", &WorldSettings::background3),
        engine::field("char_run", &WorldSettings::char_run),
        engine::field("char_slide", &WorldSettings::char_slide),
        engine::field("char_fly", &WorldSettings::char_fly));

    // The creature of the world (0 penguin, 1 ostrich, 2 kiwi, 3 fish).
    virtual int creature() const = 0;
    // The image of the world's obstacle type.
    virtual const engine::SpriteInfo* obstacle_image() const = 0;
    // Whether a tap on the tutorial may launch the world from here now (the
    // loading scene's creature, once), and the launch itself: the world
    // revealed and entered 60 frames later. The tutorial starts the music.
    virtual bool launchable() const { return false; }
    virtual void launch() {}
};

}  // namespace game
