#pragma once
// One list of what a test's managers did, in the order they did it, as text: preference writes
// ("store TotalAttempts=1"), analytics reports ("report LevelFailed") and raised events
// ("event OnLevelFailedNoContinue"). Keeping them in one list lets a test see their order.
// Main thread.
#include <string>
#include <utility>
#include <vector>

namespace th::test {

class FlowJournal {
public:
    void Add(std::string i_Line) { m_Lines.push_back(std::move(i_Line)); }
    /// The lines added since the last Take, oldest first.
    std::vector<std::string> Take() { return std::exchange(m_Lines, {}); }

private:
    std::vector<std::string> m_Lines;
};

} // namespace th::test
