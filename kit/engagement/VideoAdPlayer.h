#pragma once
// Plays a promotion video fetched as base64 text from a configured address: the text is decoded,
// written to "VideoAd.mp4" in the persistent folder and played from there. The address is fetched
// as data only; nothing from it is run. The text is decoded, written and checked off the main thread
// (on the HTTP client's worker). A failed fetch (network error, time-out, HTTP error, a body over
// k_MaxDownloadBytes), a body that is not base64 or a file that is not a playable video leaves no
// file and leaves the player as it was. Main thread.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/device/HttpClient.h"

namespace th {
template <class T> class Reflector;
class HttpRequest;
class VideoPlayer;
} // namespace th

namespace VelmoraSDKSlim {

class VideoAdPlayer : public th::Component {
public:
    static constexpr const char* k_AdName = "VideoAd.mp4";
    /// Longest base64 text fetched (some 48 MB of video); a longer body fails the download.
    static constexpr std::size_t k_MaxDownloadBytes = 64u << 20;

    th::Ref<th::VideoPlayer> VideoPlayer;
    bool PlayWhenReady = true;
    /// Where the video is fetched from, as a text resource holding it in standard base64.
    std::string VideoAdUrlBase64;
    /// Not read at run time.
    std::string VideoAdUrlMP4;
    /// Bounds the whole fetch, connecting included.
    float RequestTimeoutSeconds = 30;

    static void Reflect(th::Reflector<VideoAdPlayer>& r);
    VideoAdPlayer();
    ~VideoAdPlayer() override;

    /// Starts the fetch.
    void Start() override;
    /// Once the video is prepared: shows this object's first child and plays.
    void Update() override;
    void OnDestroy() override;

    /// The file the video is written to.
    std::filesystem::path VideoFile() const;
    /// Blocks until the fetch in flight has answered (true) or i_Timeout passed; the routine then
    /// goes on at the next frame. For tests.
    bool WaitForDownload(std::chrono::milliseconds i_Timeout) const;

private:
    th::Routine Download();

    std::unique_ptr<th::HttpClient> m_Http;
    std::shared_ptr<th::HttpRequest> m_Request;
};

} // namespace VelmoraSDKSlim
