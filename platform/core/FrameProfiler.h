#pragma once
// Where a frame's time goes, for benchmarks and diagnostics: while attached to an engine
// (Engine::SetProfiler), every hook call and system phase adds its wall time under its hook name
// and type ("FixedUpdate", WaterPainter). Costs two clock reads per call while attached, nothing
// otherwise. The figures are wall time and never reach the game. Main thread only.
#include <chrono>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace th {

class FrameProfiler {
public:
    struct Entry {
        std::string Hook;
        std::string Type;
        double Seconds = 0;
        long Calls = 0;
    };

    /// Runs i_Fn and adds its time under (i_Hook, i_Type).
    template <class F> void Time(const char* i_Hook, const std::type_info& i_Type, F&& i_Fn) {
        const auto start = std::chrono::steady_clock::now();
        i_Fn();
        Add(i_Hook, i_Type, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    void Add(const char* i_Hook, const std::type_info& i_Type, double i_Seconds);

    /// Every (hook, type) with its total, largest first.
    std::vector<Entry> Entries() const;
    /// The sum of every entry.
    double TotalSeconds() const;
    void Clear() { m_Slots.clear(); }

private:
    struct Slot {
        const std::type_info* Type = nullptr;
        double Seconds = 0;
        long Calls = 0;
    };
    std::map<std::pair<std::string, std::type_index>, Slot> m_Slots;
};

} // namespace th
