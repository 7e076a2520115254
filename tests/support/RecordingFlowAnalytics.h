#pragma once
// An analytics manager that takes the game-flow reports and records each one, with the level the
// root's storage holds at that moment, in its own list and (when set) as "report <name>" in a
// journal.
#include <string>
#include <utility>
#include <vector>

#include "kit/core/IGameFlowAnalytics.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/core/Component.h"
#include "tests/support/FlowJournal.h"

namespace th::test {

class RecordingFlowAnalytics : public Component, public VelmoraSDKSlim::GameManagerV1::IGameFlowAnalytics {
public:
    /// Each report's name and storage's CurrentLevel when it came.
    std::vector<std::pair<std::string, int>> Calls;
    FlowJournal* Journal = nullptr;

    void LevelLoaded() override { Record("LevelLoaded"); }
    void LevelStarted() override { Record("LevelStarted"); }
    void LevelCompleted() override { Record("LevelCompleted"); }
    void LevelFailed() override { Record("LevelFailed"); }
    void LevelContinued() override { Record("LevelContinued"); }

private:
    void Record(const char* i_Name) {
        Calls.emplace_back(i_Name, VelmoraSDKSlim::RootStorage().CurrentLevel());
        if (Journal) Journal->Add(std::string("report ") + i_Name);
    }
};

} // namespace th::test
