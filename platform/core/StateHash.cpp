/*
 * Gathers the clocks, systems and live components into one hasher per section name, then hashes
 * the sections into a single value. Contributors to a section share its hasher, so the order in
 * which they are visited is part of the result.
 */
#include "platform/core/StateHash.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/IStateHashed.h"
#include "platform/core/StateHasher.h"

namespace th {

namespace {
std::string Hex(std::uint64_t i_V) {
    // 16 hex digits and the terminating zero; 255 prints as 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, i_V);
    return buf;
}
} // namespace

StateHash StateHash::Of(const Engine& i_Engine) {
    struct Part {
        StateHasher Hasher;
        int Count = 0;
    };
    // Ordered by name, so the total does not depend on which section was met first; std::less<>
    // lets find take a string_view without building a string.
    std::map<std::string, Part, std::less<>> parts;
    auto fold = [&](const IStateHashed& i_H) {
        auto it = parts.find(i_H.StateHashSection());
        if (it == parts.end()) it = parts.emplace(std::string(i_H.StateHashSection()), Part{}).first;
        i_H.HashState(it->second.Hasher);
        ++it->second.Count;
    };
    // The clocks decide what is due next: routines, scheduled calls, tweens, physics steps.
    {
        Part& clock = parts["clock"];
        const Time& t = i_Engine.GetTime();
        clock.Hasher.Add(t.FrameCount);
        clock.Hasher.Add(t.GameTime);
        clock.Hasher.Add(t.RealTime);
        clock.Hasher.Add(t.FixedTime);
        clock.Hasher.Add(t.TimeScale);
        clock.Count = 1;
    }
    for (const auto& s : i_Engine.Systems())
        if (const auto* h = dynamic_cast<const IStateHashed*>(s.get())) fold(*h);
    // Components already asked to be destroyed are skipped even while their object still lists
    // them.
    i_Engine.ForEachObject([&](GameObject& o) {
        for (const auto& c : o.Components())
            if (const auto* h = dynamic_cast<const IStateHashed*>(c.get()); h && !c->IsDestroyRequested())
                fold(*h);
    });

    StateHash out;
    StateHasher all;
    for (const auto& [name, part] : parts) {
        out.Sections.push_back({name, part.Hasher.Value(), part.Count});
        // The name goes in with the value, so the same value under another section name changes
        // the total.
        all.Add(name);
        all.Add(part.Hasher.Value());
    }
    out.Value = all.Value();
    return out;
}

std::string StateHash::ToString() const {
    std::string s = Hex(Value) + " (";
    for (std::size_t i = 0; i < Sections.size(); ++i) {
        if (i) s += ", ";
        s += Sections[i].Name + " " + Hex(Sections[i].Value);
    }
    return s + ")";
}

} // namespace th
