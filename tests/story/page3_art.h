#pragma once
// Page 3's art for the story's tests, sized and anchored as in the game's
// manifest (the earth and the sparkle image come with start-up's art).
#include <string>

namespace testing_support {

inline std::string page3_art() {
    std::string m =
        "sprite s_story3_stars x.png frames=6 w=64 h=64 origin=32,32 bbox=6,6,58,58\n"
        "sprite s_story3_bubble x.png frames=1 w=40 h=40 origin=20,20 bbox=2,2,38,38\n";
    for (char n = '1'; n <= '5'; ++n) {
        m += "sprite s_story3_medal";
        m += n;
        m += " x.png frames=1 w=96 h=120 origin=48,60 bbox=12,2,84,116\n";
    }
    return m;
}

}  // namespace testing_support
