/*
 * Turns base64 text into a video file in the engine's persistent folder and points a player at it.
 * WriteAndPrepare chains the steps: build the path, decode, write, check by opening, then load the
 * player. Failures travel back as one message, which is reported there and keeps the player
 * untouched.
 */
#include "kit/engagement/PromoVideoFile.h"

#include <cstdint>
#include <system_error>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/ErrorReport.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayer.h"

namespace VelmoraSDKSlim {

std::filesystem::path PromoVideoFile::In(const th::Engine& i_Engine, std::string_view i_Name) {
    return th::PreferencesSystem::PersistentFolder(i_Engine) / i_Name;
}

// Sets o_Error only on failure; on success it keeps whatever the caller had in it.
bool PromoVideoFile::Write(const std::filesystem::path& i_File, std::string_view i_Base64,
                           std::string_view i_Origin, std::string& o_Error) {
    const std::string origin = "promotion video from '" + std::string(i_Origin) + "'";
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Decoding comes first, so bad text leaves an existing i_File as it was.
    if (!th::Base64::Decode(i_Base64, bytes, &error)) {
        o_Error = origin + " is not base64 (" + error + "); no file is written";
        return false;
    }
    if (!th::AtomicFile::Write(i_File, bytes, &error)) {
        o_Error = origin + ": " + error;
        return false;
    }
    // A file the player would refuse is no use to anyone in the data folder.
    th::VideoDecoder check;
    if (!check.Open(i_File)) {
        // The error_code overload keeps a failed removal from throwing, so the decoder's reason
        // still reaches the caller.
        std::error_code ec;
        std::filesystem::remove(i_File, ec);
        o_Error = origin + " is refused and its file removed: " + check.Error();
        return false;
    }
    return true;
}

void PromoVideoFile::Prepare(const std::filesystem::path& i_File, th::VideoPlayer* i_Player) {
    if (!i_Player) return;
    i_Player->SetUrl("file://" + i_File.string());
    i_Player->Prepare();
}

// True means the file passed the check; with a null i_Player nothing is prepared and the result is
// still true.
bool PromoVideoFile::WriteAndPrepare(th::Engine& i_Engine, std::string_view i_Base64, std::string_view i_Name,
                                     std::string_view i_Origin, th::VideoPlayer* i_Player) {
    const std::filesystem::path file = In(i_Engine, i_Name);
    std::string error;
    if (!Write(file, i_Base64, i_Origin, error)) {
        th::ErrorReport::Error(error);
        return false;
    }
    Prepare(file, i_Player);
    return true;
}

} // namespace VelmoraSDKSlim
