// tidyhand in the browser: the page's options come from its URL query, the frame is the browser's
// animation frame, and what the page shows of the game is published to its script (web/index.html
// keeps it in window.tidyhand).
// EM_ASM's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#pragma clang diagnostic ignored "-Wgnu-zero-variadic-macro-arguments"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/EventsCommand.h"
#include "app/GameSession.h"
#include "app/PageLook.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/autoplay/GameObserver.h"
#include "game/bot/GameSnapshot.h"
#include "game/flow/GameManager.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/StateHash.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/device/PreferencesSystem.h"

namespace {

struct Page {
    AppOptions Options;
    std::unique_ptr<GameSession> Game;
    std::unique_ptr<AutoplayRun> Bot;
    GameObserver Observer;
    th::Ref<GameManager> Manager; // the game scene's, once it is up
    int FirstLevel = -1;
    int HighestLevel = 0;
    bool Ended = false;
};
Page* g_Page = nullptr;

void Fail(const std::string& i_Message) {
    std::fprintf(stderr, "tidyhand: %s\n", i_Message.c_str());
    EM_ASM({ Module.tidyhandFail(UTF8ToString($0)); }, i_Message.c_str());
}

std::string Hash() { return th::StateHash::Of(g_Page->Game->Engine()).ToString(); }

void Publish() {
    th::Engine& engine = g_Page->Game->Engine();
    const int level = g_Page->Observer.CurrentLevel(engine);
    if (level > 0 && g_Page->FirstLevel < 0) g_Page->FirstLevel = level;
    if (level > g_Page->HighestLevel) g_Page->HighestLevel = level;
    const int completed = g_Page->Bot
                              ? static_cast<int>(g_Page->Bot->Reports().size())
                              : (g_Page->FirstLevel < 0 ? 0 : g_Page->HighestLevel - g_Page->FirstLevel);
    int launches = 0;
    if (auto* prefs = engine.FindSystem<th::PreferencesSystem>())
        launches = prefs->Store().GetInt(VelmoraSDKSlim::StorageManagerBase::k_GameLaunchCountKey);
    // The screen and the cleaner, from the same look at the game the bot takes (every few frames:
    // it walks the scene), once the game scene is up: a look reads the game's configuration, and
    // loading that (the level templates) would stall a frame of the loading scene.
    const long frame = engine.GetTime().FrameCount;
    if (!g_Page->Manager && (frame % 6 == 0 || g_Page->Ended))
        g_Page->Manager = engine.FindObjectOfType<GameManager>();
    if (g_Page->Manager && (frame % 6 == 0 || g_Page->Ended)) {
        static constexpr const char* k_Screens[] = {"none", "start", "playing", "failed", "completed"};
        const GameSnapshot& look = g_Page->Observer.Observe(engine);
        EM_ASM({ Module.tidyhandLook(UTF8ToString($0), $1, $2); }, k_Screens[static_cast<int>(look.Screen)],
               look.Player.Position.x, look.Player.Position.z);
    }
    EM_ASM({ Module.tidyhandPublish(UTF8ToString($0), $1, $2, $3, $4, $5, $6, $7); },
           engine.ActiveScene().Name().c_str(), level, completed, launches, static_cast<double>(frame),
           g_Page->Ended ? 1 : 0, th::BackgroundWork::MainThreadSeconds() * 1000, engine.GetTime().GameTime);
}

// The run is over (the bot's levels are done, the game quit or a scene failed): as the desktop
// program's exit, without closing the page.
void End(int i_Code) {
    Page& p = *g_Page;
    p.Ended = true;
    emscripten_cancel_main_loop();
    try {
        p.Game->Quit();
    } catch (const std::exception& e) { Fail(e.what()); }
    if (p.Bot) {
        for (const AutoplayLevelReport& r : p.Bot->Reports()) std::printf("%s\n", r.Line().c_str());
        std::printf("autoplay: %zu level%s completed, current level %d\n", p.Bot->Reports().size(),
                    p.Bot->Reports().size() == 1 ? "" : "s", p.Bot->CurrentLevel());
    }
    if (p.Options.PrintStateHash) {
        const std::string hash = Hash();
        std::printf("state hash %s\n", hash.c_str());
        EM_ASM({ Module.tidyhandHash(UTF8ToString($0)); }, hash.c_str());
    }
    if (!p.Game->LoadError().empty()) Fail(p.Game->LoadError());
    Publish();
    EM_ASM({ Module.tidyhandEnded($0); }, i_Code);
}

void Frame() {
    Page& p = *g_Page;
    if (p.Game->Paused()) return; // a hidden page: neither the game nor the bot moves
    try {
        if (p.Bot) p.Bot->BeforeFrame();
        const bool more = p.Game->Frame();
        if (p.Bot) p.Bot->AfterFrame();
        Publish();
        if (p.Bot && !p.Bot->Failure().empty()) {
            Fail("autoplay: " + p.Bot->Failure());
            End(1);
        } else if (!more || (p.Bot && p.Bot->Done())) {
            End(p.Game->LoadError().empty() ? 0 : 1);
        }
    } catch (const std::exception& e) {
        Fail(e.what());
        End(1);
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* i_Event, void*) {
    if (g_Page && g_Page->Game && !g_Page->Ended) g_Page->Game->SetPaused(i_Event->hidden);
    return EM_FALSE;
}

} // namespace

/// The state hash now, for the page's script (window.tidyhand.stateHash()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tidyhand_state_hash() {
    static std::string s_Hash;
    s_Hash = g_Page && g_Page->Game ? Hash() : std::string();
    return s_Hash.c_str();
}

/// Where things are now, for the page's script (window.tidyhand.look()); app/PageLook.h.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tidyhand_look() {
    static std::string s_Look;
    if (!g_Page || !g_Page->Game) return "null";
    th::Engine& engine = g_Page->Game->Engine();
    PageCanvas canvas;
    canvas.Left = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; });
    canvas.Top = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; });
    canvas.Width = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().width; });
    canvas.Height = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().height; });
    s_Look = PageLookJson(engine, g_Page->Observer.Observe(engine), canvas);
    return s_Look.c_str();
}

/// Whether the page is paused (hidden), for the page's script (window.tidyhand.paused).
extern "C" EMSCRIPTEN_KEEPALIVE int tidyhand_paused() {
    return g_Page && g_Page->Game && g_Page->Game->Paused();
}

/// The analytics log as `tidyhand events --json` prints it, for the page's script
/// (window.tidyhand.events()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tidyhand_events() {
    static std::string s_Rows;
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    if (!out) return "";
    EventsOptions options;
    options.DataDir = g_Page ? g_Page->Options.DataDir : std::string();
    options.Json = true;
    RunEvents(options, out, stderr);
    std::fclose(out);
    s_Rows.assign(text, size);
    std::free(text);
    return s_Rows.c_str();
}

int main() {
    g_Page = new Page(); // lives as long as the page: the loop runs after main has returned
    const std::string query = emscripten_run_script_string("location.search");
    // The page refuses to start as the program does: the message, and the exit code it would give.
    auto refuse = [](const std::string& i_Why, int i_Code) {
        Fail(i_Why);
        EM_ASM({ Module.tidyhandEnded($0); }, i_Code);
        return i_Code;
    };
    if (auto error = ParseQueryOptions(query, g_Page->Options)) return refuse(*error, 2);
    try {
        g_Page->Game = std::make_unique<GameSession>(g_Page->Options);
    } catch (const std::exception& e) { return refuse(e.what(), 1); }
    if (g_Page->Options.Autoplay)
        g_Page->Bot = std::make_unique<AutoplayRun>(
            g_Page->Game->Engine(),
            AutoplaySettings{g_Page->Options.AutoplayLevels, g_Page->Options.LevelTimeLimit});
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
