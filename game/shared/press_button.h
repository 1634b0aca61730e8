#pragma once
#include "engine/core/entity.h"

namespace game {

// What every button of the game shares: it acts on release. A press on it
// enlarges it, a release over it while it is enlarged acts (with the click),
// and a release anywhere gives it back its size. The engine hands a release to
// the button under the finger before it hands it to everyone, so the button
// still sees its pressed size. Nothing takes a press while a fade is up, and a
// press taken before a fade began does not act under it.
class PressButton : public engine::Entity {
    ZN_ENTITY(PressButton, engine::Entity)
public:
    void on_press(const engine::Touch&) override;
    void on_release(const engine::Touch&) override;
    void on_release_anywhere(const engine::Touch&) override;

protected:
    virtual double rest_scale() const = 0;
    virtual double pressed_scale() const = 0;
    // Whether a press may enlarge the button now, beyond the fade.
    virtual bool takes_press() const { return true; }
    virtual void act() = 0;
    // A completed tap: the click, then the action. A button whose answer makes
    // its own sounds takes the tap whole.
    virtual void tap();

    bool pressed() const;
};

}  // namespace game
