#pragma once
#include "game/endrun/link_button.h"

namespace game {

// The social page button: opens the maker's social page in the browser.
class o_main_facebook : public LinkButton {
    ZN_ENTITY(o_main_facebook, LinkButton)
public:
    void on_create() override;

protected:
    void act() override;
};

}  // namespace game
