#pragma once
// The promotion video as a file in the persistent folder, from base64 text (downloaded or carried
// in the game): shared by VideoAdPlayer and VideoAdPlayerChunks.
#include <filesystem>
#include <string>
#include <string_view>

namespace th {
class Engine;
class VideoPlayer;
} // namespace th

namespace VelmoraSDKSlim {

class PromoVideoFile {
public:
    /// i_Name in the app's persistent folder. Main thread.
    static std::filesystem::path In(const th::Engine& i_Engine, std::string_view i_Name);
    /// Decodes i_Base64 and writes the bytes to i_File whole or not at all, then checks that the file
    /// is a video this build plays: one that is not is removed again. False with o_Error naming
    /// i_Origin and the fault; a file that was there before stays as it was unless replaced by a
    /// playable one. Any thread (the download's worker runs it).
    static bool Write(const std::filesystem::path& i_File, std::string_view i_Base64,
                      std::string_view i_Origin, std::string& o_Error);
    /// Sets i_Player's source to i_File's "file://" URL and prepares it. Main thread.
    static void Prepare(const std::filesystem::path& i_File, th::VideoPlayer* i_Player);
    /// Write to i_Name in the persistent folder, then Prepare; a failure is reported (ErrorReport)
    /// and leaves the player as it was. False then. Main thread.
    static bool WriteAndPrepare(th::Engine& i_Engine, std::string_view i_Base64, std::string_view i_Name,
                                std::string_view i_Origin, th::VideoPlayer* i_Player);
};

} // namespace VelmoraSDKSlim
