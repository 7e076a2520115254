#pragma once

namespace th {

/// How AddForce and friends read their vector.
enum class eForceMode {
    Force,          ///< newtons, spread over the next physics step (mass matters)
    Acceleration,   ///< metres per second squared over the next physics step (mass ignored)
    Impulse,        ///< newton-seconds, applied at once (mass matters)
    VelocityChange, ///< metres per second, applied at once (mass ignored)
};

} // namespace th
