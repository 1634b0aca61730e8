// What the libraries print on their own while the game loads an asset is held back,
// so that the user sees the game's one line; standard error and SDL's log output
// are given back as they were.
#include "engine/sdl/quiet_libraries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gfx/gfx_fixture.h"

namespace {

using engine::QuietLibraries;

// Standard error of this process pointed at a file while it lives, so that a test
// sees what reached it.
class StandardErrorWatch {
public:
    explicit StandardErrorWatch(std::string file) : file_(std::move(file)) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorWatch() { stop(); }
    StandardErrorWatch(const StandardErrorWatch&) = delete;
    StandardErrorWatch& operator=(const StandardErrorWatch&) = delete;

    std::string stop() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string file_;
    int saved_ = -1;
};

// SDL's log output recorded, in place of whatever the process had.
class LogRecorder {
public:
    LogRecorder() {
        SDL_LogGetOutputFunction(&saved_, &saved_data_);
        SDL_LogSetOutputFunction(&LogRecorder::record, this);
    }
    ~LogRecorder() { SDL_LogSetOutputFunction(saved_, saved_data_); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> lines;

private:
    static void record(void* self, int, SDL_LogPriority, const char* message) {
        static_cast<LogRecorder*>(self)->lines.emplace_back(message);
    }
    SDL_LogOutputFunction saved_ = nullptr;
    void* saved_data_ = nullptr;
};

class QuietLibrariesTest : public gfx_test::CanvasTest {
protected:
    std::string watch_file() const { return assets.file("stderr.txt"); }
};

TEST_F(QuietLibrariesTest, WhatTheLibrariesPrintIsHeldAndEverythingIsGivenBack) {
    LogRecorder log;
    StandardErrorWatch watch(watch_file());
    std::string said;
    {
        QuietLibraries quiet;
        std::fprintf(stderr, "libpng error: IDAT: invalid distance too far back\n");
        const char raw[] = "libpng warning: straight to the descriptor\n";
        EXPECT_GT(::write(STDERR_FILENO, raw, sizeof raw - 1), 0);
        SDL_Log("a library's log line");
        said = quiet.release();
        std::fprintf(stderr, "after the hold\n");
        SDL_Log("logged after the hold");
    }
    EXPECT_EQ(said, "libpng error: IDAT: invalid distance too far back");
    EXPECT_EQ(watch.stop(), "after the hold\n");
    EXPECT_EQ(log.lines, std::vector<std::string>{"logged after the hold"});
}

TEST_F(QuietLibrariesTest, SilenceSaysNothingAndTheEndOfScopeGivesStandardErrorBack) {
    StandardErrorWatch watch(watch_file());
    {
        QuietLibraries quiet;
        EXPECT_EQ(quiet.release(), "");
        EXPECT_EQ(quiet.release(), "");  // a second release changes nothing
    }
    {
        QuietLibraries quiet;  // ended by its scope alone
        std::fprintf(stderr, "held\n");
    }
    std::fprintf(stderr, "seen\n");
    EXPECT_EQ(watch.stop(), "seen\n");
}

TEST_F(QuietLibrariesTest, TheQuotedLineIsTheFirstWithTextTrimmedAndShort) {
    struct Case {
        const char* name;
        std::string printed;
        std::string want;
    };
    const Case cases[] = {
        {"blank_lines_first", "\n   \r\n\t libpng warning: iCCP: known incorrect sRGB profile  \r\nsecond\n",
         "libpng warning: iCCP: known incorrect sRGB profile"},
        {"no_newline", "cut short", "cut short"},
        {"long_line", std::string(1000, 'x') + "\n", std::string(160, 'x')},
    };
    StandardErrorWatch watch(watch_file());
    for (const Case& c : cases) {
        QuietLibraries quiet;
        std::fputs(c.printed.c_str(), stderr);
        EXPECT_EQ(quiet.release(), c.want) << c.name;
    }
    EXPECT_EQ(watch.stop(), "");
}

TEST(LibraryReason, TheLibrarysErrorComesFirstAndItsOwnWordsFollow) {
    EXPECT_EQ(engine::library_reason("Error reading the PNG file.", "libpng error: IDAT: bad"),
              "Error reading the PNG file. (libpng error: IDAT: bad)");
    EXPECT_EQ(engine::library_reason("Couldn't load font file", ""), "Couldn't load font file");
    EXPECT_EQ(engine::library_reason("same", "same"), "same");
    EXPECT_EQ(engine::library_reason("", "libpng error: bad"), "libpng error: bad");
}

// A PNG whose header is right and whose image data is damaged fails to decode with
// the game's one line, which carries libpng's reason; libpng prints nothing itself.
TEST_F(QuietLibrariesTest, ADamagedPngFailsWithOneLineAndNothingOnStandardError) {
    const engine::SpriteInfo s = assets.sprite("s_damaged", 2, 40, 30, 0, 0, [](int x, int y) {
        return gfx_test::Pixel{static_cast<Uint8>(x * 5), static_cast<Uint8>(y * 7), 90, 255};
    });
    std::string bytes;
    {
        std::ifstream in(assets.file(s.file), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 120u);
    // Past the signature and IHDR (33 bytes), short of the closing IEND chunk (12).
    for (std::size_t i = 60; i + 12 < bytes.size(); i += 3) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    std::ofstream(assets.file(s.file), std::ios::binary | std::ios::trunc) << bytes;
    make_canvas(64, 48);

    StandardErrorWatch watch(watch_file());
    try {
        canvas->warm(s);
        ADD_FAILURE() << "a damaged PNG decoded";
    } catch (const engine::AssetError& e) {
        const std::string what = e.what();
        const std::string want = "broken asset file " + assets.file(s.file) + ": ";
        EXPECT_EQ(what.rfind(want, 0), 0u) << what;
        EXPECT_NE(what.find("libpng"), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    EXPECT_EQ(watch.stop(), "");
}

}  // namespace
