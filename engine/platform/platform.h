#pragma once
#include <string>

namespace engine {

struct Size {
    int w = 0, h = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The platform's achievements and leaderboards. The game polls the sign-in status
// each frame and never waits for a result.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual bool signed_in() const = 0;
    virtual bool available() const = 0;
    virtual void show_achievements() = 0;
    virtual void show_leaderboards() = 0;
    virtual void sign_in() = 0;
};

// A desktop has no provider: never signed in, and signing in does nothing.
class NoGameServices final : public GameServices {
public:
    bool signed_in() const override { return false; }
    bool available() const override { return false; }
    void show_achievements() override {}
    void show_leaderboards() override {}
    void sign_in() override {}
};

// What the game asks of the system it runs on, apart from drawing and sound.
class Platform {
public:
    virtual ~Platform() = default;
    virtual Size display_size() const = 0;
    virtual void set_caption(const std::string& caption) = 0;
    virtual std::string caption() const = 0;
    virtual void set_window_size(int w, int h) = 0;
    virtual Size window_size() const = 0;
    virtual void hide_system_bars() = 0;                        // nothing to hide on a desktop
    virtual void set_power_saving(bool on) = 0;                 // off: the screen never dims
    virtual void set_double_tap_as_second_button(bool on) = 0;  // a touch-screen setting
    // Hands the address to the system's browser, without a shell; false if refused.
    virtual bool open_url(const std::string& url) = 0;
    virtual GameServices& services() = 0;
    // The per-user folder for the progress file, created if needed ("" if none).
    virtual std::string storage_dir() const = 0;
};

}  // namespace engine
