#pragma once
#include <vector>

#include "engine/core/entity.h"
#include "game/shared/text_warm.h"

namespace game {

// The bank display as the run, the floating words and the fades drive it: a
// pulse of the score on a point, of the count on a coin, the score hidden under
// a word, the strip folded at the fade into the title, and set to slide in at
// the launch of a run. The menus' o_main_coin is the one kind.
class BankDisplay : public engine::Entity {
    ZN_ENTITY(BankDisplay, engine::Entity)
public:
    virtual void pulse_score(double new_score) = 0;
    virtual void pulse_count() = 0;
    virtual void hide_score() = 0;
    // Shown with the strip folded, to unfold again where it stands.
    virtual void fold() = 0;
    // Shown with the strip folded, just left of the scene, to slide in and
    // unfold as a world scene starts.
    virtual void reveal_for_run() = 0;
    // The digits of the score and the count, in each colour and over each
    // pulse, that a run draws from glyphs (made by reveal_for_run).
    virtual std::vector<TextWarm> run_text_warms() const = 0;
};

}  // namespace game
