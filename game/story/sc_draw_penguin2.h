#pragma once

namespace engine {
class Canvas;
}

namespace game {

class o_penguin2;

// The rising penguin and its thought bubbles, drawn on the page-two canvas
// (canvas coordinates) while the driver composes page 2.
void sc_draw_penguin2(engine::Canvas& c, const o_penguin2& penguin);

}  // namespace game
