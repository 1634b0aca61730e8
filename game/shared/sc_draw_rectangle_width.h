#pragma once

namespace engine {
class Canvas;
}

namespace game {

// The thick outline around the story's page and the trophies screen's panel:
// four lines of width w in the current colour and opacity. The top and bottom
// lines run from 3 pixels left of x1 to 2 pixels right of x2, so that they
// close the corners over the ends of the side lines.
void sc_draw_rectangle_width(engine::Canvas& c, double x1, double y1, double x2, double y2, double w);

}  // namespace game
