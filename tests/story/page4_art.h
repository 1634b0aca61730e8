#pragma once
// Page 4's art for the story's test manifest, sized and anchored as in the
// game's own, with its sweat paths. Start-up's warm-up list already names some
// of these images (at a placeholder size), so this replaces any line that
// declares one of them.
#include <sstream>
#include <string>

namespace testing_support {

inline std::string page4_art() {
    return "sprite s_story4_penguin x.png frames=3 w=400 h=400 origin=0,0 bbox=60,20,400,400\n"
           "sprite s_story4_sweat x.png frames=1 w=20 h=28 origin=10,14 bbox=2,2,18,26\n"
           "sprite s_stairs x.png frames=1 w=472 h=240 origin=0,0 bbox=0,0,472,240\n"
           "sprite s_story4_ostrich x.png frames=4 w=200 h=210 origin=100,206 bbox=10,10,190,210\n"
           "sprite s_story4_kiwi x.png frames=1 w=310 h=220 origin=48,103 bbox=8,40,300,214\n"
           "sprite s_story4_kiwi_back_foot x.png frames=1 w=50 h=50 origin=30,6 bbox=0,0,50,50\n"
           "sprite s_story4_kiwi_left_foot x.png frames=1 w=60 h=80 origin=24,24 bbox=0,0,60,80\n"
           "sprite s_story4_kiwi_right_foot x.png frames=1 w=90 h=70 origin=10,12 bbox=0,0,90,70\n"
           "sprite s_story4_kiwi_sweat x.png frames=3 w=64 h=64 origin=32,32 bbox=0,0,64,64\n"
           "sprite s_story4_fish x.png frames=1 w=220 h=140 origin=118,72 bbox=0,10,220,136\n"
           "sprite s_story4_fish_fin_left x.png frames=1 w=80 h=70 origin=64,60 bbox=6,2,76,64\n"
           "sprite s_story4_fish_fin_right x.png frames=1 w=80 h=70 origin=64,60 bbox=6,2,76,64\n"
           "sprite s_story4_stick x.png frames=1 w=24 h=130 origin=12,0 bbox=2,0,22,130\n"
           "sprite s_story4_fish_splash x.png frames=4 w=170 h=90 origin=85,88 bbox=6,10,164,90\n"
           "path p_sweat_top_right closed=0 points=371,159;381,151;392,148;403,151;411,159;415,167\n"
           "path p_sweat_top_left closed=0 points=341,162;331,154;320,151;309,154;301,162;297,170\n"
           "path p_sweat_middle_right closed=0 points=351,161;362,152;375,149;388,153;397,162;402,172\n"
           "path p_sweat_middle_left closed=0 points=351,161;340,152;327,149;314,153;305,162;300,172\n"
           "path p_sweat_right closed=0 points=346,280;366,270;388,270;406,280;418,298;424,322;427,350;428,380\n"
           "path p_sweat_left closed=0 points=198,203;182,196;166,199;154,212;148,232;145,258;144,290\n";
}

// The manifest with page 4's art: every line of `manifest` that declares one
// of its names gives way to page 4's.
inline std::string with_page4_art(const std::string& manifest) {
    const std::string art = page4_art();
    auto declared_name = [](const std::string& line) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        return name;
    };
    std::string names = " ";
    std::istringstream lines_of_art(art);
    for (std::string line; std::getline(lines_of_art, line);) names += declared_name(line) + " ";
    std::string out;
    std::istringstream lines(manifest);
    for (std::string line; std::getline(lines, line);) {
        const std::string name = declared_name(line);
        if (!name.empty() && names.find(" " + name + " ") != std::string::npos) continue;
        out += line;
        out += '\n';
    }
    return out + art;
}

}  // namespace testing_support
