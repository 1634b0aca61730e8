/*
 * Pins down the asset manifest's text format: which texts become entries, and with what message
 * the rest are refused. The ManifestParse tests hand text straight to Manifest::parse along with
 * the label its messages begin with; the ManifestLoad tests write a real manifest.txt into a
 * folder of their own and go through Manifest::load. Accepted entries are read back through the
 * lookups by name or number, and refusals are expected as AssetError. Where the message matters, a
 * test catches the exception itself and puts ADD_FAILURE right after the call, so that a text
 * wrongly accepted fails too.
 */
#include "engine/core/manifest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using engine::AssetError;
using engine::Manifest;
using engine::PathPoint;
using engine::RectI;

namespace {

// Every kind once, with the comments, blanks, tabs and line ends the format allows.
const std::string kGood =
    "\xEF\xBB\xBF# built manifest\r\n"
    "\n"
    "sprite s_penguin_run sprites/s_penguin_run.png frames=4 w=96 h=80 origin=48,70 bbox=10,-4,86,84\r\n"
    "image\tbck_ice1   layers/bck_ice1.png   h=768 w=1024   # the far layer\n"
    "path p_sweat_left closed=1 points=0,0;-12.5,4;3,7.25\n"
    "   \t\n"
    "sound 7 sounds/7.wav\n"
    "music mu_main music/mu_main.wav\n"
    "font f_main fonts/main.ttf size=40\n";

TEST(ManifestParse, EveryKindReachesItsStruct) {
    // The text opens with a UTF-8 byte order mark, so a reader that kept it would take the first
    // line for an unknown kind instead of a comment. The sprite line ends in "\r\n", so the '\r'
    // must go before the last bbox number, 84, is read.
    const Manifest m = Manifest::parse(kGood, "assets/manifest.txt");

    const engine::SpriteInfo& run = m.sprite("s_penguin_run");
    EXPECT_EQ(run.name, "s_penguin_run");
    EXPECT_EQ(run.file, "sprites/s_penguin_run.png");
    EXPECT_EQ(run.frames, 4);
    EXPECT_EQ(run.width, 96);
    EXPECT_EQ(run.height, 80);
    EXPECT_EQ(run.origin_x, 48);
    EXPECT_EQ(run.origin_y, 70);
    // The four numbers are left, top, right and bottom, not a corner and a size: this outline is
    // 86 - 10 = 76 wide. It reaches from -4 to 84 on a frame 80 high, so an outline may stick out
    // of its frame.
    EXPECT_EQ(run.bbox, (RectI{10, -4, 86, 84}));
    EXPECT_FALSE(run.is_image);

    // An image line lands in the same table as the sprites. It gives just a size, so the rest is
    // filled in: one frame, origin 0,0 and an outline covering the whole picture. Its h comes
    // before w, as keys may stand in any order.
    const engine::SpriteInfo& layer = m.sprite("bck_ice1");
    EXPECT_EQ(layer.file, "layers/bck_ice1.png");
    EXPECT_EQ(layer.frames, 1);
    EXPECT_EQ(layer.width, 1024);
    EXPECT_EQ(layer.height, 768);
    EXPECT_EQ(layer.origin_x, 0);
    EXPECT_EQ(layer.origin_y, 0);
    EXPECT_EQ(layer.bbox, (RectI{0, 0, 1024, 768}));
    EXPECT_TRUE(layer.is_image);

    const engine::PathInfo& sweat = m.path("p_sweat_left");
    EXPECT_TRUE(sweat.closed);
    // Both fractions, -12.5 and 7.25, are exact in binary, so comparing with == needs no
    // tolerance.
    EXPECT_EQ(sweat.points, (std::vector<PathPoint>{{0, 0}, {-12.5, 4}, {3, 7.25}}));

    EXPECT_EQ(m.sound(7).number, 7);
    EXPECT_EQ(m.sound(7).file, "sounds/7.wav");
    EXPECT_EQ(m.music("mu_main").file, "music/mu_main.wav");
    EXPECT_EQ(m.font("f_main").file, "fonts/main.ttf");
    EXPECT_EQ(m.font("f_main").size, 40);

    // The counts catch entries made from comment or blank lines, which the lookups above would not
    // notice. Sprites number two because the image is among them.
    EXPECT_EQ(m.sprites().size(), 2u);
    EXPECT_EQ(m.paths().size(), 1u);
    EXPECT_EQ(m.sounds().size(), 1u);
    EXPECT_EQ(m.music().size(), 1u);
    EXPECT_EQ(m.fonts().size(), 1u);
    EXPECT_TRUE(m.has_sprite("bck_ice1"));
    EXPECT_TRUE(m.has_path("p_sweat_left"));
    EXPECT_TRUE(m.has_sound(7));
    EXPECT_TRUE(m.has_music("mu_main"));
    EXPECT_FALSE(m.has_sprite("s_kiwi_run"));
    EXPECT_FALSE(m.has_sound(8));
}

// A stamp is the pair of bytes and crc. The lines mix the order of the two with the other keys and
// use both cases of hex digits, neither of which may change the result.
TEST(ManifestParse, StampsReachEveryKindWithAFileAndMayBeLeftOut) {
    const Manifest m = Manifest::parse(
        "sprite s_a a.png frames=2 w=4 h=4 origin=0,0 bbox=0,0,4,4 bytes=120 crc=89abcdef\n"
        "image bck_a b.png crc=00000000 w=8 h=8 bytes=268435456\n"
        "sound 3 c.wav bytes=1 crc=FFFFFFFF\n"
        "music mu_a d.wav bytes=44 crc=0123ABCD\n"
        "font f_a e.ttf size=12 bytes=9 crc=DEADBEEF\n"
        "sprite s_bare f.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1\n",
        "m");
    using engine::FileStamp;
    EXPECT_EQ(m.sprite("s_a").stamp, (FileStamp{120, 0x89ABCDEFu}));
    // The largest size accepted, 268435456, with a crc of zero. Zero is a real checksum here, so a
    // missing stamp has to show as an empty optional and not as zeros.
    EXPECT_EQ(m.sprite("bck_a").stamp, (FileStamp{268435456, 0}));
    EXPECT_EQ(m.sound(3).stamp, (FileStamp{1, 0xFFFFFFFFu}));
    EXPECT_EQ(m.music("mu_a").stamp, (FileStamp{44, 0x0123ABCDu}));
    EXPECT_EQ(m.font("f_a").stamp, (FileStamp{9, 0xDEADBEEFu}));
    EXPECT_FALSE(m.sprite("s_bare").stamp.has_value());
}

// Every bound reached exactly is still accepted.
TEST(ManifestParse, BoundsIncludeTheirEnds) {
    // The strip limits are reached as products: 2 frames of 16384 and 32768 frames of 1 both make
    // a strip 32768 wide, and 32768 x 512 as well as 1024 x 16384 give exactly the 16777216 pixels
    // allowed. Raising one of these sizes by one would turn the line into a refused one.
    const Manifest m = Manifest::parse(
        "sprite s_wide a.png frames=2 w=16384 h=512 origin=-32768,32768 bbox=-32768,-32768,32768,32768\n"
        "sprite s_many b.png frames=32768 w=1 h=512 origin=0,0 bbox=0,0,1,1\n"
        "image bck_tall c.png w=1024 h=16384\n"
        "path p_far closed=0 points=-32768,32768;32768,-32768.0\n"
        "sound 0 d.wav\n"
        "sound 999 e.wav\n"
        "font f_small f.ttf size=1\n"
        "font f_big g.ttf size=512\n",
        "m");
    EXPECT_EQ(m.sprite("s_wide").strip_width(), 32768);
    EXPECT_EQ(m.sprite("s_many").strip_width(), 32768);
    EXPECT_EQ(m.sprite("s_wide").bbox, (RectI{-32768, -32768, 32768, 32768}));
    EXPECT_EQ(m.sprite("bck_tall").height, 16384);
    EXPECT_EQ(m.path("p_far").points.back(), (PathPoint{32768, -32768}));
    EXPECT_TRUE(m.has_sound(0) && m.has_sound(999));
    EXPECT_EQ(m.font("f_big").size, 512);
}

TEST(ManifestParse, UnknownNamesThrowNamingTheAssetAndTheManifest) {
    const Manifest m = Manifest::parse(kGood, "assets/manifest.txt");
    // Runs a lookup and hands back the error's text, or "no error" when nothing was thrown, so
    // that a lookup that wrongly succeeds shows up as an ordinary mismatch. An exception of
    // another type passes through and fails the test.
    const auto message = [](auto&& lookup) -> std::string {
        try {
            lookup();
        } catch (const AssetError& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { m.sprite("s_kiwi_run"); }), "missing asset s_kiwi_run in assets/manifest.txt");
    EXPECT_EQ(message([&] { m.path("p_none"); }), "missing asset p_none in assets/manifest.txt");
    // Sounds are known by number, so the message puts the word "sound" before it; the other kinds
    // show the bare name.
    EXPECT_EQ(message([&] { m.sound(8); }), "missing asset sound 8 in assets/manifest.txt");
    EXPECT_EQ(message([&] { m.music("mu_none"); }), "missing asset mu_none in assets/manifest.txt");
    EXPECT_EQ(message([&] { m.font("f_none"); }), "missing asset f_none in assets/manifest.txt");
    // Kinds do not stand in for each other.
    EXPECT_EQ(message([&] { m.sprite("mu_main"); }), "missing asset mu_main in assets/manifest.txt");
}

TEST(ManifestParse, BadLinesNameTheirLine) {
    // Most rows take a good line and spoil one thing, so the hint shows which check refused it.
    // Numbers too long for 32 or even 64 bits must still be reported as out of range, not as
    // malformed. The strip rows keep each number within its own bound and break the product: 4 x
    // 8512 = 34048 is wider than 32768, and 32768 x 1024 = 33554432 is more than 16777216 pixels.
    const struct {
        std::string line;
        std::string hint;  // part of the message
    } cases[] = {
        {"spirit s_x a.png", "unknown kind 'spirit'"},
        {"Sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1", "unknown kind"},
        {"sprite s_x", "expected sprite NAME FILE"},
        {"sprite s_x frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1", "expected sprite NAME FILE"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0", "missing key 'bbox'"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1 speed=2", "unknown key 'speed'"},
        {"sprite s_x a.png frames=1 w=1 w=2 h=1 origin=0,0 bbox=0,0,1,1", "'w' given twice"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1 extra", "expected key=value"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1 =3", "expected key=value"},
        {"sprite s_x a.png frames=0 w=1 h=1 origin=0,0 bbox=0,0,1,1", "frames must be from 1 to 32768, found 0"},
        {"sprite s_x a.png frames=1 w=0 h=1 origin=0,0 bbox=0,0,1,1", "w must be from 1 to 32768, found 0"},
        {"sprite s_x a.png frames=1 w=1 h=-1 origin=0,0 bbox=0,0,1,1", "h must be from 1 to 16384, found -1"},
        {"sprite s_x a.png frames=abc w=1 h=1 origin=0,0 bbox=0,0,1,1", "'abc' is not a whole number"},
        {"sprite s_x a.png frames=1.5 w=1 h=1 origin=0,0 bbox=0,0,1,1", "is not a whole number"},
        {"sprite s_x a.png frames=+1 w=1 h=1 origin=0,0 bbox=0,0,1,1", "is not a whole number"},
        {"sprite s_x a.png frames= w=1 h=1 origin=0,0 bbox=0,0,1,1", "is not a whole number"},
        {"sprite s_x a.png frames=1 w=99999999999 h=1 origin=0,0 bbox=0,0,1,1", "w must be from 1 to 32768"},
        {"sprite s_x a.png frames=1 w=99999999999999999999 h=1 origin=0,0 bbox=0,0,1,1", "w must be from 1 to 32768"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=-2000000,0,1,1", "bbox must be from -32768 to 32768"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=5 bbox=0,0,1,1", "origin=5 needs 2 numbers"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=1,2,3 bbox=0,0,1,1", "needs 2 numbers"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1", "needs 4 numbers"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,,1", "is not a whole number"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=5,0,5,1", "left must be less than right"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=0,0 bbox=0,3,1,2", "top must be less than bottom"},
        {"sprite s_x /etc/a.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1", "must be relative"},
        {"sprite s_x ../a.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1", "must not leave"},
        {"image bck_x sub/../../a.png w=1 h=1", "must not leave"},
        {"music mu_x sub/..", "must not leave"},
        {"sound 9 ..\\a.wav", "must use '/'"},
        {"image bck_x a.png w=1", "missing key 'h'"},
        {"image bck_x a.png w=1 h=1 frames=1", "unknown key 'frames'"},
        {"image bck_x a.png w=1 h=1 src=a.svg", "unknown key 'src'"},
        {"path p_x closed=0 points=1,2", "at least 2 points"},
        {"path p_x closed=2 points=1,2;3,4", "closed must be 0 or 1"},
        {"path p_x closed=1", "missing key 'points'"},
        {"path p_x points=1,2;3,4", "missing key 'closed'"},
        {"path p_x closed=0 points=1,2;3", "point '3' is not X,Y"},
        {"path p_x closed=0 points=1,2;3,4;", "point '' is not X,Y"},
        {"path p_x closed=0 points=1,2;nan,4", "'nan' is not a decimal number"},
        {"path p_x closed=0 points=1,2;1e3,4", "'1e3' is not a decimal number"},
        {"path closed=0 points=1,2;3,4", "expected path NAME"},
        {"sound seven a.wav", "'seven' is not a whole number"},
        {"sound -1 a.wav", "sound number must be from 0 to 999, found -1"},
        {"sound 1000 a.wav", "sound number must be from 0 to 999, found 1000"},
        {"sound 7", "expected sound NUMBER FILE"},
        {"sound 7 a.wav gain=1", "unknown key 'gain'"},
        {"music mu_x a.ogg extra", "expected key=value, found 'extra'"},
        {"font f_x a.ttf size=0", "size must be from 1 to 512, found 0"},
        {"font f_x a.ttf size=20000", "size must be from 1 to 512, found 20000"},
        {"font f_x a.ttf", "missing key 'size'"},
        // Each number within its bound, and a strip's size as a whole: 504578 frames
        // of 8512 wrap a 32-bit product round to 640, the logo's width.
        {"sprite s_x a.png frames=504578 w=8512 h=400 origin=0,0 bbox=0,0,1,1", "frames must be from 1 to 32768"},
        {"sprite s_x a.png frames=4 w=8512 h=400 origin=0,0 bbox=0,0,1,1", "a strip of 4 frames 8512 wide is 34048 pixels, more than 32768"},
        {"sprite s_x a.png frames=2 w=16384 h=1024 origin=0,0 bbox=0,0,1,1", "a strip of 32768x1024 pixels is more than 16777216"},
        {"image bck_x a.png w=32769 h=1", "w must be from 1 to 32768"},
        {"image bck_x a.png w=8192 h=4096", "a strip of 8192x4096 pixels is more than 16777216"},
        {"sprite s_x a.png frames=1 w=1 h=16385 origin=0,0 bbox=0,0,1,1", "h must be from 1 to 16384"},
        {"sprite s_x a.png frames=1 w=1 h=1 origin=32769,0 bbox=0,0,1,1", "origin must be from -32768 to 32768"},
        {"path p_x closed=0 points=0,0;32768.5,1", "path x must be within +-32768, found 32768.5"},
        {"path p_x closed=0 points=0,0;1,-40000", "path y must be within +-32768"},
        // The build's stamp of a file: both keys, a size in bounds and 8 hex digits.
        {"sound 9 a.wav bytes=10", "missing key 'crc': bytes and crc come together"},
        {"music mu_x a.wav crc=0000ABCD", "missing key 'bytes': bytes and crc come together"},
        {"font f_x a.ttf size=9 bytes=0 crc=0000ABCD", "bytes must be from 1 to 268435456, found 0"},
        {"image bck_x a.png w=1 h=1 bytes=268435457 crc=0000ABCD", "bytes must be from 1 to 268435456"},
        {"image bck_x a.png w=1 h=1 bytes=1x crc=0000ABCD", "bytes '1x' is not a whole number"},
        {"image bck_x a.png w=1 h=1 bytes=5 crc=ABCD", "crc 'ABCD' is not 8 hexadecimal digits"},
        {"image bck_x a.png w=1 h=1 bytes=5 crc=0000ABCDE", "is not 8 hexadecimal digits"},
        {"image bck_x a.png w=1 h=1 bytes=5 crc=-000ABCD", "is not 8 hexadecimal digits"},
        {"image bck_x a.png w=1 h=1 bytes=5 crc=0000ABCG", "is not 8 hexadecimal digits"},
        {"image bck_x a.png w=1 h=1 bytes=5 crc=+000ABCD", "is not 8 hexadecimal digits"},
        {"image bck_x a.png w=1 h=1 bytes=5 bytes=5 crc=0000ABCD", "'bytes' given twice"},
        {"path p_x closed=0 points=0,0;1,1 bytes=5 crc=0000ABCD", "unknown key 'bytes'"},
        // Names already taken on lines 1 and 2.
        {"sprite s_a b.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1", "duplicate sprite or image name 's_a' (first on line 2)"},
        {"image s_a b.png w=1 h=1", "duplicate sprite or image name 's_a' (first on line 2)"},
        {"sound 7 b.wav", "duplicate sound 7 (first on line 1)"},
    };
    for (const auto& c : cases) {
        // The rows share the same EXPECT lines below, so without this trace a failure would not
        // tell which row it came from.
        SCOPED_TRACE(c.line);
        // Lines 1 and 2 hold the names the duplicates collide with, line 3 the case.
        const std::string text = "sound 7 a.wav\n"
                                 "sprite s_a a.png frames=2 w=4 h=4 origin=0,0 bbox=0,0,4,4\n" +
                                 c.line + "\nmusic mu_after after.wav\n";
        try {
            Manifest::parse(text, "dir/manifest.txt");
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            // rfind with position 0 matches at the very start or not at all, which makes it a test
            // for the prefix. The hint may stand anywhere after it, since many hints are just part
            // of the message.
            EXPECT_EQ(what.rfind("dir/manifest.txt:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.hint), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

// Sprites and images are the exception, sharing one set of names; the duplicate rows of the test
// above cover that.
TEST(ManifestParse, NamesAreUniquePerKindOnly) {
    // A sound number and a music name live in separate tables; paths and fonts too.
    const Manifest m = Manifest::parse(
        "music x a.wav\n"
        "path x closed=0 points=0,0;1,1\n"
        "font x f.ttf size=10\n"
        "sprite x s.png frames=1 w=1 h=1 origin=0,0 bbox=0,0,1,1\n",
        "m");
    EXPECT_EQ(m.music("x").file, "a.wav");
    EXPECT_EQ(m.font("x").size, 10);
    EXPECT_EQ(m.path("x").points.size(), 2u);
    EXPECT_EQ(m.sprite("x").file, "s.png");
}

TEST(ManifestParse, LineNumbersCountBlankAndCommentLines) {
    try {
        Manifest::parse("\n# c\r\n\r\n   \nmusic mu_a a.wav\nbogus\n", "m.txt");
        ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), "m.txt:6: unknown kind 'bogus'");
    }
}

// Gives each test an empty folder of its own, with no manifest in it yet, and removes it
// afterwards even when an assertion failed.
class ManifestLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter keeps tests within one process apart, and the process id in the name keeps
        // apart test processes that run at the same time.
        static std::atomic<unsigned> counter{0};
        dir_ = fs::temp_directory_path() /
               ("zandoo_manifest_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A process that died before TearDown may have left a folder behind under a process id now
        // in use again. Removing a folder that is not there is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ManifestLoad, ReadsTheFolderManifestAndRemembersTheFolder) {
    {
        // The inner block closes the stream, which flushes it, before load opens the file. Binary
        // mode keeps the bytes of kGood as they are, line ends included.
        std::ofstream out(dir_ / "manifest.txt", std::ios::binary);
        out << kGood;
    }
    const Manifest m = Manifest::load(dir_.string());
    EXPECT_EQ(m.dir(), dir_.string());
    EXPECT_EQ(m.origin(), dir_.string() + "/manifest.txt");
    EXPECT_EQ(m.sprite("s_penguin_run").frames, 4);
    EXPECT_EQ(m.font("f_main").size, 40);
    // A folder given with its closing '/' names the same file.
    EXPECT_EQ(Manifest::load(dir_.string() + "/").origin(), dir_.string() + "/manifest.txt");
}

// Three failures in turn at the same path: no file, a folder instead of a file, and a file with a
// bad line.
TEST_F(ManifestLoad, ErrorsNameTheManifestPath) {
    const std::string path = dir_.string() + "/manifest.txt";
    try {
        Manifest::load(dir_.string());
        ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read " + path);
    }

    // Linux lets a folder be opened for reading and fails at the read, so a loader that checked
    // just the opening could take this for an empty manifest.
    fs::create_directory(path);  // a folder in the manifest's place
    EXPECT_THROW(Manifest::load(dir_.string()), AssetError);
    // The folder has to go first, or the stream below could not create a file at that path.
    fs::remove(path);

    {
        std::ofstream out(path, std::ios::binary);
        out << "music mu_a a.wav\nmusic mu_b /abs.wav\n";
    }
    try {
        Manifest::load(dir_.string());
        ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path + ":2: ", 0), 0u) << e.what();
    }
}

// A file of no bytes is a valid manifest, unlike a missing one: load succeeds, and lookups then
// throw as for any unknown name.
TEST_F(ManifestLoad, EmptyManifestHasNothing) {
    { std::ofstream out(dir_ / "manifest.txt", std::ios::binary); }
    const Manifest m = Manifest::load(dir_.string());
    EXPECT_TRUE(m.sprites().empty());
    EXPECT_THROW(m.sprite("s_a"), AssetError);
}

}  // namespace
