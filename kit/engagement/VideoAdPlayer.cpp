/*
 * Fetches a promotion video as base64 text once at start, turns it into a file and plays it when
 * the player is ready. Download runs as a routine on the main thread and hands the heavy work to
 * the HTTP client's worker, then resumes to report a failure or prepare the player. The two sides
 * share only the request and an error string, which is read after the request is done. Update
 * polls the player separately and needs no signal from the routine.
 */
#include "kit/engagement/VideoAdPlayer.h"

#include "kit/engagement/PromoVideoFile.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/HttpRequest.h"
#include "platform/video/VideoPlayer.h"

namespace VelmoraSDKSlim {

void VideoAdPlayer::Reflect(th::Reflector<VideoAdPlayer>& r) {
    r.Field("VideoPlayer", &VideoAdPlayer::VideoPlayer)
        .Field("PlayWhenReady", &VideoAdPlayer::PlayWhenReady)
        .Field("VideoAdUrlBase64", &VideoAdPlayer::VideoAdUrlBase64)
        .Field("VideoAdUrlMP4", &VideoAdPlayer::VideoAdUrlMP4)
        .Field("RequestTimeoutSeconds", &VideoAdPlayer::RequestTimeoutSeconds);
}

VideoAdPlayer::VideoAdPlayer() = default;
VideoAdPlayer::~VideoAdPlayer() = default;

std::filesystem::path VideoAdPlayer::VideoFile() const { return PromoVideoFile::In(GetEngine(), k_AdName); }

void VideoAdPlayer::Start() {
    th::Component::Start();
    StartRoutine(Download());
}

th::Routine VideoAdPlayer::Download() {
    if (!m_Http) m_Http = std::make_unique<th::HttpClient>();
    // Multiplied before the cast so fractions survive: 0.5 seconds becomes 500 ms, not 0.
    const auto timeout = std::chrono::milliseconds(static_cast<long long>(RequestTimeoutSeconds * 1000.f));
    // The body is decoded, written and checked on the client's worker: a large one costs no frame.
    const std::filesystem::path file = VideoFile();
    auto written = std::make_shared<std::string>(); // the worker's error; read once the request is done
    m_Request = th::HttpRequest::Get(
        *m_Http, VideoAdUrlBase64, timeout, k_MaxDownloadBytes,
        [file, written, url = VideoAdUrlBase64](th::HttpResponse& io_Response) {
            // A failed response is left alone here; the routine logs it after the wait.
            if (!io_Response.Ok()) return;
            const std::string_view text(reinterpret_cast<const char*>(io_Response.Body.data()),
                                        io_Response.Body.size());
            // Guarantees some text for each failed write, because an empty string is what the
            // routine takes as success.
            if (!PromoVideoFile::Write(file, text, url, *written) && written->empty())
                *written = "promotion video from '" + url + "' was not written";
            std::vector<std::uint8_t>().swap(io_Response.Body); // freed here, not on the main thread
        });
    // A named awaitable: GCC 12 destroys a temporary in a co_await operand twice.
    th::WaitUntil answered{[this] { return m_Request->IsDone(); }};
    co_await answered;
    const std::shared_ptr<th::HttpRequest> request = std::move(m_Request); // released whatever the outcome
    const th::HttpResponse& response = request->Response();
    if (!response.Error.empty() || !response.Ok()) {
        th::Log::Warning(
            "VideoAdPlayer: the promotion video at '", request->Url(), "' could not be fetched (",
            response.Error.empty() ? "HTTP status " + std::to_string(response.Status) : response.Error,
            "); no video is shown");
        co_return;
    }
    if (!written->empty()) {
        th::ErrorReport::Error(*written);
        co_return;
    }
    // Reached only with a checked file on disk, so every earlier exit leaves the player's source
    // alone.
    PromoVideoFile::Prepare(file, VideoPlayer.Get());
}

void VideoAdPlayer::Update() {
    th::Component::Update();
    th::VideoPlayer* player = VideoPlayer.Get();
    // Tested each frame, so a prepared player that stops is started again while PlayWhenReady is
    // set. Clearing the flag prevents new starts but does not stop a running video.
    if (!PlayWhenReady || !player || !player->IsPrepared() || player->IsPlaying()) return;
    th::GameObject& self = GetGameObject();
    if (self.ChildCount() > 0) self.Child(0)->SetActive(true);
    player->Play();
}

void VideoAdPlayer::OnDestroy() {
    th::Component::OnDestroy();
    m_Http.reset(); // cancels a fetch in flight; its completion only touches the request
}

// Also true when there is no request: before Start, and after the routine has moved m_Request out.
bool VideoAdPlayer::WaitForDownload(std::chrono::milliseconds i_Timeout) const {
    return !m_Request || m_Request->WaitUntilDone(i_Timeout);
}

} // namespace VelmoraSDKSlim
