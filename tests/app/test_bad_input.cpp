// The real program against everything hostile it may be handed: bad options,
// unreadable and special files where it reads and writes (the replay, the trace,
// the pictures, the save folder and the progress file in it), full and read-only
// save folders, damaged assets of every kind. For each, one table row: the exit
// code, exactly one line on standard error naming the culprit (the path or the
// option), nothing on standard output, and the save folder with its progress
// file, like every other file around, exactly as it was.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/program.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr const char* kProgress = "[progress]\ncoins=1234\nhscore0=56\nunlocked1=1\n";
// A start and nothing more; and a run in which the penguin, left alone, meets an
// obstacle and the game-over panel saves the bank (at the quarter of the display,
// where a frame costs little).
constexpr const char* kStart = "--headless --frames 2";
constexpr const char* kSavingRun = "--headless --frames 400 --display 256x192 --scene r_penguin";

// What a row is run with; its arrange() sets it up.
struct Situation {
    TempDir dir;
    fs::path save = dir.path / "save";
    fs::path progress = save / "ZND.ini";
    std::string args = kStart;  // --save-dir follows unless the row names one itself
    std::string env;            // variables for the program
    std::string limits;         // shell limits for the program alone ("ulimit -f 0")
    std::string culprit;        // what the one line must name
    std::string line;           // when set, the whole line
    bool unprivileged = false;  // only an ordinary user is stopped by the permissions it sets

    Situation() {
        fs::create_directories(save);
        dir.write("save/ZND.ini", kProgress);
        dir.write("bad.txt", "# a comment\n10 press 1 2\n12 jump 3 4\n");
        dir.write("types.txt", "# taps\n10 tap o_bogus_type\n");
    }
    ~Situation() {  // what a row made unreadable or unwritable can be removed again
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir.path, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::permissions(dir.path, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    std::string in_dir(const std::string& name) const { return (dir.path / name).string(); }
};

// A copy of the built asset folder, each file a link to the built one, and a
// manifest of its own: one file at a time is damaged without touching the build.
class AssetCopy {
public:
    explicit AssetCopy(const fs::path& root) : root_(root) {
        const fs::path from(ZANDOO_ASSET_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            if (!entry.is_regular_file() || entry.path().filename() == "manifest.txt") continue;
            const fs::path to = root_ / fs::relative(entry.path(), from);
            fs::create_directories(to.parent_path());
            fs::create_symlink(entry.path(), to);
        }
        manifest_ = program_test::slurp(from / "manifest.txt");
        save_manifest();
    }
    // The file of the first manifest line of that kind and name ("sound 9", "font f_main").
    std::string file_of(const std::string& entry) const {
        std::smatch m;
        if (!std::regex_search(manifest_, m, std::regex("(^|\n)" + entry + " ([^ \n]+)"))) return "";
        return m[2];
    }
    fs::path path(const std::string& file) const { return root_ / file; }
    // Puts `bytes` in the file's place; `restamp` writes its size and checksum into the
    // manifest, as a build that had made the damaged file would.
    void replace(const std::string& file, const std::string& bytes, bool restamp) {
        fs::remove(path(file));
        std::ofstream(path(file), std::ios::binary) << bytes;
        if (!restamp) return;
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08lX", static_cast<unsigned long>(crc));
        const std::regex stamp("( " + std::regex_replace(file, std::regex(R"([.])"), R"(\.)") +
                               R"( .*) bytes=[0-9]+ crc=[0-9A-F]{8})");
        manifest_ = std::regex_replace(manifest_, stamp, "$1 bytes=" + std::to_string(bytes.size()) + " crc=" + hex);
        save_manifest();
    }
    void remove(const std::string& file) const { fs::remove(path(file)); }
    // Removes `text` from the first line that holds it; returns that line's number.
    int cut(const std::string& text) {
        const std::size_t at = manifest_.find(text);
        if (at == std::string::npos) return 0;
        manifest_.erase(at, text.size());
        save_manifest();
        return 1 + static_cast<int>(std::count(manifest_.begin(), manifest_.begin() + static_cast<long>(at), '\n'));
    }
    std::string env() const { return "ZANDOO_ASSETS=" + root_.string(); }

private:
    void save_manifest() const { std::ofstream(root_ / "manifest.txt", std::ios::binary) << manifest_; }

    fs::path root_;
    std::string manifest_;
};

// Every byte of the body flipped past the file's first `keep`.
std::string scrambled(std::string bytes, std::size_t keep) {
    for (std::size_t i = keep; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

// What a folder holds, down to the bytes of its files: a path for each entry,
// with its kind, its mode and (for a file) its bytes. What the program printed is
// no part of it.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> all;
    std::error_code ec;
    const auto describe = [&](const fs::path& p) {
        struct stat info {};
        if (::lstat(p.c_str(), &info) != 0) return std::string("gone");
        std::string d = std::to_string(info.st_mode) + " " + std::to_string(info.st_size);
        if (S_ISREG(info.st_mode)) d += " " + program_test::slurp(p);
        if (S_ISLNK(info.st_mode)) d += " -> " + fs::read_symlink(p, ec).string();
        return d;
    };
    all["."] = describe(root);
    if (!fs::is_directory(fs::symlink_status(root, ec))) return all;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        all[fs::relative(it->path(), root).string()] = describe(it->path());
    }
    for (const char* printed : {"stdout.txt", "stderr.txt", "code.txt"}) all.erase(printed);
    return all;
}

bool control_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

struct Hostile {
    const char* name;
    int code;
    std::function<void(Situation&)> arrange;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class BadInput : public ::testing::TestWithParam<Hostile> {};

TEST_P(BadInput, OneLineNamingTheCulpritAndTheProgressFileUntouched) {
    Situation s;
    GetParam().arrange(s);
    if (s.unprivileged && ::geteuid() == 0) {
        GTEST_SKIP() << "running as root, whom permissions stop neither from reading nor from writing";
    }
    ASSERT_FALSE(s.culprit.empty() && s.line.empty()) << "the row names no culprit";
    // The working folder: the save folder with its progress file, the files the
    // options name, the assets.
    const std::map<std::string, std::string> before = snapshot(s.dir.path);
    std::string args = s.args;
    if (args.find("--save-dir") == std::string::npos) args += " --save-dir " + s.save.string();
    const program_test::Result r = s.limits.empty()
                                       ? program_test::run(args, s.dir, "cd " + s.dir.path.string() + " && " + s.env)
                                       : program_test::run_limited(args, s.dir, "cd " + s.dir.path.string() + " && " +
                                                                                     s.limits, s.env);

    EXPECT_EQ(r.code, GetParam().code) << r.err;
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(program_test::lines(r.err), 1) << r.err;
    EXPECT_EQ(r.err.rfind("zandoo: ", 0), 0u) << r.err;
    const std::string line = r.err.substr(0, r.err.size() - 1);
    if (!s.line.empty()) {
        EXPECT_EQ(line, s.line);
    }
    if (!s.culprit.empty()) {
        EXPECT_NE(line.find(s.culprit), std::string::npos) << line;
    }
    EXPECT_EQ(std::find_if(line.begin(), line.end(), control_byte), line.end()) << line;
    const std::map<std::string, std::string> after = snapshot(s.dir.path);
    for (const auto& [path, what] : after) {
        EXPECT_EQ(before.count(path) ? before.at(path) : "nothing", what) << "changed: " << path;
    }
    for (const auto& [path, what] : before) EXPECT_TRUE(after.count(path)) << "gone: " << path;
}

// --- the options ---

Hostile option(const char* name, const char* args, const char* culprit) {
    return {name, 2, [args, culprit](Situation& s) {
                s.args = args;
                s.culprit = culprit;
            }};
}
Hostile option_line(const char* name, const char* args, const char* line) {
    return {name, 2, [args, line](Situation& s) {
                s.args = args;
                s.line = line;
            }};
}

// --- the files named on the command line ---

Hostile named_file(const char* name, std::function<std::string(Situation&)> make, const char* option) {
    return {name, 2, [make, option](Situation& s) {
                const std::string path = make(s);
                s.args = std::string(kStart) + " " + option + " " + path;
                s.culprit = path;
            }};
}
std::string a_folder(Situation& s) {
    fs::create_directories(s.dir.path / "folder");
    return s.in_dir("folder");
}
// A file no ordinary user may read.
std::string unreadable(Situation& s) {
    s.dir.write("locked.txt", "10 back\n");
    fs::permissions(s.dir.path / "locked.txt", fs::perms::none);
    s.unprivileged = true;
    return s.in_dir("locked.txt");
}
// A folder no ordinary user may write in.
std::string in_read_only_folder(Situation& s) {
    fs::create_directories(s.dir.path / "ro");
    fs::permissions(s.dir.path / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    s.unprivileged = true;
    return s.in_dir("ro/t.jsonl");
}

// --- the save folder and the progress file ---

// Something the progress file's reader cannot read where the file goes: the game
// says so, plays from a fresh start and, since this run writes nothing, leaves it be.
Hostile unread_progress(const char* name, std::function<void(Situation&)> make) {
    return {name, 0, [make](Situation& s) {
                fs::remove(s.progress);
                make(s);
                s.culprit = "cannot read the progress file " + s.progress.string();
            }};
}
// A save folder that cannot hold the file: the start is refused.
Hostile save_folder(const char* name, std::function<std::string(Situation&)> make) {
    return {name, 2, [make](Situation& s) {
                const std::string folder = make(s);
                s.args = std::string(kStart) + " --save-dir " + folder;
                s.culprit = "cannot use the save folder " + folder;
            }};
}
// A run that saves into a folder that takes nothing: the game says so once and plays on.
Hostile unsaved(const char* name, std::function<void(Situation&)> make) {
    return {name, 0, [make](Situation& s) {
                make(s);
                s.args = kSavingRun;
                s.culprit = "cannot save the progress file " + s.progress.string();
            }};
}

// --- the assets ---

// A copy of the assets with one thing wrong; `damage` returns what the line names.
Hostile assets(const char* name, std::function<std::string(AssetCopy&)> damage, const char* args = kStart,
               const char* env = "") {
    return {name, 2, [damage, args, env](Situation& s) {
                AssetCopy copy(s.dir.path / "assets");
                s.culprit = damage(copy);
                s.args = args;
                s.env = copy.env() + " " + env;
            }};
}
// A folder of the assets holding only a manifest: `culprit` (of the folder's path) is named.
Hostile hand_manifest(const char* name, const char* manifest, const char* culprit) {
    return {name, 2, [manifest, culprit](Situation& s) {
                fs::create_directories(s.dir.path / "hand");
                s.dir.write("hand/manifest.txt", manifest);
                s.culprit = culprit;
                s.env = "ZANDOO_ASSETS=" + s.in_dir("hand");
            }};
}
// In a window on SDL's offscreen driver, where the font is opened and the sounds are loaded.
constexpr const char* kWindowed = "--frames 30";
constexpr const char* kWindowedEnv = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

INSTANTIATE_TEST_SUITE_P(
    Hostile, BadInput,
    ::testing::Values(
        option("unknown_option", "--fly", "--fly"),
        option("headless_without_frames", "--headless", "--frames"),
        option("display_of_one_number", "--headless --frames 2 --display 12", "--display"),
        option("negative_frames", "--headless --frames -3", "--frames"),
        option("stray_argument", "--headless --frames 2 play", "unexpected argument play"),
        option_line("empty_argument", "--headless --frames 2 ''", "zandoo: unexpected empty argument"),
        option("option_where_a_value_goes", "--headless --frames 2 --input --mute", "--input"),
        option("unknown_scene", "--headless --frames 2 --scene r_moon", "r_moon"),
        option("shot_never_taken", "--headless --frames 10 --shot 10:a.png", "--shot 10:a.png"),
        option_line("losses_every_no_frames", "--headless --frames 2 --lose-surfaces 0",
                    "zandoo: --lose-surfaces needs a whole number > 0, got 0"),
        option_line("game_option_without_value", "--headless --frames 2 --scene=",
                    "zandoo: --scene needs NAME, got nothing"),
        option_line("game_flag_with_value", "--headless --frames 2 --autoplay=1",
                    "zandoo: --autoplay takes no value, got 1"),
        // A newline and an escape sequence are shown escaped, on one line.
        option_line("control_bytes_in_a_value", "--headless --frames \"$(printf '1\\n\\033[31m')\"",
                    "zandoo: --frames needs a whole number > 0, got 1\\n\\e[31m"),

        named_file("replay_missing", [](Situation& s) { return s.in_dir("nowhere.txt"); }, "--input"),
        named_file("replay_a_folder", a_folder, "--input"),
        named_file("replay_without_end", [](Situation&) { return std::string("/dev/zero"); }, "--input"),
        named_file("replay_unreadable", unreadable, "--input"),
        Hostile{"replay_bad_line", 2,
                [](Situation& s) {
                    s.args = std::string(kStart) + " --input bad.txt";
                    s.culprit = "bad.txt:3";
                }},
        Hostile{"replay_type_no_scene_has", 2,
                [](Situation& s) {
                    s.args = "--headless --frames 20 --input types.txt";
                    s.culprit = "types.txt:2: no scene of the game has entities of type 'o_bogus_type'";
                }},
        // bad.txt is a file: nothing can be made under it, not even by root.
        named_file("trace_under_a_file", [](Situation& s) { return s.in_dir("bad.txt/t.jsonl"); }, "--trace"),
        named_file("trace_a_folder", a_folder, "--trace"),
        named_file("trace_on_a_full_disk", [](Situation&) { return std::string("/dev/full"); }, "--trace"),
        named_file("trace_in_a_read_only_folder", in_read_only_folder, "--trace"),
        // A file written on request that the program reads: the progress file
        // or the replay script would be emptied before it was read.
        Hostile{"trace_over_the_progress_file", 2,
                [](Situation& s) {
                    s.args = std::string(kStart) + " --trace save/ZND.ini";
                    s.line = "zandoo: --trace and --save-dir name the same file save/ZND.ini";
                }},
        Hostile{"trace_over_the_replay", 2,
                [](Situation& s) {
                    s.args = "--headless --frames 20 --input types.txt --trace ./types.txt";
                    s.line = "zandoo: --trace and --input name the same file ./types.txt";
                }},
        Hostile{"trace_and_shot_one_file", 2,
                [](Situation& s) {
                    s.args = "--headless --frames 20 --trace out.png --shot 10:out.png";
                    s.line = "zandoo: --shot and --trace name the same file out.png";
                }},
        Hostile{"shot_under_a_file", 2,
                [](Situation& s) {
                    s.args = "--headless --frames 20 --shot 10:bad.txt/a.png";
                    s.culprit = "cannot write the picture bad.txt/a.png";
                }},

        save_folder("save_folder_a_file", [](Situation& s) { return s.in_dir("bad.txt"); }),
        save_folder("save_folder_under_a_file", [](Situation& s) { return s.in_dir("bad.txt/save"); }),
        save_folder("save_folder_a_device", [](Situation&) { return std::string("/dev/null"); }),
        unread_progress("progress_a_folder",
                        [](Situation& s) {
                            fs::create_directories(s.progress);
                            s.dir.write("save/ZND.ini/inside", kProgress);
                        }),
        unread_progress("progress_a_pipe", [](Situation& s) { ASSERT_EQ(::mkfifo(s.progress.c_str(), 0644), 0); }),
        unread_progress("progress_a_device", [](Situation& s) { fs::create_symlink("/dev/null", s.progress); }),
        // Sparse: its size says more than 16 MiB without a byte on the disk.
        unread_progress("progress_too_large",
                        [](Situation& s) {
                            s.dir.write("save/ZND.ini", kProgress);
                            fs::resize_file(s.progress, (std::uintmax_t{16} << 20) + 1);
                        }),
        unread_progress("progress_unreadable",
                        [](Situation& s) {
                            s.dir.write("save/ZND.ini", kProgress);
                            fs::permissions(s.progress, fs::perms::none);
                            s.unprivileged = true;
                        }),
        unsaved("save_folder_read_only",
                [](Situation& s) {
                    fs::permissions(s.save, fs::perms::owner_read | fs::perms::owner_exec);
                    s.unprivileged = true;
                }),
        // No file the program writes may grow past 0 bytes: a full disk, for it alone.
        unsaved("save_folder_full", [](Situation& s) { s.limits = "trap '' XFSZ; ulimit -f 0"; }),

        assets("png_empty",
               [](AssetCopy& a) {
                   const std::string file = a.file_of("sprite s_logo");
                   a.replace(file, "", false);
                   return a.path(file).string();
               }),
        assets("png_not_a_png",
               [](AssetCopy& a) {
                   const std::string file = a.file_of("sprite s_logo");
                   a.replace(file, "GIF89a, not what its name says", true);
                   return a.path(file).string();
               },
               "--headless --frames 60"),
        assets("wav_truncated",
               [](AssetCopy& a) {
                   const std::string file = a.file_of("sound 9");
                   a.replace(file, program_test::slurp(a.path(file)).substr(0, 44), false);
                   return a.path(file).string();
               }),
        assets("wav_not_a_wave",
               [](AssetCopy& a) {
                   const std::string file = a.file_of("sound 9");
                   a.replace(file, scrambled(program_test::slurp(a.path(file)), 0), true);
                   return a.path(file).string();
               },
               kWindowed, kWindowedEnv),
        assets("music_without_its_data",
               [](AssetCopy& a) {
                   const std::string file = a.file_of("music mu_main");
                   a.replace(file, program_test::slurp(a.path(file)).substr(0, 30), true);
                   return a.path(file).string();
               },
               kWindowed, kWindowedEnv),
        assets("manifest_line_damaged",
               [](AssetCopy& a) {
                   const int line = a.cut(" origin=");
                   return a.path("manifest.txt").string() + ":" + std::to_string(line) + ": missing key 'origin'";
               }),
        assets("manifest_missing",
               [](AssetCopy& a) {
                   a.remove("manifest.txt");
                   return "cannot read " + a.path("manifest.txt").string();
               }),
        assets("manifest_a_folder",
               [](AssetCopy& a) {
                   a.remove("manifest.txt");
                   fs::create_directories(a.path("manifest.txt"));
                   return "cannot read " + a.path("manifest.txt").string();
               }),
        assets("font_missing",
               [](AssetCopy& a) {
                   const std::string file = a.file_of("font f_main");
                   a.remove(file);
                   return a.path(file).string();
               }),
        assets("font_not_a_font",
               [](AssetCopy& a) {
                   const std::string file = a.file_of("font f_main");
                   a.replace(file, "not a font at all", false);
                   return a.path(file).string();
               },
               kWindowed, kWindowedEnv),
        hand_manifest("asset_file_missing", "image bck_title title.png w=4 h=4\n", "title.png"),
        hand_manifest("manifest_bad_number", "sprite s_x x.png frames=0 w=4 h=4 origin=0,0 bbox=0,0,4,4\n",
                      "manifest.txt:1"),
        // Text from the manifest reaches the terminal escaped.
        hand_manifest("manifest_control_bytes", "image bck_title t\x1b[31m.png w=4 h=4\n", "t\\e[31m.png")),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
