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
#include "kit/engagement/VideoAdPlayerChunks.h"
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/device/DeviceId.h"
#include "platform/input/InputRecording.h"
#include "platform/render/TextureAsset.h"
#include "platform/sdk/ads/AdNetworkSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/video/VideoDecoder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC defines these macros itself when a sanitizer is on; the next branch asks Clang the same
// question.
#define TH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports sanitizers through __has_feature. The call sits in a nested condition because a
// preprocessor without that operator could not parse it on the line that tests for its existence.
#define TH_SANITIZED 1
#endif
#endif
#ifndef TH_SANITIZED
// Defined as 0 rather than left undefined, so that LimitChild can test the value directly.
#define TH_SANITIZED 0
#endif

namespace th {
namespace {
namespace fs = std::filesystem;

// The longest a case may take by the parent's clock. LimitChild allows twice this, so a child that
// needs 7 s still ends normally and fails on its reported time instead of looking like a hang.
constexpr auto k_TimeLimit = std::chrono::seconds(5);
// Compared with ru_maxrss, which Linux gives in kilobytes: 400 * 1024 is 409600 KB, or 400 MB.
constexpr long k_MemoryLimitKb = 400 * 1024;
constexpr long k_AddressSpaceLimitMb = 2048; // threads' stacks and the libraries' mappings count here

// What the parent learns about one child. The defaults describe a case that never ran, so a failed
// pipe() also fails the Finished assertion.
struct Outcome {
    bool Finished = false;
    // The text that arrived through the pipe; it stays empty when the child dies before its case
    // returns.
    std::string Message;
    double Seconds = 0;
    long MaxRssKb = 0;
};

// The child runs under limits of its own, so a reader that reads without end is stopped by the
// system rather than taking the machine: a CPU-time alarm, and an address-space limit where no
// sanitizer reserves its shadow memory (the largest size it reached is checked in either case).
void LimitChild() {
    // Counts elapsed time, 10 s here, so it also ends a child that is blocked and uses no CPU,
    // such as one waiting on a FIFO. SIGALRM is not handled here, and its default action kills the
    // process, which InChild sees as not finished.
    alarm(static_cast<unsigned>(2 * k_TimeLimit.count()));
#if !TH_SANITIZED
    // A shift by 20 turns megabytes into bytes: 2048 becomes 2147483648.
    const rlim_t bytes = static_cast<rlim_t>(k_AddressSpaceLimitMb) << 20;
    // Soft and hard limit are equal, so nothing in the child can raise it again without
    // privileges. An operator new that would pass it throws std::bad_alloc, which InChild turns
    // into a "threw: " message.
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

// Runs i_Case in a forked child that sends back the message it ended with. A child still running
// after 30 s is killed.
Outcome InChild(const std::function<std::string()>& i_Case) {
    // The child writes its message to fds[1] and the parent reads it from fds[0].
    int fds[2];
    if (pipe(fds) != 0) return {};
    // Taken before the fork, so the measured time covers the child's whole life.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Applied after the fork, so the limits bind only this child and not the test runner.
        LimitChild();
        std::string message;
        try {
            // Whatever the case registers or changes in global state stays in this process. That
            // is why two cases can each register SelfSpawner without meeting the other's
            // registration.
            message = i_Case();
        } catch (const std::exception& e) { message = std::string("threw: ") + e.what(); }
        (void)!write(fds[1], message.data(), message.size());
        // Leaves without running exit handlers or flushing stdio buffers copied from the parent,
        // which would repeat the test runner's output. The status is 0 even after a caught
        // exception; only the message tells the difference.
        _exit(0);
    }
    // The parent has to drop its copy of the write end, or read() would never report end of file
    // once the child is gone.
    close(fds[1]);
    Outcome out;
    std::string text;
    char buffer[4096];
    // The pipe is drained before the child is waited for. With the order reversed, a message
    // larger than the pipe's buffer would block the child in write() while the parent waited for
    // it to exit.
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // Zero is a timeout and a negative value an error; both kill the child. The 30 s apply to
        // each wait for data, and the child's own 10 s alarm normally ends it sooner.
        if (poll(&p, 1, 30000) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        // Zero means that the write end is closed, which happens on a normal exit and on a death
        // by signal alike; the exit status below tells them apart.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // Reaps the child, so no zombie is left, and returns the usage of this child alone.
    // RUSAGE_CHILDREN would give the largest size among all children so far, and one big case
    // would fail the later ones.
    wait4(pid, &status, 0, &usage);
    // A child ended by a signal, whether SIGKILL, SIGALRM or a crash, fails WIFEXITED and so
    // counts as not finished.
    out.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    out.Message = text;
    out.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.MaxRssKb = usage.ru_maxrss;
    return out;
}

// An assets folder of the test's own, holding the packaged configuration with one member changed.
struct Assets {
    test::TempDir Dir;
    void Write(const std::string& i_Path, const std::string& i_Text) const {
        fs::create_directories((Dir / i_Path).parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a reader opens it.
        std::ofstream(Dir / i_Path, std::ios::binary) << i_Text;
    }
    // The packaged GameConfig.json with the first match of i_Pattern replaced, and no level list
    // (the level templates are not in this folder).
    void GameConfigWith(const std::string& i_Pattern, const std::string& i_Replacement) const {
        std::ifstream in(fs::path(TH_ASSETS_DIR) / "config/GameConfig.json");
        std::string text{std::istreambuf_iterator<char>(in), {}};
        // The pattern stops at the first closing bracket, so it fits only a list without nested
        // arrays.
        text = std::regex_replace(text, std::regex(R"("Levels": \[[^\]]*\])"), R"("Levels": [])");
        // A pattern without a match leaves the text as it is, so the case gets no error and fails
        // on its expected fragments. Patterns must therefore follow the packaged file's exact
        // spacing and values. In the replacement, '$' has its regex meaning.
        Write("config/GameConfig.json", std::regex_replace(text, std::regex(i_Pattern), i_Replacement,
                                                           std::regex_constants::format_first_only));
    }
};

// Loads the configuration asset from the test's folder; the message is the load's error.
std::string LoadGameConfig(const Assets& i_Assets) {
    RegisterGameTypes();
    Engine e;
    AssetDatabase& db = AssetDatabase::Of(e);
    // The root comes before the load, so that the relative path below resolves inside the test's
    // folder and not in the packaged assets.
    db.SetRoot(i_Assets.Dir.Path());
    try {
        db.Load<GameConfig>("config/GameConfig.json");
    } catch (const AssetError& err) { return err.what(); }
    // No case expects this word, so an input that is accepted by mistake fails its test.
    return "loaded";
}

// A case that loads the packaged GameConfig.json with one member changed.
std::function<std::string()> GameConfigWith(std::string i_Pattern, std::string i_Replacement) {
    // Captures by copy, because the function is stored in the test's parameters and runs long
    // after the arguments are gone. The folder is created inside it, and so in the child, not when
    // the tests are registered.
    return [=] {
        Assets a;
        a.GameConfigWith(i_Pattern, i_Replacement);
        return LoadGameConfig(a);
    };
}

// A document fetched for the remote settings manager's parameters; the message is the warning.
std::string FetchRemoteConfig(const std::string& i_Source) {
    // Starts capturing before anything that may log, since the warning is the only result looked
    // at.
    test::LogCapture log;
    Engine e;
    auto* manager = e.CreateObject("RemoteSettings")->AddComponent<VelmoraSDKSlim::RemoteSettingsManager>();
    manager->SetEnabled(false); // only this fetch
    auto* source = e.CreateObject("Source")->AddComponent<VelmoraSDKSlim::RemoteConfigSource>();
    source->Source = i_Source;
    e.Step(0.25f);
    source->Fetch(manager->FirebaseRemoteConfig, {});
    if (!source->WaitForPendingFetches(std::chrono::seconds(10))) return "the fetch did not end";
    // Gives the engine one more frame after the fetch has ended, before the log is searched for
    // its warning.
    e.Step(0.25f);
    const std::string warning = log.Find(eLogLevel::Warning, {i_Source, "could not be read"});
    return warning.empty() ? "no warning" : warning;
}

// An object that instantiates the template it was made from, in its creation hook.
class SelfSpawner : public Component {
public:
    // Empty unless the template file or the test sets it; an empty one ends the chain in Awake.
    Ref<Template> Self;
    void Awake() override {
        if (Self) Instantiate(*Self);
    }
    // Makes the reference readable from a template's JSON, which is how
    // TemplatesReferencingTemplates links each file to the next.
    static void Reflect(Reflector<SelfSpawner>& r) { r.Field("Self", &SelfSpawner::Self); }
};

// Builds i_Depth objects inside one another around a leaf. Nested(1) gives {"name": "n",
// "children": [{"name": "leaf"}]}, and Nested(0) just the leaf. It loops rather than recurses, so
// the depth costs the test itself no stack.
std::string Nested(int i_Depth) {
    std::string json;
    for (int i = 0; i < i_Depth; ++i) json += R"({"name": "n", "children": [)";
    json += R"({"name": "leaf"})";
    for (int i = 0; i < i_Depth; ++i) json += "]}";
    return json;
}

// One row of the BoundedInput tests. Name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique within its instantiation.
struct BoundedCase {
    const char* Name;
    std::function<std::string()> Run;
    // Each fragment must occur somewhere in the message; their order does not matter.
    std::vector<std::string> Expected; // in the message
};

class BoundedInput : public ::testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedInput, EndsInAClearErrorOrACut) {
    const BoundedCase& c = GetParam();
    const Outcome out = InChild(c.Run);
    // Stops here on failure, because the message and figures of a child that died say nothing
    // about the reader.
    ASSERT_TRUE(out.Finished) << "the child crashed or hung";
    for (const std::string& e : c.Expected)
        EXPECT_NE(out.Message.find(e), std::string::npos) << "'" << e << "' is not in: " << out.Message;
    EXPECT_LT(out.Seconds, std::chrono::duration<double>(k_TimeLimit).count());
    EXPECT_LT(out.MaxRssKb, k_MemoryLimitKb);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, BoundedInput,
    ::testing::Values(
        BoundedCase{"SceneNestedThreeThousandDeep",
                    [] {
                        Assets a;
                        // 3000 nested objects and the leaf are far past the 64 levels the loader
                        // allows, and deep enough to strain a reader that recurses without a
                        // limit.
                        a.Write("scenes/Deep.json",
                                R"({"type": "Scene", "objects": [)" + Nested(3000) + "]}");
                        Engine e;
                        AssetDatabase::Of(e).SetRoot(a.Dir.Path());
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
                // Writes T0 to T19, each naming the next. T19 names a T20 that does not exist, but
                // the limit of 16 is reached before the chain gets that far.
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
                TypeRegistry::Instance().RegisterComponent<SelfSpawner>("SelfSpawner");
                a.Write(
                    "templates/Self.json",
                    R"({"type": "Template", "root": {"name": "Spawner", "components": [{"type": "SelfSpawner"}]}})");
                test::LogCapture log;
                Engine e;
                AssetDatabase::Of(e).SetRoot(a.Dir.Path());
                Template& t = AssetDatabase::Of(e).LoadTemplate("templates/Self.json");
                // Set on the loaded template, not in its file, so the case tests recursion while
                // instantiating and not the loader's limit on references.
                t.Root()->GetComponent<SelfSpawner>()->Self = Ref<Template>(&t);
                Instantiate(t);
                e.Step(1.f / 60);
                // The error is looked for in the log, as Instantiate is expected to return and not
                // to throw here.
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
                        // Reading /dev/zero never reaches an end, so the refusal has to come from
                        // the file's type and not from its content.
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
                        // 1 << 20 is 1048576 bytes, the length the warning must quote.
                        text->SetText(std::string(1 << 20, 'w'));
                        // One second of frames, so that the UI system also has to work with the
                        // text that was kept.
                        for (int i = 0; i < 60; ++i) e.Step(1.f / 60);
                        // Joins the warning and the remaining length into one message, so a single
                        // case checks both that the cut was reported and that it took place.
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
                        // Opening a FIFO for reading normally blocks until a writer appears, and
                        // none ever does here, so a reader that opens first and checks later hangs
                        // until the alarm.
                        mkfifo(fifo.c_str(), 0600);
                        return FetchRemoteConfig(fifo);
                    },
                    {"is not a regular file"}},
        BoundedCase{"RemoteConfigFileOfTwoMegabytes",
                    [] {
                        test::TempDir dir;
                        // 2097152 spaces followed by an empty object are valid JSON, so only the
                        // size limit can refuse this file.
                        std::ofstream(dir / "big.json") << std::string(2 << 20, ' ') << "{}";
                        return FetchRemoteConfig((dir / "big.json").string());
                    },
                    {"is larger than 1048576 bytes"}},
        BoundedCase{"RemoteConfigBodyOfEightMegabytes",
                    [] {
                        // 8388608 bytes, eight times the limit. The server runs inside the child
                        // and lives until the fetch below has returned.
                        test::LoopbackServer server(
                            {{"/big", test::LoopbackServer::Response(200, std::string(8 << 20, ' '))}});
                        return FetchRemoteConfig(server.Url("/big"));
                    },
                    {"the response is longer than 1048576 bytes"}}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

// Every reader of a file the user names or the game keeps, given each hostile form of its file.
struct FileReader {
    const char* Name;
    const char* File; // under the case's folder; the message must name it
    // Receives the folder as well as the file, because some readers are given only a root and find
    // the file under it themselves.
    std::function<std::string(const fs::path& i_Folder, const fs::path& i_File)> Read;
    // When set, the two link forms must be refused as links, whatever they point to.
    bool RefusesLinks = false; // a file the game keeps in its data folder
};

// Catches only the error type the reader is meant to throw; another exception passes on to InChild
// and arrives marked "threw: ".
template <class Error, class F> std::string MessageOf(F&& i_Read) {
    try {
        i_Read();
    } catch (const Error& e) { return e.what(); }
    return "read without an error";
}

const std::vector<FileReader>& FileReaders() {
    // Built on first use, since the instantiation below already needs the table during static
    // initialisation. Order matters: ReadWritten's callers pick Ads as 0 and Replay as 1, so new
    // readers belong after those two.
    static const std::vector<FileReader> s_Readers = {
        {"Ads", "ads.json",
         [](const fs::path&, const fs::path& i_File) {
             return MessageOf<std::invalid_argument>([&] { AdNetworkSettings::Parse(i_File.string()); });
         }},
        {"Replay", "run.rec",
         [](const fs::path&, const fs::path& i_File) {
             return MessageOf<InputRecordingError>([&] { InputRecording::Load(i_File); });
         }},
        // Scenes, templates and configuration assets (the promotion configuration among them).
        {"DataFile", "templates/T.json",
         [](const fs::path& i_Folder, const fs::path&) {
             Engine e;
             AssetDatabase::Of(e).SetRoot(i_Folder);
             return MessageOf<AssetError>([&] { AssetDatabase::Of(e).LoadTemplate("templates/T.json"); });
         }},
        {"Sound", "sounds/s.wav",
         [](const fs::path&, const fs::path& i_File) {
             return MessageOf<std::runtime_error>([&] { AudioClip::LoadWav(i_File); });
         }},
        {"Font", "fonts/f.ttf",
         [](const fs::path&, const fs::path& i_File) {
             return MessageOf<std::runtime_error>([&] { Font::LoadFile(i_File.string()); });
         }},
        {"Image", "images/i.png",
         [](const fs::path&, const fs::path& i_File) {
             // The second argument is the name used in the error and has to match File above,
             // which the test searches for.
             return MessageOf<AssetError>([&] { TextureAsset::LoadPng(i_File, "images/i.png"); });
         }},
        {"RemoteConfig", "remote.json",
         [](const fs::path&, const fs::path& i_File) { return FetchRemoteConfig(i_File.string()); }},
        {"DownloadedVideo", "VideoAd.mp4",
         [](const fs::path&, const fs::path& i_File) {
             VideoDecoder decoder;
             return decoder.Open(i_File) ? std::string("opened") : decoder.Error();
         }},
        {"BuiltInVideo", "promo/videoad.base64.txt",
         [](const fs::path& i_Folder, const fs::path&) {
             test::LogCapture log;
             Engine e;
             AssetDatabase::Of(e).SetRoot(i_Folder);
             // Constructing the object is all this reader does, so the root and the log capture
             // must be in place before it.
             VelmoraSDKSlim::VideoAdPlayerChunks chunks;
             return log.Find(eLogLevel::Error, {"built-in video"});
         }},
        {"DeviceId", "device-id",
         [](const fs::path& i_Folder, const fs::path&) {
             test::LogCapture log;
             DeviceId id(i_Folder);
             return log.Find(eLogLevel::Error, {"device id file"});
         },
         true},
    };
    return s_Readers;
}

struct HostileForm {
    const char* Name;
    // Creates the form at a path whose parent folder exists but which itself must not exist yet.
    std::function<void(const fs::path& i_File)> Plant;
    const char* Expected;
};

const std::vector<HostileForm>& HostileForms() {
    static const std::vector<HostileForm> s_Forms = {
        {"EndlessDevice", [](const fs::path& i_File) { fs::create_symlink("/dev/zero", i_File); },
         "is not a regular file"},
        {"FifoWithoutWriter", [](const fs::path& i_File) { mkfifo(i_File.c_str(), 0600); },
         "is not a regular file"},
        // Sparse: two gigabytes on no disk space, past every reader's limit.
        {"OversizedFile",
         [](const fs::path& i_File) {
             // Creates the file with one byte first, because resize_file works only on an existing
             // file.
             std::ofstream(i_File).put('x');
             // (2 << 30) + 1 is 2147483649 bytes, one more than two gigabytes.
             fs::resize_file(i_File, (std::uintmax_t(2) << 30) + 1);
         },
         "is larger than"},
        {"Folder", [](const fs::path& i_File) { fs::create_directory(i_File); }, "is not a regular file"},
        {"LinkToItself", [](const fs::path& i_File) { fs::create_symlink(i_File.filename(), i_File); },
         "Too many levels of symbolic links"},
    };
    return s_Forms;
}

// Holds positions in FileReaders() and HostileForms(), which keeps the parameter small and easy to
// copy.
struct FileReaderCase {
    std::size_t Reader, Form;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileReaderCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const FileReaderCase& i_Case, std::ostream* o_Out) {
    *o_Out << FileReaders()[i_Case.Reader].Name << " / " << HostileForms()[i_Case.Form].Name;
}

class HostileFile : public ::testing::TestWithParam<FileReaderCase> {};

TEST_P(HostileFile, IsRefusedInSecondsNamingTheFile) {
    const FileReader& reader = FileReaders()[GetParam().Reader];
    const HostileForm& form = HostileForms()[GetParam().Form];
    // Recognises the link forms by name, so renaming one, or adding another form that is a link,
    // needs a change here too.
    const bool link = std::string(form.Name) == "EndlessDevice" || std::string(form.Name) == "LinkToItself";
    const std::string expected = reader.RefusesLinks && link ? "is a symbolic link" : form.Expected;
    // Capturing by reference is enough, as InChild runs the case before it returns and the forked
    // child has its own copy of this stack.
    const Outcome out = InChild([&] {
        test::TempDir dir;
        const fs::path file = dir / reader.File;
        // Creates only the parent folders; the planting calls for links, FIFOs and folders fail if
        // the path is already taken.
        fs::create_directories(file.parent_path());
        form.Plant(file);
        return reader.Read(dir.Path(), file);
    });
    ASSERT_TRUE(out.Finished) << "the child crashed, hung or ran out of memory";
    EXPECT_NE(out.Message.find(reader.File), std::string::npos) << "the file is not named: " << out.Message;
    EXPECT_NE(out.Message.find(expected), std::string::npos)
        << "'" << expected << "' is not in: " << out.Message;
    EXPECT_LT(out.Seconds, std::chrono::duration<double>(k_TimeLimit).count());
    EXPECT_LT(out.MaxRssKb, k_MemoryLimitKb);
}

// Pairs each reader with each form, so a new entry in either table is tested against the whole of
// the other without further changes.
std::vector<FileReaderCase> EveryReaderAndForm() {
    std::vector<FileReaderCase> cases;
    for (std::size_t r = 0; r < FileReaders().size(); ++r)
        for (std::size_t f = 0; f < HostileForms().size(); ++f) cases.push_back({r, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, HostileFile, ::testing::ValuesIn(EveryReaderAndForm()),
                         [](const auto& i_Info) {
                             // Joins the two names, as in "AdsEndlessDevice", so both may hold
                             // only characters GoogleTest allows in test names.
                             return std::string(FileReaders()[i_Info.param.Reader].Name) +
                                    HostileForms()[i_Info.param.Form].Name;
                         });

// Numbers in files that overflow or leave their range: each a clear error naming the file.
std::function<std::string()> ReadWritten(std::string i_Name, std::string i_Text, std::size_t i_Reader) {
    return [=] {
        test::TempDir dir;
        // Writes straight into the folder without creating parents, so i_Name must be a plain file
        // name.
        std::ofstream(dir / i_Name) << i_Text;
        return FileReaders()[i_Reader].Read(dir.Path(), dir / i_Name);
    };
}
const std::string k_RecordingHead = "tidyhand-input 1\nscreen 540 960 160\n";

// A second set of rows for the same test body; its prefix keeps the names apart from the Engine
// set. The numbers aim at different checks: 1e400 is beyond a double and fails in the JSON parser,
// while 1e9 parses and must be caught by the range check on latency.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BoundedInput,
    ::testing::Values(
        BoundedCase{"AdLatencyThatOverflows",
                    ReadWritten("ads.json", R"({"latency": 1e400})", 0),
                    {"ads.json", "is not valid JSON", "number overflow"}},
        BoundedCase{"AdLatencyOutOfRange",
                    ReadWritten("ads.json", R"({"latency": 1e9})", 0),
                    {"ads.json", "latency must be seconds from 0 to 3600, got '1000000000'"}},
        BoundedCase{"AdSeedThatOverflows",
                    ReadWritten("ads.json", R"({"seed": 1e400})", 0),
                    {"ads.json", "number overflow"}},
        BoundedCase{
            "RecordedFrameTimeHugeButFinite",
            ReadWritten("run.rec", k_RecordingHead + "1e30 1 2 - 0\nend 1\n", 1),
            {"run.rec", "frame 1 (line 3): the frame time '1e30' is not a number of seconds, 0 to 60"}},
        BoundedCase{
            "RecordedScreenDensityHuge",
            ReadWritten("run.rec", "tidyhand-input 1\nscreen 540 960 3e38\n0.016 1 2 - 0\nend 1\n", 1),
            {"run.rec", "frame 1 (line 2)", "a density above 0 to 10000"}},
        BoundedCase{
            "RecordedScreenWidthThatOverflows",
            ReadWritten("run.rec", "tidyhand-input 1\nscreen 99999999999 960 160\n0.016 1 2 - 0\nend 1\n", 1),
            {"run.rec", "frame 1 (line 2)", "width and height of 1 to 16384"}}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

} // namespace
} // namespace th
