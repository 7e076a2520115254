/*
 * Turns base64 text into a video file on disk and hands that file to a player. The player comes
 * last, after decoding and writing have both succeeded, so it is not pointed at a file that failed
 * to arrive.
 */
#include "kit/engagement/PromoVideoFile.h"

#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/ErrorReport.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/video/VideoPlayer.h"

namespace VelmoraSDKSlim {

std::filesystem::path PromoVideoFile::In(const th::Engine& i_Engine, std::string_view i_Name) {
    // i_Name should be relative: the path operator drops the folder when its right side is
    // absolute.
    return th::PreferencesSystem::PersistentFolder(i_Engine) / i_Name;
}

bool PromoVideoFile::WriteAndPrepare(th::Engine& i_Engine, std::string_view i_Base64, std::string_view i_Name,
                                     std::string_view i_Origin, th::VideoPlayer* i_Player) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!th::Base64::Decode(i_Base64, bytes, &error)) {
        th::ErrorReport::Error("promotion video from '", i_Origin, "' is not base64 (", error,
                               "); no file is written");
        return false;
    }
    const std::filesystem::path file = In(i_Engine, i_Name);
    if (!th::AtomicFile::Write(file, bytes, &error)) {
        th::ErrorReport::Error("promotion video from '", i_Origin, "': ", error);
        return false;
    }
    // No player is not a failure: the file stays written and the result is true.
    if (!i_Player) return true;
    i_Player->SetUrl("file://" + file.string());
    i_Player->Prepare();
    return true;
}

} // namespace VelmoraSDKSlim
