/*
 * Sets and deletes add their journal line first and then go to the in-memory store, whose result
 * is returned. Reads and Save pass straight through and leave no line. When other recorders share
 * the journal, a test can see where a preference write fell among their lines.
 */
#pragma once
// An in-memory preference store that also writes every change into a journal, as
// "store Key=value" (strings quoted), "delete Key" and "delete all".
#include <sstream>
#include <string>

#include "platform/device/IPreferenceStore.h"
#include "platform/device/MemoryPreferenceStore.h"
#include "tests/support/FlowJournal.h"

namespace th::test {

class RecordingPreferenceStore : public IPreferenceStore {
public:
    /// i_Journal must outlive the store.
    explicit RecordingPreferenceStore(FlowJournal& i_Journal) : m_Journal(i_Journal) {}

    bool SetInt(std::string_view i_Key, int32_t i_Value) override {
        // The line is written whatever the store then returns, so it shows that a write was asked
        // for, even one that repeats the current value.
        Record(i_Key, std::to_string(i_Value));
        return m_Store.SetInt(i_Key, i_Value);
    }
    bool SetFloat(std::string_view i_Key, float i_Value) override {
        // Stream formatting drops trailing zeros: 0.5 is written as 0.5, where std::to_string
        // would give 0.500000. A float of 2 therefore reads the same as an int of 2.
        std::ostringstream s;
        s << i_Value;
        Record(i_Key, s.str());
        return m_Store.SetFloat(i_Key, i_Value);
    }
    bool SetString(std::string_view i_Key, std::string_view i_Value) override {
        // The quotes tell the string "1" from the number 1; quotes inside the value are not
        // escaped.
        Record(i_Key, "\"" + std::string(i_Value) + "\"");
        return m_Store.SetString(i_Key, i_Value);
    }
    int32_t GetInt(std::string_view i_Key, int32_t i_Default = 0) const override {
        return m_Store.GetInt(i_Key, i_Default);
    }
    float GetFloat(std::string_view i_Key, float i_Default = 0.0f) const override {
        return m_Store.GetFloat(i_Key, i_Default);
    }
    std::string GetString(std::string_view i_Key, std::string_view i_Default = {}) const override {
        return m_Store.GetString(i_Key, i_Default);
    }
    std::vector<PreferenceEntry> SortedEntries() const override { return m_Store.SortedEntries(); }
    bool HasKey(std::string_view i_Key) const override { return m_Store.HasKey(i_Key); }
    bool DeleteKey(std::string_view i_Key) override {
        m_Journal.Add("delete " + std::string(i_Key));
        return m_Store.DeleteKey(i_Key);
    }
    bool DeleteAll() override {
        m_Journal.Add("delete all");
        return m_Store.DeleteAll();
    }
    bool Save() override { return m_Store.Save(); }

private:
    void Record(std::string_view i_Key, const std::string& i_Value) {
        m_Journal.Add("store " + std::string(i_Key) + "=" + i_Value);
    }

    FlowJournal& m_Journal;
    MemoryPreferenceStore m_Store;
};

} // namespace th::test
