/*
 * Drives the story from opening to close, with the page number in story selecting which page
 * functions run for each step and draw. turn is where that number changes after creation, and it
 * keeps timers, music and page setup in line with it. The page-two canvas is the one resource that
 * can vanish in between, so it is checked by id and remade on demand. on_destroy undoes what the
 * driver holds: tracks, canvas, buttons and textures.
 */
#include "game/story/o_story.h"

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/shared/global.h"
#include "game/shared/music.h"
#include "game/shared/o_story_buttons.h"
#include "game/shared/o_story_exit.h"
#include "game/shared/page_area.h"
#include "game/shared/sc_draw_rectangle_width.h"
#include "game/shared/sc_sound.h"
#include "game/story/sc_story_init.h"
#include "game/story/story_pages.h"

namespace game {
namespace {

constexpr const char* kPagesOneAndTwo = "mu_story_1";
constexpr const char* kPagesThreeAndFour = "mu_story_2";

}  // namespace

// Creates the driver through a factory instead of by type, because on_create already reads
// title_music. The cast holds since the factory makes nothing but an o_story.
o_story& o_story::open(engine::World& w, int title_music) {
    // The title's track is known before the driver's creation silences it.
    engine::Entity& e = w.create(engine::Placement{[title_music] {
                                                       auto s = std::make_unique<o_story>();
                                                       s->title_music = title_music;
                                                       return s;
                                                   },
                                                   0, 0});
    return static_cast<o_story&>(e);
}

void o_story::on_create() {
    engine::World& w = world();
    depth = kDepth;
    // Silent at once, but it plays on, to come back when the story closes.
    w.audio().set_gain(title_music, 0, 0);
    page_music(kPagesOneAndTwo, kPagesThreeAndFour);

    story = 1;
    story_page1_setup(*this);

    const double left = x_value(w);
    w.create<o_story_exit>(left + w.sprite("bck_story1").width, kPageTop);
    const double arrow = w.sprite("s_main_arrow").width;
    const double middle = w.scene_height() / 2.0;
    w.create<o_story_buttons>(left / 2 + arrow / 2, middle);
    // Mirrors the first arrow in place and image: with a scene 1280 wide, left 128 and an arrow 40
    // wide, they stand at 84 and 1196.
    w.create<o_story_buttons>(w.scene_width() - left / 2 - arrow / 2, middle).image_xscale = -1;

    ensure_story2_surface();
    step_count = 0;
    star_x = star_y = 0;
    stairs_x = left + kStairsX;
    stairs_y = kStairsY;
    stairs_width = kStairsWidth;
    stairs_height = kStairsHeight;
}

// Safe to repeat: a track that already plays is left running, so turning between pages that share
// one does not restart it. The other track is stopped even with the sound off.
void o_story::page_music(const char* playing, const char* stopped) {
    engine::Audio& a = world().audio();
    if (a.track_playing(stopped)) a.stop_track(stopped);
    if (a.track_playing(playing) || global(world()).sound != 1) return;
    const int h = a.play_music(playing, kStoryMusicPriority);
    a.set_gain(h, kMusicGain, 0);
}

void o_story::turn(int direction) {
    engine::World& w = world();
    const int to = story + (direction < 0 ? -1 : 1);
    // Past either end nothing happens: no click, no setup, and page 3's timers stay armed.
    if (to < 1 || to > kPages) return;
    // Leaving page 3 before its timers fired starts no more bubble chains.
    if (story == 3)
        for (int t = kFirstChainTimer; t <= kLastChainTimer; ++t) timers.cancel(t);
    story = to;
    // Only the turns from 3 to 2 and from 2 to 3 really change the track; 2 to 1 and 3 to 4 also
    // get here but find theirs playing.
    if (direction < 0 && story < 3) page_music(kPagesOneAndTwo, kPagesThreeAndFour);
    if (direction > 0 && story > 2) page_music(kPagesThreeAndFour, kPagesOneAndTwo);
    sc_sound(w, kSoundClick, 0);
    sc_story_init(w, story);
}

void o_story::on_step() {
    switch (story) {
        case 1: story_page1_step(*this); break;
        case 2:
            // The graphics context may have dropped the canvas since the last frame.
            ensure_story2_surface();
            story_page2_step(*this);
            break;
        case 3: story_page3_step(*this); break;
        case 4: story_page4_step(*this); break;
        default: break;
    }
}

void o_story::on_timer(int i) {
    if (i >= kFirstChainTimer && i <= kLastChainTimer) story_page3_timer(*this, i);
}

void o_story::on_draw_screen(engine::Canvas& c) {
    engine::World& w = world();
    // Drawn back to front: the cover, then the frame, then the page over both.
    draw_cover(c);

    const engine::SpriteInfo& picture = w.sprite("bck_story1");
    const double left = x_value(w);
    c.set_color(kFrameColour);
    sc_draw_rectangle_width(c, left - (is_standard(global(w).ratio) ? kFrameLeft : kFrameLeftWide), kFrameTop,
                            left + picture.width + kFrameRight, kPageTop + picture.height + kFrameBelow,
                            kFrameWidth);

    switch (story) {
        case 1: story_page1_draw(*this, c); break;
        case 2: story_page2_draw(*this, c); break;
        case 3: story_page3_draw(*this, c); break;
        case 4: story_page4_draw(*this, c); break;
        default: break;
    }
}

void o_story::on_destroy() {
    engine::World& w = world();
    engine::Audio& a = w.audio();
    a.stop_track(kPagesOneAndTwo);
    a.stop_track(kPagesThreeAndFour);
    // The title track was only turned down, never stopped, so raising its gain resumes it
    // mid-play; with the sound off it stays silent.
    if (global(w).sound == 1) a.set_gain(title_music, kMusicGain, kTitleReturnMs);
    release_story2_surface();
    w.remove_all<o_story_buttons>();
    release_story_images(w);
}

void o_story::release_story_images(engine::World& w) {
    // The pages and their actors are the title's no longer: the story's own
    // images go, the title keeps its own (the page arrows' image is the
    // carousel's too).
    for (std::string_view name : kStoryImages)
        if (const std::string n(name); w.manifest().has_sprite(n)) w.canvas().release(w.sprite(n));
}

// A nonzero id is not enough, since the canvas behind it may be gone; the graphics side is asked
// as well.
bool o_story::has_story2_surface() const {
    return story2_surface != 0 && world().canvas().surface_exists(story2_id());
}

void o_story::ensure_story2_surface() {
    if (has_story2_surface()) return;
    const engine::SpriteInfo& picture = world().sprite("bck_story2");
    story2_surface = static_cast<int>(world().canvas().create_surface(picture.width, picture.height));
    story2_drawn.clear();  // a new canvas holds nothing yet
}

// Frees only a surface that still exists, but clears the id and the drawn record either way, so a
// second call does nothing.
void o_story::release_story2_surface() {
    if (has_story2_surface()) world().canvas().free_surface(story2_id());
    story2_surface = 0;
    story2_drawn.clear();
}

}  // namespace game
