// zandoo_synth: makes the game's sound effects and music loops from text recipes.
//
//   zandoo_synth RECIPE OUT.wav          render a recipe to a 16-bit mono WAV
//   zandoo_synth --check-loop FILE.wav... does each file loop without a click?
//   zandoo_synth --info FILE.wav...      duration, rate, peak and RMS level
//
// Exit status: 0 on success (every loop clean), 1 on a fault or a clicking loop,
// 2 on a wrong command line. Faults go to standard error as one line each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/synth/analysis.h"
#include "tools/synth/recipe.h"
#include "tools/synth/render.h"
#include "tools/synth/wav.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: zandoo_synth RECIPE OUT.wav\n"
                 "       zandoo_synth --check-loop FILE.wav...\n"
                 "       zandoo_synth --info FILE.wav...\n");
    return 2;
}

int render_one(const std::string& recipe_path, const std::string& out_path) {
    std::ifstream in(recipe_path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zandoo_synth: cannot read %s\n", recipe_path.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const synth::Score score = synth::parse_recipe(text.str(), recipe_path);
    const std::vector<float> samples = synth::render(score);
    // Written beside the target and renamed, so an interrupted build never leaves a
    // half-written file that looks newer than its recipe.
    const std::string tmp = out_path + ".part";
    synth::write_wav(tmp, samples, static_cast<int>(score.rate));
    std::error_code ec;
    std::filesystem::rename(tmp, out_path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        std::fprintf(stderr, "zandoo_synth: cannot write %s\n", out_path.c_str());
        return 1;
    }
    return 0;
}

int check_loops(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& f : files) {
        const synth::Audio a = synth::read_wav(f);
        const synth::LoopReport r = synth::check_loop(a.samples);
        std::printf("%s: %s  seam surprise %.2f (clean up to %.1f; inside the loop: median %.2f, most %.2f), "
                    "seam jump %.5f\n",
                    f.c_str(), r.clean ? "clean" : "CLICK", r.surprise, synth::kCleanSurprise, r.inside_median,
                    r.inside_max, r.seam_jump);
        if (!r.clean) status = 1;
    }
    return status;
}

int info(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        const synth::Audio a = synth::read_wav(f);
        const synth::Levels l = synth::levels(a.samples);
        std::printf("%s: %.3f s  %d Hz  %d ch  peak %.2f dBFS  rms %.2f dBFS\n", f.c_str(),
                    static_cast<double>(a.samples.size()) / a.rate, a.rate, a.channels, l.peak_db, l.rms_db);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 2 && args[0] == "--check-loop")
            return check_loops(std::vector<std::string>(args.begin() + 1, args.end()));
        if (args.size() >= 2 && args[0] == "--info") return info(std::vector<std::string>(args.begin() + 1, args.end()));
        if (args.size() == 2 && args[0].rfind("--", 0) != 0) return render_one(args[0], args[1]);
        return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zandoo_synth: %s\n", e.what());
        return 1;
    }
}
