#pragma once
// The promotion video as a file in the persistent folder, from base64 text (downloaded or carried
// in the game): shared by VideoAdPlayer and VideoAdPlayerChunks. Main thread.
#include <filesystem>
#include <string_view>

namespace th {
class Engine;
class VideoPlayer;
} // namespace th

namespace VelmoraSDKSlim {

class PromoVideoFile {
public:
    /// i_Name in the app's persistent folder.
    static std::filesystem::path In(const th::Engine& i_Engine, std::string_view i_Name);
    /// Decodes i_Base64 and writes the bytes to i_Name in the persistent folder, whole or not at all,
    /// then sets i_Player's source to the file's "file://" URL and prepares it. Text that is not
    /// base64, or a write that fails, is logged naming i_Origin and leaves the file and the player
    /// as they were. False then.
    static bool WriteAndPrepare(th::Engine& i_Engine, std::string_view i_Base64, std::string_view i_Name,
                                std::string_view i_Origin, th::VideoPlayer* i_Player);
};

} // namespace VelmoraSDKSlim
