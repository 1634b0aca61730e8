// The keyboard and the gamepad: which SDL event is which key, and each key and
// button played as SDL events into the real program's window loop (SDL's
// offscreen driver, the game's own scenes and art), where it must do what the
// touch it stands for does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/sdl/app.h"
#include "game/endrun/o_gameover_buttons.h"
#include "game/game.h"
#include "game/menus/o_main_character.h"
#include "game/run/o_characters.h"
#include "game/run/o_controller.h"
#include "game/run/o_slide_indicator.h"
#include "game/shared/o_pause_count.h"
#include "game/tutorial/o_tutorial.h"
#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::DeviceInput;
using engine::Key;
using testing_support::TempDir;

SDL_Event key_event(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event pad_event(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.type = type;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// --- which event is which key ---

struct MapCase {
    const char* name;
    SDL_Event event;
    DeviceInput want;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

DeviceInput key_is(Key k, bool down) { return {DeviceInput::Kind::Key, k, down}; }
const DeviceInput kBack{DeviceInput::Kind::Back, Key::Action, false};
const DeviceInput kFullscreen{DeviceInput::Kind::Fullscreen, Key::Action, false};
const DeviceInput kNothing{};

class DeviceMapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(DeviceMapping, TurnsTheEventIntoItsKey) { EXPECT_EQ(engine::device_input(GetParam().event), GetParam().want); }

INSTANTIATE_TEST_SUITE_P(
    Events, DeviceMapping,
    ::testing::Values(
        MapCase{"SpaceDown", key_event(SDL_KEYDOWN, SDLK_SPACE), key_is(Key::Action, true)},
        MapCase{"SpaceUp", key_event(SDL_KEYUP, SDLK_SPACE), key_is(Key::Action, false)},
        MapCase{"SpaceRepeating", key_event(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE, 1), kNothing},
        MapCase{"UpArrow", key_event(SDL_KEYDOWN, SDLK_UP), key_is(Key::Up, true)},
        MapCase{"DownArrow", key_event(SDL_KEYDOWN, SDLK_DOWN), key_is(Key::Down, true)},
        MapCase{"DownArrowUp", key_event(SDL_KEYUP, SDLK_DOWN), key_is(Key::Down, false)},
        MapCase{"LeftArrow", key_event(SDL_KEYDOWN, SDLK_LEFT), key_is(Key::Left, true)},
        MapCase{"RightArrow", key_event(SDL_KEYDOWN, SDLK_RIGHT), key_is(Key::Right, true)},
        MapCase{"Enter", key_event(SDL_KEYDOWN, SDLK_RETURN), key_is(Key::Confirm, true)},
        MapCase{"KeypadEnter", key_event(SDL_KEYDOWN, SDLK_KP_ENTER), key_is(Key::Confirm, true)},
        MapCase{"AltEnterIsFullscreen", key_event(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), kFullscreen},
        MapCase{"AltEnterUpIsNothing", key_event(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), kNothing},
        MapCase{"RightAltKeypadEnter", key_event(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), kFullscreen},
        MapCase{"F11", key_event(SDL_KEYDOWN, SDLK_F11), kFullscreen},
        MapCase{"F11Up", key_event(SDL_KEYUP, SDLK_F11), kNothing},
        MapCase{"F11Repeating", key_event(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1), kNothing},
        MapCase{"ShiftEnterIsEnter", key_event(SDL_KEYDOWN, SDLK_RETURN, KMOD_LSHIFT), key_is(Key::Confirm, true)},
        MapCase{"Escape", key_event(SDL_KEYDOWN, SDLK_ESCAPE), kBack},
        MapCase{"EscapeUp", key_event(SDL_KEYUP, SDLK_ESCAPE), kNothing},
        MapCase{"EscapeRepeating", key_event(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, 1), kNothing},
        MapCase{"Backspace", key_event(SDL_KEYDOWN, SDLK_BACKSPACE), kBack},
        MapCase{"AndroidBack", key_event(SDL_KEYDOWN, SDLK_AC_BACK), kBack},
        MapCase{"OtherKey", key_event(SDL_KEYDOWN, SDLK_a), kNothing},
        MapCase{"PadA", pad_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), key_is(Key::Action, true)},
        MapCase{"PadAUp", pad_event(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), key_is(Key::Action, false)},
        MapCase{"PadB", pad_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), kBack},
        MapCase{"PadBUp", pad_event(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), kNothing},
        MapCase{"PadUp", pad_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP), key_is(Key::Up, true)},
        MapCase{"PadDown", pad_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                key_is(Key::Down, true)},
        MapCase{"PadLeft", pad_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                key_is(Key::Left, true)},
        MapCase{"PadRight", pad_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                key_is(Key::Right, true)},
        MapCase{"PadStart", pad_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
                key_is(Key::Confirm, true)},
        MapCase{"PadX", pad_event(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X), kNothing}),
    [](const auto& p) { return std::string(p.param.name); });

// --- each key played into the program ---

// A case drives its run from inside the program's frames: it sees the world
// before each frame's step, pushes SDL events for the window loop to take on
// its next pass, and says when what it waited for came (or checks fail).
struct Play {
    engine::World& w;
    long long frame;
    static void push(const SDL_Event& e) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }
    static void key(SDL_Keycode sym, bool down) { push(key_event(down ? SDL_KEYDOWN : SDL_KEYUP, sym)); }
    static void pad(Uint8 button, bool down) {
        push(pad_event(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP, button));
    }
    const game::o_characters* who() const { return w.find<game::o_characters>(); }
    std::string sprite() const { return who() && who()->sprite ? who()->sprite->name : ""; }
};

struct KeyCase {
    const char* name;
    const char* scene;
    // Returns true once the key did what it stands for; runs every frame until then.
    std::function<bool(Play&)> play;
};

// Plays the case in the program's window (SDL's offscreen driver, drawing
// through the display's GL driver: the tests are Window tests).
void play_in_window(const KeyCase& c) {
    SCOPED_TRACE(c.name);
    const program_test::EnvVar driver("SDL_VIDEODRIVER", "offscreen"), assets("ZANDOO_ASSETS", ZANDOO_ASSET_DIR);
    TempDir dir;
    engine::Options o;
    o.mute = true;
    // The wide scenes on a display larger than the scene: a swipe's 64 scene
    // pixels are more display pixels there.
    o.display = std::string(c.scene).ends_with("_iphone") ? engine::Size{1920, 1080} : engine::Size{1024, 768};
    o.frames = 600;
    o.seed = 5;
    o.save_dir = dir.path.string();
    o.game["--scene"] = c.scene;
    engine::GameHooks hooks = game::make_game();
    bool met = false;
    // The built-in player's place in the frame: the case instead of it.
    hooks.autoplay_at_start = [](const engine::Options&) { return true; };
    hooks.autoplay = [&](engine::World& w, std::vector<engine::InputEvent>&) {
        if (met || w.scene_name() == "r_initial" || w.scene_name() == "r_logo") return;
        Play p{w, w.frame()};
        if (c.play(p) || ::testing::Test::HasFatalFailure()) {
            met = true;
            w.end_program();
        }
    };
    ASSERT_EQ(engine::run_app(o, hooks), 0);
    EXPECT_TRUE(met) << "the key never did what it stands for";
}

// The frame a case's step began, kept across its frames.
struct Mark {
    long long at = -1;
};

// Space or A held: down it is a touch held at the creature (a running bird
// does not take off on a press), up it is the release that takes off.
std::function<bool(Play&)> held_then_released(std::function<void(bool)> key) {
    auto mark = std::make_shared<Mark>();
    return [key, mark](Play& p) {
        if (p.sprite() != "s_penguin_run" && mark->at < 0) return false;  // still the flash's frames
        if (mark->at < 0 && p.w.find<game::o_controller>()->flashing()) return false;
        if (mark->at < 0) {
            key(true);
            mark->at = p.frame;
            return false;
        }
        const long long since = p.frame - mark->at;
        if (since < 20) {
            if (since > 3) {
                EXPECT_TRUE(p.w.touch_held()) << "frame " << since << " of the hold";
            }
            EXPECT_EQ(p.sprite(), "s_penguin_run") << "frame " << since << ": a press does not take off";
            if (since == 19) key(false);
            return false;
        }
        if (since > 30) {
            ADD_FAILURE() << "no take-off on the release";
            return true;
        }
        return p.sprite() == "s_penguin_fly" && !p.w.touch_held();
    };
}

// A swipe key once the run has begun; `done` says the swipe's work is done.
std::function<bool(Play&)> swipe(std::function<void(bool)> key, std::function<bool(Play&)> ready,
                                 std::function<bool(Play&)> done) {
    auto mark = std::make_shared<Mark>();
    return [=](Play& p) {
        if (mark->at < 0) {
            if (!ready(p)) return false;
            key(true);
            key(false);
            mark->at = p.frame;
            return false;
        }
        if (p.frame - mark->at > 90) {
            ADD_FAILURE() << "the swipe did nothing";
            return true;
        }
        return done(p);
    };
}

bool running(Play& p) {
    const auto* c = p.w.find<game::o_controller>();
    return c && !c->flashing() && p.who() && p.who()->sprite == c->char_run;
}

// A marker in the scene (the dive and the escape need one), then ready.
bool marker_and_ready(Play& p) {
    if (!p.w.exists<game::o_slide_indicator>()) {
        if (!p.w.find<game::o_controller>() || p.w.find<game::o_controller>()->flashing()) return false;
        p.w.create<game::o_slide_indicator>(900, 384);
        return false;
    }
    return p.who() != nullptr;
}

// A key pressed on the scene once it has settled, then what must follow.
std::function<bool(Play&)> pressed_on(const char* scene, long long settle, std::function<void(bool)> key,
                                      std::function<bool(Play&)> done) {
    auto mark = std::make_shared<Mark>();
    return [=](Play& p) {
        if (mark->at < 0) {
            if (p.w.scene_name() != scene) return false;
            mark->at = p.frame;
            return false;
        }
        if (p.frame - mark->at == settle) {
            key(true);
            key(false);
        }
        if (p.frame - mark->at > settle + 200) {
            ADD_FAILURE() << "nothing came of the key";
            return true;
        }
        return p.frame - mark->at > settle && done(p);
    };
}

std::function<void(bool)> keyboard(SDL_Keycode sym) {
    return [sym](bool down) { Play::key(sym, down); };
}
std::function<void(bool)> gamepad(Uint8 button) {
    return [button](bool down) { Play::pad(button, down); };
}

bool carousel_shows(Play& p, int creature) {
    const auto* shown = p.w.find<game::o_main_character>();
    return shown && shown->character == creature;
}

// Enter on the panel once retry has come: the run starts again, a new controller.
std::function<bool(Play&)> retry_by(std::function<void(bool)> key) {
    auto mark = std::make_shared<Mark>();
    auto first = std::make_shared<std::uint64_t>(0);
    return [=](Play& p) {
        const auto* c = p.w.find<game::o_controller>();
        if (!c) return false;
        if (*first == 0) *first = c->id();
        if (mark->at < 0) {
            if (!p.w.exists<game::o_retry>()) return false;
            mark->at = p.frame;
            return false;
        }
        if (p.frame - mark->at == 40) {  // the buttons have faded in
            key(true);
            key(false);
        }
        if (p.frame - mark->at > 120) {
            ADD_FAILURE() << "no retry";
            return true;
        }
        return c->id() != *first && !p.w.exists<game::o_retry>();
    };
}

// One finger: Down while Space holds the touch is nothing; Space's release
// still takes off.
std::function<bool(Play&)> down_while_held() {
    auto mark = std::make_shared<Mark>();
    return [mark](Play& p) {
        if (mark->at < 0) {
            if (!running(p)) return false;
            Play::key(SDLK_SPACE, true);
            mark->at = p.frame;
            return false;
        }
        const long long since = p.frame - mark->at;
        if (since == 5) {
            Play::key(SDLK_DOWN, true);
            Play::key(SDLK_DOWN, false);
        }
        if (since < 25) {
            EXPECT_EQ(p.sprite(), "s_penguin_run") << "frame " << since;
            if (since == 24) Play::key(SDLK_SPACE, false);
            return false;
        }
        if (since > 40) {
            ADD_FAILURE() << "no take-off on the release";
            return true;
        }
        return p.sprite() == "s_penguin_fly";
    };
}

SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event app_event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The window loses the player by `gone` and has them back by `back`: the run
// is held meanwhile, whatever else the window says, and counts on the return.
std::function<bool(Play&)> away_and_back(std::vector<SDL_Event> gone, std::vector<SDL_Event> back) {
    auto mark = std::make_shared<Mark>();
    return [=](Play& p) {
        const auto* held = p.w.find<game::o_pause_count>();
        if (mark->at < 0) {
            if (!running(p)) return false;
            for (const SDL_Event& e : gone) Play::push(e);
            mark->at = p.frame;
            return false;
        }
        const long long since = p.frame - mark->at;
        if (since > 3 && since < 30) {
            EXPECT_NE(held, nullptr) << "frame " << since << " away";
            if (held) {
                EXPECT_EQ(held->count, 0);
            }
        }
        if (since == 30) {
            // What comes back alone, without the rest, is not the player yet.
            for (std::size_t i = 0; i + 1 < back.size(); ++i) Play::push(back[i]);
        }
        if (since > 33 && since < 45 && back.size() > 1) {
            EXPECT_TRUE(held && held->count == 0) << "frame " << since << ": back only in part";
        }
        if (since == 45) Play::push(back.back());
        if (since > 90) {
            ADD_FAILURE() << "no count after the return";
            return true;
        }
        return since > 45 && held && held->count == 3;
    };
}

const KeyCase kAttention[] = {
        KeyCase{"FocusLostAndGained", "r_penguin",
                away_and_back({window_event(SDL_WINDOWEVENT_FOCUS_LOST)}, {window_event(SDL_WINDOWEVENT_FOCUS_GAINED)})},
        KeyCase{"MinimisedWithTheFocusThenRestoredAndFocused", "r_kiwi",
                away_and_back({window_event(SDL_WINDOWEVENT_MINIMIZED), window_event(SDL_WINDOWEVENT_FOCUS_LOST)},
                              {window_event(SDL_WINDOWEVENT_RESTORED), window_event(SDL_WINDOWEVENT_FOCUS_GAINED)})},
        KeyCase{"HiddenThenShown", "r_sea",
                away_and_back({window_event(SDL_WINDOWEVENT_HIDDEN)}, {window_event(SDL_WINDOWEVENT_SHOWN)})},
        KeyCase{"AppInTheBackgroundThenForeground", "r_ostrich",
                away_and_back({app_event(SDL_APP_WILLENTERBACKGROUND), window_event(SDL_WINDOWEVENT_FOCUS_LOST)},
                              {window_event(SDL_WINDOWEVENT_FOCUS_GAINED), app_event(SDL_APP_DIDENTERFOREGROUND)})}};

// Focus, minimising, hiding, the background: each as the window's SDL events.
TEST(Window, LosingThePlayerHoldsTheRunAndTheirReturnCounts) {
    for (const KeyCase& c : kAttention) play_in_window(c);
}

// In a run: Space and A held, the swipes of Down and Up (the gamepad's pad).
const KeyCase kRunKeys[] = {
        KeyCase{"SpaceHeldIsATouchAtTheCreature", "r_penguin", held_then_released(keyboard(SDLK_SPACE))},
        KeyCase{"PadAHeldIsATouchAtTheCreature", "r_penguin",
                held_then_released(gamepad(SDL_CONTROLLER_BUTTON_A))},
        KeyCase{"DownWhileSpaceHeldIsNothing", "r_penguin", down_while_held()},
        KeyCase{"DownSlides", "r_penguin",
                swipe(keyboard(SDLK_DOWN), running, [](Play& p) { return p.sprite() == "s_penguin_slide"; })},
        KeyCase{"PadDownSlidesTheWideOstrich", "r_ostrich_iphone",
                swipe(gamepad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), running,
                      [](Play& p) { return p.sprite() == "s_ostrich_slide"; })},
        KeyCase{"UpEscapesAtAMarker", "r_sea",
                swipe(keyboard(SDLK_UP), marker_and_ready,
                      [](Play& p) { return p.w.scene_name() == "r_sea_outside"; })},
        KeyCase{"DownDivesAtAMarker", "r_sea_outside",
                swipe(keyboard(SDLK_DOWN), marker_and_ready, [](Play& p) { return p.w.scene_name() == "r_sea"; })}};

// On the title: Left and Right step the carousel, Enter presses play.
const KeyCase kTitleKeys[] = {
        KeyCase{"LeftStepsTheCarouselBack", "r_select",
                pressed_on("r_select", 90, keyboard(SDLK_LEFT), [](Play& p) { return carousel_shows(p, 3); })},
        KeyCase{"PadRightStepsTheCarouselOn", "r_select",
                pressed_on("r_select", 90, gamepad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                           [](Play& p) { return carousel_shows(p, 1); })},
        KeyCase{"EnterPressesPlay", "r_select",
                pressed_on("r_select", 90, keyboard(SDLK_RETURN),
                           [](Play& p) { return p.w.scene_name() == "r_loading"; })}};

// On the loading scene's tutorial, once loaded, Enter and Space are the tap that starts.
const KeyCase kTutorialKeys[] = {
        KeyCase{"EnterTapsTheTutorialOnceItIsLoaded", "r_loading",
                pressed_on("r_loading", 200, keyboard(SDLK_RETURN),
                           [](Play& p) { return p.w.scene_name() == "r_penguin"; })},
        KeyCase{"SpaceTapsTheTutorialOnceItIsLoaded", "r_loading",
                pressed_on("r_loading", 200, keyboard(SDLK_SPACE),
                           [](Play& p) { return !p.w.exists<game::o_tutorial>(); })}};

// Enter and Start retry on the game-over panel; Escape, Backspace and B are the back key.
const KeyCase kPanelAndBackKeys[] = {
        KeyCase{"EnterRetriesOnThePanel", "r_kiwi", retry_by(keyboard(SDLK_RETURN))},
        KeyCase{"PadStartRetriesOnThePanel", "r_penguin", retry_by(gamepad(SDL_CONTROLLER_BUTTON_START))},
        KeyCase{"EscapeIsTheBackKey", "r_penguin",
                pressed_on("r_penguin", 30, keyboard(SDLK_ESCAPE),
                           [](Play& p) { return p.w.scene_name() == "r_select"; })},
        KeyCase{"BackspaceIsTheBackKey", "r_kiwi",
                pressed_on("r_kiwi", 30, keyboard(SDLK_BACKSPACE),
                           [](Play& p) { return p.w.scene_name() == "r_select"; })},
        KeyCase{"PadBIsTheBackKey", "r_ostrich",
                pressed_on("r_ostrich", 30, gamepad(SDL_CONTROLLER_BUTTON_B),
                           [](Play& p) { return p.w.scene_name() == "r_select"; })}};

SDL_Window* the_window() {
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

bool fullscreen() {
    SDL_Window* w = the_window();
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// F11 and Alt+Enter switch the window over the whole desktop and back, while
// the run plays on; the switch writes nothing to the progress file.
std::function<bool(Play&)> fullscreen_and_back() {
    auto mark = std::make_shared<Mark>();
    return [mark](Play& p) {
        if (mark->at < 0) {
            if (!running(p)) return false;
            EXPECT_FALSE(fullscreen()) << "the window starts as a window";
            mark->at = p.frame;
            Play::key(SDLK_F11, true);
            Play::key(SDLK_F11, false);
            return false;
        }
        const long long since = p.frame - mark->at;
        EXPECT_TRUE(p.w.log().writes.empty()) << "frame " << since << " wrote";
        EXPECT_FALSE(p.w.exists<game::o_pause_count>()) << "frame " << since;
        if (since == 10) {
            EXPECT_TRUE(fullscreen()) << "F11";
            Play::push(key_event(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
            Play::push(key_event(SDL_KEYUP, SDLK_RETURN, KMOD_LALT));
        }
        if (since == 20) {
            EXPECT_FALSE(fullscreen()) << "Alt+Enter";
            Play::push(key_event(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT));
        }
        if (since == 30) {
            EXPECT_TRUE(fullscreen()) << "Alt+Enter again";
            EXPECT_EQ(p.w.scene_name(), "r_penguin") << "Enter with Alt taps nothing";
            Play::key(SDLK_F11, true);
        }
        if (since == 40) {
            EXPECT_FALSE(fullscreen()) << "F11 again";
            return true;
        }
        return false;
    };
}

TEST(Window, F11AndAltEnterSwitchFullscreenAndKeepNothing) {
    play_in_window({"FullscreenAndBack", "r_penguin", fullscreen_and_back()});
}

// Each key and gamepad button as SDL events into the window loop.
TEST(Window, KeysInARunAreTheTouchesAtTheCreature) {
    for (const KeyCase& c : kRunKeys) play_in_window(c);
}

TEST(Window, KeysOnTheTitleTapTheCarouselAndPlay) {
    for (const KeyCase& c : kTitleKeys) play_in_window(c);
}

TEST(Window, KeysOnTheTutorialAreItsTap) {
    for (const KeyCase& c : kTutorialKeys) play_in_window(c);
}

TEST(Window, KeysOnThePanelRetryAndTheBackKeysGoBack) {
    for (const KeyCase& c : kPanelAndBackKeys) play_in_window(c);
}

}  // namespace
