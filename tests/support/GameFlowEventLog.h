/*
 * The constructor hooks one lambda onto each watched event, and a raise runs that lambda, which
 * adds a line to the journal. The tokens kept for those lambdas let the destructor unhook them.
 */
#pragma once
// Listens to every static event of the game-flow manager while it lives and writes each raise into
// a journal as "event <name>".
#include <string>
#include <utility>
#include <vector>

#include "kit/gameflow/GameManagerBase.h"
#include "platform/core/Event.h"
#include "tests/support/FlowJournal.h"

namespace th::test {

class GameFlowEventLog {
public:
    /// i_Journal must outlive the log.
    explicit GameFlowEventLog(FlowJournal& i_Journal) : m_Journal(i_Journal) {
        using VelmoraSDKSlim::GameManagerV1::GameManagerBase;
        Watch(GameManagerBase::OnGameReset, "OnGameReset");
        Watch(GameManagerBase::OnGamePause, "OnGamePause");
        Watch(GameManagerBase::OnGameUnPause, "OnGameUnPause");
        Watch(GameManagerBase::OnLevelReset, "OnLevelReset");
        Watch(GameManagerBase::OnLevelContinue, "OnLevelContinue");
        Watch(GameManagerBase::OnLevelStarted, "OnLevelStarted");
        Watch(GameManagerBase::OnLevelCompleted, "OnLevelCompleted");
        Watch(GameManagerBase::OnLevelLoaded, "OnLevelLoaded");
        Watch(GameManagerBase::OnLevelFailed, "OnLevelFailed");
        Watch(GameManagerBase::OnLevelFailedNoContinue, "OnLevelFailedNoContinue");
    }
    ~GameFlowEventLog() {
        // The events are static and outlast this object, so a lambda left on one would use a
        // dangling this at the next raise.
        for (auto [e, t] : m_Tokens) e->Remove(t);
    }
    // A copy would remove the same tokens a second time, while the lambdas still pointed at the
    // original.
    GameFlowEventLog(const GameFlowEventLog&) = delete;
    GameFlowEventLog& operator=(const GameFlowEventLog&) = delete;

private:
    void Watch(Event<>& i_Event, std::string i_Name) {
        // The lambda keeps its own copy of the name, since i_Name ends with this call.
        m_Tokens.emplace_back(&i_Event,
                              i_Event.AddLambda([this, i_Name] { m_Journal.Add("event " + i_Name); }));
    }

    FlowJournal& m_Journal;
    std::vector<std::pair<Event<>*, EventToken>> m_Tokens;
};

} // namespace th::test
