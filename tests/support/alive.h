#pragma once
// Whether an entity a test made is still in the world. A removed entity is
// freed at the end of its frame, so a test that holds one across frames asks by
// id instead of reading it.
#include <cstdint>

#include "engine/core/world.h"

namespace testing_support {

inline bool alive(const engine::World& w, std::uint64_t id) {
    for (const engine::Entity* e : w.entities())
        if (e->id() == id) return true;
    return false;
}

}  // namespace testing_support
