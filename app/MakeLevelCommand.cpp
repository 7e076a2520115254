/*
 * Turns level descriptions into template files in two phases. First the descriptions are built
 * into an in-memory map from output path to text; then that map is either written out or, with
 * --check, compared with the files on disk. A broken description therefore ends the run before any
 * template has been touched. The exit code is 2 for bad arguments, 1 for a failed build, a failed
 * write or a stale template, and 0 otherwise.
 */
#include "app/MakeLevelCommand.h"

#include <filesystem>
#include <map>

#include "game/levels/LevelBuilder.h"
#include "platform/core/ProgramFolders.h"
#include "platform/core/RegularFile.h"
#include "platform/device/AtomicFile.h"

namespace fs = std::filesystem;

const char* MakeLevelUsage() {
    return "usage: tidyhand make-level [options] DESCRIPTION...\n"
           "  Writes ASSETS/templates/NAME.json for each level description (tools/levels/*.json in the\n"
           "  source tree; docs/levels.md has the format) and the hose every level hands out.\n"
           "  --check        write nothing; exit 1 when a template differs from what would be written\n"
           "  --views        also say where each level's pieces land on the start screen\n"
           "  --assets DIR   the assets folder: its templates/ is written, its config/GameConfig.json\n"
           "                 gives BloodToFloorRatio (default: the game's packaged assets)\n"
           "  --help         show this text\n";
}

int RunMakeLevelCommand(const std::vector<std::string>& i_Args, std::FILE* i_Out, std::FILE* i_Err) {
    bool check = false, views = false;
    fs::path assets = th::ProgramFolders::PackagedAssets();
    std::vector<fs::path> sources;
    for (std::size_t i = 0; i < i_Args.size(); ++i) {
        const std::string& a = i_Args[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--views") {
            views = true;
        } else if (a == "--assets") {
            if (i + 1 >= i_Args.size() || i_Args[i + 1].empty()) {
                std::fprintf(i_Err, "tidyhand: make-level: --assets needs a folder\n%s", MakeLevelUsage());
                return 2;
            }
            assets = i_Args[++i];
        } else if (a == "--help") {
            std::fputs(MakeLevelUsage(), i_Out);
            // Returns at once, so arguments after --help are not looked at, while a bad option
            // before it has already ended the run with 2.
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(i_Err, "tidyhand: make-level: unknown option '%s'\n%s", a.c_str(), MakeLevelUsage());
            return 2;
        } else {
            sources.emplace_back(a);
        }
    }
    if (sources.empty()) {
        std::fprintf(i_Err, "tidyhand: make-level: name at least one level description\n%s",
                     MakeLevelUsage());
        return 2;
    }
    // Keyed by path: files are handled in path order, not argument order, and two descriptions
    // with the same Name share one entry, the later one replacing the earlier.
    std::map<fs::path, std::string> outputs;
    try {
        const double ratio = LevelBuilder::ReadBloodRatio(assets / "config/GameConfig.json");
        outputs[assets / "templates/Hose.json"] = LevelBuilder::Dump(LevelBuilder::Hose());
        for (auto& src : sources) {
            const LevelBuilder::Result r = LevelBuilder::BuildFile(src, ratio);
            const int texels = r.TexelsX * r.TexelsZ;
            // The share is a percentage of the whole grid: 50 blood texels of 10000 print as
            // 0.5000%.
            std::fprintf(i_Out, "%s: blood %ld texels of %d (%.4f%%, wanted %.0f)\n", r.Name.c_str(),
                         r.BloodTexels, texels, 100.0 * static_cast<double>(r.BloodTexels) / texels,
                         r.WantedTexels);
            if (views)
                for (auto& line : r.ViewLines) std::fprintf(i_Out, "%s\n", line.c_str());
            // Only a warning: the template is still kept for output and the exit code does not
            // change.
            if (!r.OutOfView.empty()) {
                std::string list;
                for (auto& n : r.OutOfView) list += (list.empty() ? "" : ", ") + n;
                std::fprintf(i_Err, "%s: out of the start view: %s\n", r.Name.c_str(), list.c_str());
            }
            outputs[assets / "templates" / (r.Name + ".json")] = LevelBuilder::Dump(r.Template);
        }
    } catch (const LevelBuilder::Error& e) {
        std::fprintf(i_Err, "make-level: %s\n", e.what());
        return 1;
    }
    int stale = 0;
    for (auto& [path, text] : outputs) {
        if (check) {
            std::string now, error;
            // A template that cannot be read counts as stale just like one whose text differs. The
            // loop goes on, so one run names each stale file.
            if (!th::RegularFile::Read(path, LevelBuilder::k_MaxFileBytes, now, error) || now != text) {
                std::fprintf(i_Err, "out of date: %s (run tidyhand make-level)\n", path.string().c_str());
                ++stale;
            }
            continue;
        }
        // A write that fails (a full disk) leaves the template that was there.
        std::string error;
        // The first failed write ends the run; templates earlier in path order stay written.
        if (!th::AtomicFile::Write(path, text, &error)) {
            std::fprintf(i_Err, "make-level: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(i_Out, "wrote %s\n", path.string().c_str());
    }
    // Only --check raises the count, so a run that wrote its files ends with 0.
    return stale ? 1 : 0;
}
