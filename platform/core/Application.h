#pragma once

namespace th {

/// Facts about the running application that do not change while it runs.
struct Application {
    /// The product's name as players see it (window title, analytics launch summary).
    static constexpr const char* k_ProductName = "Tidyhand";
};

} // namespace th
