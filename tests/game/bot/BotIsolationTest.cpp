// The bot acts through the input injection interface alone: its sources name no game class (they
// include nothing of game/ but the bot's own folder, and the library links no game library), and
// the observer that feeds it holds the game's objects only as const references.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Lines(const fs::path& i_File) {
    std::ifstream in(i_File);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
} // namespace

TEST(BotIsolation, TheBotIncludesNothingOfTheGameButItsOwnFolder) {
    const fs::path bot = fs::path(TH_SOURCE_DIR) / "game" / "bot";
    int files = 0;
    for (const auto& e : fs::directory_iterator(bot)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        for (const std::string& l : Lines(e.path())) {
            if (l.rfind("#include", 0) != 0) continue;
            const bool game = l.find("\"game/") != std::string::npos;
            EXPECT_TRUE(!game || l.find("\"game/bot/") != std::string::npos)
                << e.path().filename() << ": " << l;
            EXPECT_EQ(l.find("\"kit/"), std::string::npos) << e.path().filename() << ": " << l;
        }
    }
    EXPECT_GE(files, 4);
    // Nor does its library link one.
    for (const std::string& l : Lines(bot / "CMakeLists.txt"))
        EXPECT_FALSE(std::regex_search(l, std::regex(R"(\b(game|kit)_\w+)")) &&
                     l.find("game_bot") == std::string::npos)
            << l;
}

TEST(BotIsolation, TheObserverHoldsTheGameOnlyThroughConstReferences) {
    const fs::path observer = fs::path(TH_SOURCE_DIR) / "game" / "autoplay" / "GameObserver.h";
    int refs = 0;
    for (const std::string& l : Lines(observer)) {
        if (l.find("th::Ref<") == std::string::npos) continue;
        ++refs;
        EXPECT_NE(l.find("th::Ref<const "), std::string::npos) << l;
    }
    EXPECT_GT(refs, 5);
    for (const char* file : {"GameObserver.cpp", "GameObserver.h", "AutoplayRun.cpp"})
        for (const std::string& l : Lines(observer.parent_path() / file))
            EXPECT_EQ(l.find("const_cast"), std::string::npos) << file << ": " << l;
}
