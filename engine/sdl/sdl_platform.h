#pragma once
#include <string>

#include "engine/core/app_info.h"
#include "engine/core/frame_log.h"
#include "engine/platform/platform.h"

struct SDL_Window;

namespace engine {

// The platform as the game sees it on a desktop (a window) or headless (none).
// Links handed to the browser are logged for the trace; headless never opens them.
// The storage folder is chosen once the program has checked everything it was
// asked for, so that a refused start leaves no folder behind.
class SdlPlatform final : public Platform {
public:
    SdlPlatform(SDL_Window* window, Size display, FrameLog& log);

    Size display_size() const override { return display_; }
    void set_caption(const std::string& caption) override;
    std::string caption() const override { return caption_; }
    void set_window_size(int w, int h) override;
    Size window_size() const override;
    void hide_system_bars() override {}
    void set_power_saving(bool on) override;
    void set_double_tap_as_second_button(bool) override {}
    bool open_url(const std::string& url) override;
    GameServices& services() override { return services_; }
    std::string storage_dir() const override { return save_dir_; }
    void set_storage_dir(std::string dir) { save_dir_ = std::move(dir); }

    // The platform's per-user folder of the program, created if needed ("" if none).
    static std::string default_storage_dir(const AppInfo& app);

private:
    SDL_Window* window_;
    Size display_;
    std::string save_dir_;
    FrameLog& log_;
    std::string caption_;
    Size headless_window_{0, 0};
    NoGameServices services_;
};

}  // namespace engine
