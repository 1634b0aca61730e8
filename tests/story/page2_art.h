#pragma once
// Page 2's art for the story's test manifest, sized and anchored as in the
// game's own (its rising penguin comes with the start-up art).
#include <string>

namespace testing_support {

inline std::string page2_art() {
    return "sprite s_story2_bubble1 x.png frames=1 w=28 h=28 origin=14,14 bbox=0,0,28,28\n"
           "sprite s_story2_bubble2 x.png frames=1 w=40 h=40 origin=20,20 bbox=0,0,40,40\n"
           "sprite s_story2_bubble x.png frames=1 w=620 h=500 origin=297,249 bbox=0,0,620,500\n"
           "sprite s_story2_penguin_dream x.png frames=1 w=180 h=200 origin=90,0 bbox=10,0,170,200\n"
           "sprite s_story2_camera x.png frames=1 w=130 h=110 origin=0,110 bbox=4,24,126,110\n"
           "sprite s_story2_flash1 x.png frames=1 w=100 h=100 origin=50,50 bbox=0,0,100,100\n"
           "sprite s_story2_flash2 x.png frames=1 w=80 h=80 origin=40,40 bbox=0,0,80,80\n"
           "sprite s_story2_red_balloon x.png frames=1 w=70 h=140 origin=35,0 bbox=4,2,66,140\n"
           "sprite s_story2_green_balloon x.png frames=1 w=70 h=140 origin=35,0 bbox=4,2,66,140\n"
           "sprite s_story2_blue_balloon x.png frames=1 w=70 h=140 origin=35,0 bbox=4,2,66,140\n"
           "sprite s_story2_red_flower x.png frames=1 w=64 h=64 origin=32,32 bbox=2,2,62,62\n"
           "sprite s_story2_purple_flower x.png frames=1 w=64 h=64 origin=32,32 bbox=2,2,62,62\n";
}

}  // namespace testing_support
