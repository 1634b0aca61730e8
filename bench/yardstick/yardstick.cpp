// The yardstick the game's frames are read against: what a plain SDL program
// pays for a bare scene on the software renderer at 1365 x 768. Three
// full-width layers, 60 sprites of 64 x 64 and 10 lines of text, every texture made once before the first frame and only
// copied after, as a careful hand-written program would. Nothing of the game.
//
//   zandoo_yardstick [--frames N] [--window] [--font FILE]
//
// Headless (the default) it draws onto a plain surface, as the game's
// headless runs do; with --window into a window through SDL's software
// renderer. Its cost per frame is the difference of two run lengths.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1365, kHeight = 768;
constexpr int kLayers = 3, kSprites = 60, kSpriteSize = 64, kTextLines = 10;
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int fail(const std::string& what) {
    std::fprintf(stderr, "zandoo_yardstick: %s: %s\n", what.c_str(), SDL_GetError());
    return 1;
}

// A texture from pixels made by `pixel(x, y)`, ARGB.
template <typename Pixel>
SDL_Texture* make_texture(SDL_Renderer* r, int w, int h, Pixel pixel) {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = pixel(x, y);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) { return (a << 24) | (r << 16) | (g << 8) | b; }

struct Scene {
    std::vector<SDL_Texture*> layers, texts;
    std::vector<SDL_Rect> text_rects;
    SDL_Texture* sprite = nullptr;

    ~Scene() {
        for (SDL_Texture* t : layers) SDL_DestroyTexture(t);
        for (SDL_Texture* t : texts) SDL_DestroyTexture(t);
        if (sprite) SDL_DestroyTexture(sprite);
    }
};

// Layers as a runner's are: each a sky over a line of hills, lower and
// nearer from one to the next; the first one's sky opaque, the others' clear,
// every hill line's edge half see-through, everything below it opaque.
bool make_scene(SDL_Renderer* r, TTF_Font* font, Scene& s) {
    for (int k = 0; k < kLayers; ++k) {
        const double base = kHeight * (0.45 + 0.15 * k);
        s.layers.push_back(make_texture(r, kWidth, kHeight, [&](int x, int y) {
            const double hill = base + 40 * std::sin(x / (90.0 + 40 * k));
            if (y < hill - 2) return argb(k == 0 ? 255 : 0, 120, 170, 230);
            if (y < hill) return argb(128, 60, 120, 60);
            return argb(255, static_cast<unsigned>(40 + 50 * k), static_cast<unsigned>(110 + 30 * k), 70);
        }));
        if (!s.layers.back()) return false;
    }
    const double c = kSpriteSize / 2.0;
    s.sprite = make_texture(r, kSpriteSize, kSpriteSize, [&](int x, int y) {
        const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
        const double a = std::clamp(c - d, 0.0, 1.0);  // a disc with a soft edge
        return argb(static_cast<unsigned>(a * 255), 240, 200, 40);
    });
    if (!s.sprite) return false;
    for (int i = 0; i < kTextLines; ++i) {
        const std::string line = "Line " + std::to_string(i + 1) + " of the yardstick's text";
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!text) return false;
        s.texts.push_back(SDL_CreateTextureFromSurface(r, text));
        s.text_rects.push_back({20, 20 + i * 40, text->w, text->h});
        SDL_FreeSurface(text);
        if (!s.texts.back()) return false;
    }
    return true;
}

void draw_frame(SDL_Renderer* r, const Scene& s, int frame) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (int k = 0; k < kLayers; ++k) {
        // Each layer scrolls at its own speed, drawn as two copies that join.
        const int shift = (frame * (k + 1)) % kWidth;
        const SDL_Rect a{-shift, 0, kWidth, kHeight}, b{kWidth - shift, 0, kWidth, kHeight};
        SDL_RenderCopy(r, s.layers[static_cast<std::size_t>(k)], nullptr, &a);
        SDL_RenderCopy(r, s.layers[static_cast<std::size_t>(k)], nullptr, &b);
    }
    for (int i = 0; i < kSprites; ++i) {
        const SDL_Rect at{(i * 97 + frame * 3) % (kWidth - kSpriteSize), (i * 53) % (kHeight - kSpriteSize),
                          kSpriteSize, kSpriteSize};
        SDL_RenderCopy(r, s.sprite, nullptr, &at);
    }
    for (std::size_t i = 0; i < s.texts.size(); ++i) SDL_RenderCopy(r, s.texts[i], nullptr, &s.text_rects[i]);
    SDL_RenderPresent(r);
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 600;
    bool window = false;
    std::string font_file = kDefaultFont;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames < 0) {
                std::fprintf(stderr, "zandoo_yardstick: --frames takes a count, not %s\n", argv[i]);
                return 2;
            }
        } else if (a == "--window") {
            window = true;
        } else if (a == "--font" && i + 1 < argc) {
            font_file = argv[++i];
        } else {
            std::fprintf(stderr, "usage: zandoo_yardstick [--frames N] [--window] [--font FILE]\n");
            return 2;
        }
    }
    if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0) return fail("cannot start SDL");
    if (TTF_Init() != 0) return fail("cannot start SDL_ttf");
    TTF_Font* font = TTF_OpenFont(font_file.c_str(), 28);
    if (!font) return fail("cannot open the font " + font_file);

    SDL_Window* win = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* r = nullptr;
    if (window) {
        win = SDL_CreateWindow("yardstick", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
        if (!win) return fail("cannot open a window");
        r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return fail("cannot make the drawing surface");
        r = SDL_CreateSoftwareRenderer(surface);
    }
    if (!r) return fail("cannot make the software renderer");
    int code = 0;
    {
        Scene scene;
        if (!make_scene(r, font, scene)) {
            code = fail("cannot make the scene's textures");
        } else {
            for (long f = 0; f < frames; ++f) {
                if (window) {
                    SDL_Event e;
                    while (SDL_PollEvent(&e)) {
                    }
                }
                draw_frame(r, scene, static_cast<int>(f));
            }
        }
    }
    SDL_DestroyRenderer(r);
    if (surface) SDL_FreeSurface(surface);
    if (win) SDL_DestroyWindow(win);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return code;
}
