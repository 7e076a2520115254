#pragma once
// The engine's state hash: the clocks ("clock"), every system and every live component that
// implements IStateHashed, one hash per section, and one over all sections. Two runs with the same input and options must
// print the same value; the sections say where two runs parted.
#include <cstdint>
#include <string>
#include <vector>

namespace th {

class Engine;

struct StateHash {
    struct Section {
        std::string Name;
        std::uint64_t Value = 0;
        /// Systems and components that contributed.
        int Parts = 0;
    };

    /// Over every section, in name order.
    std::uint64_t Value = 0;
    /// Sorted by name.
    std::vector<Section> Sections;

    /// Systems in the order they were added, then components of the loaded scenes (persistent
    /// objects first, depth first, inactive ones too) in component order. Main thread, between frames.
    static StateHash Of(const Engine& i_Engine);
    /// "0123456789abcdef (bodies 0123456789abcdef, flow ...)".
    std::string ToString() const;
};

} // namespace th
