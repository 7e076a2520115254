// Inputs that once crashed, hung or exhausted the game, each run in a child process of its own so
// that a crash or a hang shows as a child that did not finish: every one ends in a clear error or a
// cut with a warning, within seconds and a few hundred megabytes.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/config/GameConfig.h"
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace th {
namespace {
namespace fs = std::filesystem;

// Compared with wall time from before the fork until the child has been reaped, so starting and
// ending the process count too.
constexpr auto k_TimeLimit = std::chrono::seconds(5);
// In kilobytes, the unit Linux uses for ru_maxrss: 400 * 1024 is 409600, or 400 MB.
constexpr long k_MemoryLimitKb = 400 * 1024;

// What the parent learned about one child. The defaults describe a run that did not finish, which
// is also what a failed pipe returns, so that case fails the test instead of passing unnoticed.
struct Outcome {
    bool Finished = false;
    std::string Message;
    double Seconds = 0;
    long MaxRssKb = 0;
};

// Runs i_Case in a forked child that sends back the message it ended with. A child still running
// after 30 s is killed.
Outcome InChild(const std::function<std::string()>& i_Case) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child only writes. Its message goes out in one piece after the case has returned or
        // thrown, so the parent sees nothing until then.
        close(fds[0]);
        std::string message;
        try {
            message = i_Case();
        } catch (const std::exception& e) { message = std::string("threw: ") + e.what(); }
        (void)!write(fds[1], message.data(), message.size());
        // Ends the child at once, without the exit handlers, static destructors and buffered
        // output it inherited from the parent. Returning instead would let a second copy of the
        // test runner carry on. The case's own locals are already destroyed by now, because i_Case
        // has returned.
        _exit(0);
    }
    // The parent must drop its copy of the write end. While any copy is open, read does not report
    // the end of the stream, and the loop would wait out the whole timeout even after the child
    // has gone.
    close(fds[1]);
    Outcome out;
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // Zero is a timeout and a negative value an error; both kill the child. The 30 s start
        // anew with each wait, but since the child writes only at its end, they bound the running
        // time of the case.
        if (poll(&p, 1, 30000) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        // Zero means the write end was closed, by a normal end or by a crash. The exit status
        // below tells the two apart.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // Reaps this one child and returns its own resource usage, so the peak memory of earlier cases
    // does not mix into the figure.
    wait4(pid, &status, 0, &usage);
    // A child killed by a signal, whether from a crash or from the timeout above, did not exit
    // normally and counts as not finished.
    out.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    out.Message = text;
    out.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.MaxRssKb = usage.ru_maxrss;
    return out;
}

// An assets folder of the test's own, holding the packaged configuration with one member changed.
struct Assets {
    // The cases declare their Assets before the Engine, so the folder object is destroyed after
    // the engine that loads from it.
    test::TempDir Dir;
    void Write(const std::string& i_Path, const std::string& i_Text) const {
        fs::create_directories((Dir / i_Path).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the whole text is in
        // the file before anything loads it. Binary mode keeps the bytes as given.
        std::ofstream(Dir / i_Path, std::ios::binary) << i_Text;
    }
    // The packaged GameConfig.json with the first match of i_Pattern replaced, and no level list
    // (the level templates are not in this folder).
    void GameConfigWith(const std::string& i_Pattern, const std::string& i_Replacement) const {
        std::ifstream in(fs::path(TH_ASSETS_DIR) / "config/GameConfig.json");
        std::string text{std::istreambuf_iterator<char>(in), {}};
        // The match runs to the first closing bracket, so it relies on the list holding no nested
        // arrays.
        text = std::regex_replace(text, std::regex(R"("Levels": \[[^\]]*\])"), R"("Levels": [])");
        // A pattern that matches nothing leaves the text as it was; the load then succeeds and the
        // case fails because its expected error is absent. In the replacement a dollar sign would
        // be read as a group reference.
        Write("config/GameConfig.json", std::regex_replace(text, std::regex(i_Pattern), i_Replacement,
                                                           std::regex_constants::format_first_only));
    }
};

// Loads the configuration asset from the test's folder; the message is the load's error.
std::string LoadGameConfig(const Assets& i_Assets) {
    // Runs inside the child, so the registration is gone with it and does not carry over to the
    // next case.
    RegisterGameTypes();
    Engine e;
    AssetDatabase& db = AssetDatabase::Of(e);
    db.SetRoot(i_Assets.Dir.Path());
    try {
        // Only an AssetError becomes the plain message. Another standard exception passes on to
        // InChild, which puts "threw: " in front of it.
        db.Load<GameConfig>("config/GameConfig.json");
    } catch (const AssetError& err) { return err.what(); }
    return "loaded";
}

// A case that loads the packaged GameConfig.json with one member changed.
std::function<std::string()> GameConfigWith(std::string i_Pattern, std::string i_Replacement) {
    // Captures by value because the function runs long after this call has returned: the cases are
    // built when the tests are registered and run later in a child.
    return [=] {
        Assets a;
        a.GameConfigWith(i_Pattern, i_Replacement);
        return LoadGameConfig(a);
    };
}

// A document fetched for the remote settings manager's parameters; the message is the warning.
std::string FetchRemoteConfig(const std::string& i_Source) {
    test::LogCapture log;
    Engine e;
    auto* manager = e.CreateObject("RemoteSettings")->AddComponent<VelmoraSDKSlim::RemoteSettingsManager>();
    manager->SetEnabled(false); // only this fetch
    auto* source = e.CreateObject("Source")->AddComponent<VelmoraSDKSlim::RemoteConfigSource>();
    source->Source = i_Source;
    e.Step(0.25f);
    source->Fetch(manager->FirebaseRemoteConfig, {});
    // The 10 s lie between the test's 5 s limit and the 30 s after which the child is killed. A
    // stuck fetch therefore fails the test with this message instead of as a child that hung.
    if (!source->WaitForPendingFetches(std::chrono::seconds(10))) return "the fetch did not end";
    e.Step(0.25f);
    // Both fragments are looked for, so a warning about something else does not count as the
    // answer for this source.
    const std::string warning = log.Find(eLogLevel::Warning, {i_Source, "could not be read"});
    return warning.empty() ? "no warning" : warning;
}

// An object that instantiates the template it was made from, in its creation hook.
class SelfSpawner : public Component {
public:
    Ref<Template> Self;
    // Each instance makes another one before its own hook returns, so the recursion has no end of
    // its own and only a limit in the engine can stop it. An unset Self makes the hook do nothing.
    void Awake() override {
        if (Self) Instantiate(*Self);
    }
    // Exposes the field under the member name that the template files below use.
    static void Reflect(Reflector<SelfSpawner>& r) { r.Field("Self", &SelfSpawner::Self); }
};

// Builds i_Depth objects around one leaf, so Nested(1) gives {"name": "n", "children": [{"name":
// "leaf"}]} and Nested(3000) holds 3001 objects. It uses loops, so making the text does not itself
// recurse.
std::string Nested(int i_Depth) {
    std::string json;
    for (int i = 0; i < i_Depth; ++i) json += R"({"name": "n", "children": [)";
    json += R"({"name": "leaf"})";
    for (int i = 0; i < i_Depth; ++i) json += "]}";
    return json;
}

// One row of the table. Name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. Run is executed only in the child, and every entry of Expected
// has to occur in what it returns.
struct BoundedCase {
    const char* Name;
    std::function<std::string()> Run;
    std::vector<std::string> Expected; // in the message
};

class BoundedInput : public ::testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedInput, EndsInAClearErrorOrACut) {
    const BoundedCase& c = GetParam();
    const Outcome out = InChild(c.Run);
    // Stops here on a crash or a hang, because the message of such a child may be empty and the
    // checks below would only add noise.
    ASSERT_TRUE(out.Finished) << "the child crashed or hung";
    for (const std::string& e : c.Expected)
        EXPECT_NE(out.Message.find(e), std::string::npos) << "'" << e << "' is not in: " << out.Message;
    EXPECT_LT(out.Seconds, std::chrono::duration<double>(k_TimeLimit).count());
    EXPECT_LT(out.MaxRssKb, k_MemoryLimitKb);
}

// The last argument names each test after its case instead of its index, so a failure reads as
// Engine/BoundedInput.EndsInAClearErrorOrACut/LabelOfAMegabyte.
INSTANTIATE_TEST_SUITE_P(
    Engine, BoundedInput,
    ::testing::Values(
        BoundedCase{"SceneNestedThreeThousandDeep",
                    [] {
                        Assets a;
                        a.Write("scenes/Deep.json",
                                R"({"type": "Scene", "objects": [)" + Nested(3000) + "]}");
                        Engine e;
                        AssetDatabase::Of(e).SetRoot(a.Dir.Path());
                        // Has to come before LoadScene, which is given only the name "Deep" and
                        // must find scenes/Deep.json by it.
                        AssetDatabase::Of(e).InstallSceneResolver(e);
                        try {
                            e.LoadScene("Deep");
                        } catch (const std::exception& err) { return std::string(err.what()); }
                        return std::string("loaded");
                    },
                    {"scenes/Deep.json", "n/n/n", "nest more than 64 levels deep"}},
        BoundedCase{
            "TemplatesReferencingTemplates",
            [] {
                Assets a;
                TypeRegistry::Instance().RegisterComponent<SelfSpawner>("SelfSpawner");
                // Writes T0 to T19, each referring to the next. T19 names a T20 that does not
                // exist, but the limit of 16 is passed first, so the expected error is about depth
                // and not about a missing file.
                for (int i = 0; i < 20; ++i)
                    a.Write(
                        "templates/T" + std::to_string(i) + ".json",
                        R"({"type": "Template", "root": {"components": [{"type": "SelfSpawner", "Self": "templates/T)" +
                            std::to_string(i + 1) + R"(.json"}]}})");
                Engine e;
                AssetDatabase::Of(e).SetRoot(a.Dir.Path());
                try {
                    AssetDatabase::Of(e).LoadTemplate("templates/T0.json");
                } catch (const AssetError& err) { return std::string(err.what()); }
                return std::string("loaded");
            },
            {"templates/T0.json", "reference each other more than 16 deep"}},
        BoundedCase{
            "TemplateThatInstantiatesItself",
            [] {
                Assets a;
                // The previous case registers the same name, but in a child of its own, so the two
                // registrations do not meet.
                TypeRegistry::Instance().RegisterComponent<SelfSpawner>("SelfSpawner");
                a.Write(
                    "templates/Self.json",
                    R"({"type": "Template", "root": {"name": "Spawner", "components": [{"type": "SelfSpawner"}]}})");
                test::LogCapture log;
                Engine e;
                AssetDatabase::Of(e).SetRoot(a.Dir.Path());
                Template& t = AssetDatabase::Of(e).LoadTemplate("templates/Self.json");
                // The file leaves Self out, and it is set here on the template's own component
                // once the template exists. Instances made from the template then carry a
                // reference back to it.
                t.Root()->GetComponent<SelfSpawner>()->Self = Ref<Template>(&t);
                // Not wrapped in a try: the limit is expected to show as a logged error from the
                // hook, which is what the case returns.
                Instantiate(t);
                e.Step(1.f / 60);
                return log.Find(eLogLevel::Error, {"Awake of"});
            },
            {"SelfSpawner on 'Spawner", "more than 64 deep"}},
        BoundedCase{"IntegerTooWideForItsField",
                    GameConfigWith(R"("Width": 1080)", R"("Width": 1099511627776)"),
                    {"config/GameConfig.json", "Width", "-2147483648 to 2147483647, found 1099511627776"}},
        BoundedCase{"EnumeratorOutOfRange",
                    GameConfigWith(R"("InputMethod": "Joystick")", R"("InputMethod": 99999)"),
                    {"config/GameConfig.json", "Input.InputMethod", "no enumerator has the value 99999"}},
        BoundedCase{"NumberTooLargeForAFloat",
                    GameConfigWith(R"("JoystickSize": 0.33)", R"("JoystickSize": 1e300)"),
                    {"config/GameConfig.json", "Input.JoystickSize", "too large for a float"}},
        BoundedCase{"NumberTooLargeForADouble",
                    GameConfigWith(R"("JoystickSize": 0.33)", R"("JoystickSize": 1e400)"),
                    {"config/GameConfig.json", "after member 'JoystickSize'", "number overflow"}},
        BoundedCase{"DataFileThatIsADevice",
                    [] {
                        Assets a;
                        fs::create_directories(a.Dir / "config");
                        // The device delivers zeros without end, so reading it to the end would
                        // never finish. The loader has to look at the kind of file behind the link
                        // before it reads.
                        fs::create_symlink("/dev/zero", a.Dir / "config/GameConfig.json");
                        return LoadGameConfig(a);
                    },
                    {"config/GameConfig.json", "is not a regular file"}},
        BoundedCase{"LabelOfAMegabyte",
                    [] {
                        test::LogCapture log;
                        Engine e;
                        e.AddSystem<Screen>();
                        e.AddSystem<UiSystem>(e);
                        GameObject* canvas = e.CreateObject("Canvas");
                        canvas->AddComponent<RectTransform>();
                        canvas->AddComponent<Canvas>();
                        GameObject* label = e.CreateObject("Label", canvas);
                        label->AddComponent<RectTransform>();
                        auto* text = label->AddComponent<Text>();
                        // 1 << 20 is 1048576 bytes, the number the expected warning quotes.
                        text->SetText(std::string(1 << 20, 'w'));
                        for (int i = 0; i < 60; ++i) e.Step(1.f / 60);
                        // Joins the warning and the remaining length in one message, so the case
                        // proves both that the cut was reported and that 4096 bytes were kept.
                        return log.Find(eLogLevel::Warning, {"bytes long"}) + " / kept " +
                               std::to_string(text->GetText().size());
                    },
                    {"text of 'Canvas/Label' is 1048576 bytes long", "kept 4096"}},
        BoundedCase{"RemoteConfigFromADevice",
                    [] { return FetchRemoteConfig("/dev/zero"); },
                    {"is not a regular file"}},
        BoundedCase{"RemoteConfigFromAFifoWithoutWriter",
                    [] {
                        test::TempDir dir;
                        const std::string fifo = (dir / "fifo").string();
                        // Opening a FIFO for reading normally blocks until a writer opens it, and
                        // none does here. The source must be turned down by its kind before it is
                        // opened that way.
                        mkfifo(fifo.c_str(), 0600);
                        return FetchRemoteConfig(fifo);
                    },
                    {"is not a regular file"}},
        BoundedCase{"RemoteConfigFileOfTwoMegabytes",
                    [] {
                        test::TempDir dir;
                        // The blanks followed by {} are valid JSON, so only the size can be the
                        // reason for refusal: 2097154 bytes against a limit of 1048576.
                        std::ofstream(dir / "big.json") << std::string(2 << 20, ' ') << "{}";
                        return FetchRemoteConfig((dir / "big.json").string());
                    },
                    {"is larger than 1048576 bytes"}},
        BoundedCase{"RemoteConfigBodyOfEightMegabytes",
                    [] {
                        // The server is created inside the case and so lives in the child together
                        // with the fetch. Its body of 8388608 bytes is eight times the limit.
                        test::LoopbackServer server(
                            {{"/big", test::LoopbackServer::Response(200, std::string(8 << 20, ' '))}});
                        return FetchRemoteConfig(server.Url("/big"));
                    },
                    {"the response is longer than 1048576 bytes"}}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

} // namespace
} // namespace th
