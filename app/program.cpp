// The program: sets up saves, content and the trace, then hands over to the game run (fixed 1/60 s
// frames headless, real time in a window) until the frame budget, a script or the window says to stop;
// then it quits cleanly, writes the dump and closes the store and the trace.
#include <cstdio>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/run_loop.h"
#include "checks/content_counts.h"
#include "checks/level_fairness.h"
#include "checks/texts_check.h"
#include "core/content_clips.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "engine/platform/trace.h"
#include "engine/prefs/prefs.h"
#include "engine/world/world.h"

namespace app {
namespace {

constexpr int kExitUnsaved = 3;

int CheckContentAndReport() {
    const std::string root = engine::Paths::ResourcesDir();
    engine::ContentReport report = engine::CheckContent(root);
    std::vector<std::string> problems = report.problems;
    for (const std::string& p : Quovar::CheckCatalogueCounts(root))
        problems.push_back(p);
    Quovar::LevelCensus census;
    {
        engine::World world;  // the levels are read as the game would build them
        for (const std::string& p : Quovar::CheckLevelFairness(census))
            problems.push_back(p);
    }
    for (const std::string& p : Quovar::GameUtils::CheckTexts(root))
        problems.push_back(p);
    for (const std::string& p : Quovar::CheckClipFiles(root))
        problems.push_back(p);
    for (const std::string& p : problems)
        std::printf("%s\n", p.c_str());
    std::printf(
        "checked %d files under %s (%d templates, %d scenes, %d pictures, %d sounds, %d data, %d other): "
        "%zu problem%s\n",
        report.filesChecked(), root.c_str(), report.templates, report.scenes, report.pictures, report.sounds,
        report.dataFiles, report.otherAssets, problems.size(), problems.size() == 1 ? "" : "s");
    std::printf("levels: %s\n", census.Describe().c_str());
    return problems.empty() ? 0 : 2;
}

// After the run: a run whose progress could not be stored must not look like a good one (the store has
// said why on standard error and in the trace), nor one whose trace is incomplete.
int CloseStores(const std::string& traceFile, int status) {
    if (!engine::Prefs::Close() && status == 0) status = kExitUnsaved;
    if (!engine::Trace::Close()) {
        std::fprintf(stderr, "zapper: the trace file %s is incomplete: %s\n", traceFile.c_str(),
                     engine::Trace::FileError().c_str());
        if (status == 0) status = kExitOutputFailed;
    }
    return status;
}

}  // namespace

int Run(const Options& o) {
    if (!o.resourcesDir.empty()) engine::Paths::SetResourcesDir(o.resourcesDir);
    if (!o.dataDir.empty()) engine::Paths::SetUserDataDir(o.dataDir);
    if (o.checkContent) return CheckContentAndReport();
    if (!o.map.empty() && Quovar::FirstLevelOf(o.map) == 0) {
        std::fprintf(stderr, "zapper: --map %s names no map: give Maps/Map<n> or MapsBoss/MapBoss<n>\n",
                     o.map.c_str());
        return 2;
    }

    engine::Prefs::SetOtherFolderHint("pass --data-dir DIR");
    engine::Prefs::Open(engine::Paths::UserDataDir());
    if (o.resetProgress) {
        engine::Prefs::DeleteAll();
        engine::Log::Info("[ZAPPER] progress and settings erased (--reset-progress)");
    }
    // An output that cannot be written exits 1 whichever it is; the trace is known at once.
    if (!o.traceFile.empty() && !engine::Trace::OpenFile(o.traceFile)) {
        std::fprintf(stderr, "zapper: cannot write the trace file %s: %s\n", o.traceFile.c_str(),
                     engine::Trace::FileError().c_str());
        return kExitOutputFailed;
    }
    return RunGame(o, [traceFile = o.traceFile](int status) { return CloseStores(traceFile, status); });
}

}  // namespace app
