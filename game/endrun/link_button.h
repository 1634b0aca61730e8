#pragma once
#include "engine/core/entity.h"

namespace game {

// What the social page and share buttons share: the menu buttons' tap (a press
// enlarges by a tenth, a release on the enlarged button acts, a release
// anywhere shrinks it back), without an entrance: they rest where they are
// placed. On the game-over panel the panel draws them over itself; elsewhere
// they draw themselves.
class LinkButton : public engine::Entity {
public:
    double start_x = 0, start_y = 0;  // the resting place
    double distance = 0;              // no entrance
    double alpha = 0;                 // only the play button's text uses it

    static constexpr double kPressScale = 1.1;

    void on_create() override;
    void on_press(const engine::Touch&) override;
    void on_release(const engine::Touch&) override;
    void on_release_anywhere(const engine::Touch&) override;
    void on_draw(engine::Canvas& c) override;
    void fields(engine::Fields& f) const override;

protected:
    virtual void act() = 0;

private:
    bool held_back() const;  // an overlay or a fade is up
};

}  // namespace game
