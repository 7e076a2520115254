/*
 * Turns engine callbacks into "name.Hook" strings so that a test can compare a whole call order
 * with one vector. Where a hook also has an optional callback, the entry is written first, so
 * whatever the callback triggers appears after it.
 */
#pragma once
// A component that writes every hook it receives into a shared list, for whole-list comparisons.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace th::test {

using Journal = std::vector<std::string>;

// Doesn't own the journal, which must outlive the component because OnDisable and OnDestroy write
// to it during teardown.
class Recorder : public Component {
public:
    Recorder(Journal* i_Log, std::string i_Name) : m_Log(i_Log), m_Name(std::move(i_Name)) {}
    // May stay empty; each is tested before the call because calling an empty std::function
    // throws.
    std::function<void()> OnAwake, OnStartHook, OnUpdateHook, OnEnableHook;

    void Awake() override {
        Note("Awake");
        if (OnAwake) OnAwake();
    }
    void OnEnable() override {
        Note("OnEnable");
        if (OnEnableHook) OnEnableHook();
    }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override {
        Note("Start");
        if (OnStartHook) OnStartHook();
    }
    void Update() override {
        Note("Update");
        if (OnUpdateHook) OnUpdateHook();
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool i_P) override { Note(i_P ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

    const std::string& Label() const { return m_Name; }

private:
    void Note(const char* i_Hook) { m_Log->push_back(m_Name + "." + i_Hook); }
    Journal* m_Log;
    std::string m_Name;
};

// Fixes the execution order at compile time, so each order is a separate component type.
template <int Order> class OrderedRecorder : public Recorder {
public:
    static constexpr int k_ExecutionOrder = Order;
    using Recorder::Recorder;
};

/// Journal entries that start with one of the prefixes, in order.
inline Journal Only(const Journal& i_J, std::initializer_list<std::string> i_Hooks) {
    // An entry matches when it ends in a dot followed by the hook name. The dot keeps
    // "x.FixedUpdate" from matching "Update", and the size test keeps the index arithmetic from
    // wrapping below zero.
    Journal out;
    for (auto& e : i_J)
        for (auto& h : i_Hooks)
            if (e.size() > h.size() && e.compare(e.size() - h.size(), h.size(), h) == 0 &&
                e[e.size() - h.size() - 1] == '.')
                out.push_back(e);
    return out;
}

} // namespace th::test
