/*
 * Provides a component, an asset with a nested group, and a scratch folder to load them from. Each
 * type lists its loadable members in Reflect, and RegisterTestTypes ties the type names used in
 * the JSON to the classes, so it has to run before any file is loaded.
 */
#pragma once
// Small reflected types the data-file tests load.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Reflection.h"

namespace th::test {

enum class eMood { Calm = 0, Angry = 1 };

// Defaults such as Speed 90 and Clockwise true differ from the values in the test scene, so a
// member that was not read shows up. The three counters are not reflected: they record hook calls,
// and a file cannot set them.
struct Spinner : Component {
    float Speed = 90;
    int Turns = 0;
    bool Clockwise = true;
    std::string Label;
    Vector3 Axis{0, 1, 0};
    Color Tint;
    eMood Mood = eMood::Calm;
    Ref<GameObject> Target;
    Ref<Spinner> Partner;
    std::vector<Ref<GameObject>> Stops;
    int AwakeCount = 0;
    int PreloadCount = 0;
    // Stays -1 until Awake runs; after that, 1 means Preload had run exactly once by then.
    int PreloadsAtAwake = -1;
    void Preload() override { ++PreloadCount; }
    void Awake() override {
        ++AwakeCount;
        PreloadsAtAwake = PreloadCount;
    }
    static void Reflect(Reflector<Spinner>& r) {
        r.Field("Speed", &Spinner::Speed)
            .Field("Turns", &Spinner::Turns)
            .Field("Clockwise", &Spinner::Clockwise)
            .Field("Label", &Spinner::Label)
            .Field("Axis", &Spinner::Axis)
            .Field("Tint", &Spinner::Tint)
            .Field("Mood", &Spinner::Mood)
            .Field("Target", &Spinner::Target)
            .Field("Partner", &Spinner::Partner)
            .Field("Stops", &Spinner::Stops);
    }
};

// Not registered by name, because it is only ever read as a member of Settings.
struct Group {
    float Size = 0.33f;
    std::vector<int> Values;
    static void Reflect(Reflector<Group>& r) {
        r.Field("Size", &Group::Size).Field("Values", &Group::Values);
    }
};

struct Settings : Asset {
    Group Input;
    bool Debug = true;
    Ref<Template> Level;
    std::vector<Ref<Template>> Levels;
    static void Reflect(Reflector<Settings>& r) {
        r.Field("Input", &Settings::Input)
            .Field("Debug", &Settings::Debug)
            .Field("Level", &Settings::Level)
            .Field("Levels", &Settings::Levels);
    }
};

// Each fixture's SetUp calls this, so within one process the same names are registered repeatedly.
inline void RegisterTestTypes() {
    TypeRegistry::Instance().RegisterComponent<Spinner>("Spinner");
    TypeRegistry::Instance().RegisterAsset<Settings>("Settings");
}

/// A scratch assets folder for one test.
class AssetsDir {
public:
    // The process id separates test programs running at the same time, and the counter separates
    // folders within one process.
    AssetsDir() {
        m_Root = std::filesystem::temp_directory_path() /
                 ("th-assets-" + std::to_string(::getpid()) + "-" + std::to_string(s_Counter++));
        std::filesystem::create_directories(m_Root);
    }
    ~AssetsDir() { std::filesystem::remove_all(m_Root); }
    void Write(const std::string& i_Rel, const std::string& i_Text) const {
        const auto p = m_Root / i_Rel;
        std::filesystem::create_directories(p.parent_path());
        // Opening truncates, so writing a path again replaces its content. The temporary stream
        // closes at the end of the statement, so the text is in the file before a test loads it.
        std::ofstream(p) << i_Text;
    }
    const std::filesystem::path& Root() const { return m_Root; }

private:
    std::filesystem::path m_Root;
    static inline int s_Counter = 0;
};

} // namespace th::test
