#include "game/shared/sc_sound.h"

#include "engine/audio/audio.h"
#include "game/shared/global.h"

namespace game {

void sc_sound(engine::World& w, int number, int /*loop: effects never loop*/) {
    constexpr int kEffectPriority = 1;
    if (global(w).sound == 1) w.audio().play_sound(number, kEffectPriority);
}

}  // namespace game
