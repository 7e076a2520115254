/*
 * Turns engine frames into video playback. Update calls Poll, which waits for the stream to open,
 * sets up the texture once through FinishPrepare, then advances a clock and takes the frames due
 * from the VideoStream. Play, Prepare and the setters mostly set flags or create the stream, and
 * Poll carries the work on in later frames. Failing, disabling, destroying and changing the source
 * all reset the player through Stop. Event handlers may call back into the player, so the flags
 * and m_Stream are tested again after an event is raised.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace th {

namespace {
// Info returns a reference, so the empty answer needs an object that outlives the call.
const VideoInfo k_NoInfo;

// The file a source names, or an empty path with o_Error saying why.
std::filesystem::path ResolveSource(Engine& i_Engine, eVideoSource i_Source, const std::string& i_Clip,
                                    const std::string& i_Url, std::string& o_Error) {
    if (i_Source == eVideoSource::VideoClip) {
        if (i_Clip.empty()) {
            o_Error = "video player: no clip is set";
            return {};
        }
        return AssetDatabase::Of(i_Engine).Root() / i_Clip;
    }
    if (i_Url.empty()) {
        o_Error = "video player: no URL is set";
        return {};
    }
    constexpr std::string_view k_File = "file://";
    if (i_Url.compare(0, k_File.size(), k_File) == 0) return i_Url.substr(k_File.size());
    if (i_Url.find("://") != std::string::npos) {
        o_Error = "video '" + i_Url + "': only file URLs can be played";
        return {};
    }
    return i_Url;
}
} // namespace

// Hands over member pointers, so a value written through them does not run SourceChanged: a stream
// that is already open keeps its file until Stop.
void VideoPlayer::Reflect(Reflector<VideoPlayer>& r) {
    r.Field("Source", &VideoPlayer::m_Source)
        .Field("Clip", &VideoPlayer::m_Clip)
        .Field("Url", &VideoPlayer::m_Url)
        .Field("PlayOnAwake", &VideoPlayer::PlayOnAwake)
        .Field("IsLooping", &VideoPlayer::IsLooping)
        .Field("TargetImage", &VideoPlayer::TargetImage)
        .Field("TargetRenderer", &VideoPlayer::TargetRenderer)
        .Field("WaitForDecoder", &VideoPlayer::WaitForDecoder);
}

VideoPlayer::~VideoPlayer() = default;

const VideoInfo& VideoPlayer::Info() const { return m_Prepared && m_Stream ? m_Stream->Info() : k_NoInfo; }

void VideoPlayer::SetClip(std::string i_AssetPath) {
    m_Clip = std::move(i_AssetPath);
    m_Source = eVideoSource::VideoClip;
    SourceChanged();
}

void VideoPlayer::SetUrl(std::string i_Url) {
    m_Url = std::move(i_Url);
    m_Source = eVideoSource::Url;
    SourceChanged();
}

// Without a stream there is nothing to replace, as the next Prepare reads the new source. The wish
// to play is read before Stop, which clears both flags; a paused or ended player is left stopped.
void VideoPlayer::SourceChanged() {
    if (!m_Stream) return;
    const bool wasPlaying = m_Playing || m_PlayWhenPrepared;
    Stop();
    if (wasPlaying) Play();
}

void VideoPlayer::Prepare() {
    if (m_Stream) return;
    std::string error;
    const std::filesystem::path file = ResolveSource(GetEngine(), m_Source, m_Clip, m_Url, error);
    if (file.empty()) {
        Fail(error);
        return;
    }
    m_LastError.clear();
    m_AtEnd = false;
    m_Stream = std::make_unique<VideoStream>(file, IsLooping);
    // The whole preparation then happens inside this call, including the PrepareCompleted event.
    if (WaitForDecoder) Poll(); // waits for the decoder itself
}

void VideoPlayer::Play() {
    if (m_Playing) return;
    // Stop drops the finished stream and clears m_Prepared, so the replay goes through Prepare and
    // opens the file again.
    if (m_AtEnd) Stop();
    if (!m_Prepared) {
        // Set before Prepare, which with WaitForDecoder can reach FinishPrepare before it returns.
        m_PlayWhenPrepared = true;
        Prepare();
        return;
    }
    StartClock();
}

// During preparation this just withdraws the pending Play: the video still gets prepared but does
// not start, and IsPaused stays false.
void VideoPlayer::Pause() {
    m_PlayWhenPrepared = false;
    if (!m_Playing) return;
    m_Playing = false;
    m_Paused = true;
}

void VideoPlayer::Stop() {
    m_Stream.reset(); // joins the decode thread
    if (Image* image = TargetImage.Get(); image && !image->IsDestroyRequested()) image->SetEnabled(false);
    m_Prepared = m_Playing = m_Paused = m_PlayWhenPrepared = m_AtEnd = false;
    m_Clock = 0;
    m_Frame = {};
}

// Also used to resume. If Play comes in engine frame 100, the first time added is that of frame
// 101, so time spent paused never enters m_Clock.
void VideoPlayer::StartClock() {
    m_Playing = true;
    m_Paused = false;
    // The clock runs from the next frame on, so the frame of Play shows the frame it holds.
    m_ClockFrame = GetEngine().GetTime().FrameCount;
}

// Resets first and raises the event last, so a handler sees a stopped player with LastError set
// and may start another source.
void VideoPlayer::Fail(const std::string& i_Message) {
    Stop();
    m_LastError = i_Message;
    th::ErrorReport::Error(i_Message);
    ErrorReceived.Raise(i_Message);
}

void VideoPlayer::FinishPrepare() {
    const VideoInfo& info = m_Stream->Info();
    // A texture of the right size is kept, so the image and material that share it need no new
    // pointer on a replay.
    if (!m_Texture || m_Texture->Width != info.Width || m_Texture->Height != info.Height) {
        m_Texture = std::make_shared<Image2D>();
        m_Texture->Width = info.Width;
        m_Texture->Height = info.Height;
        m_Texture->Pixels.assign(
            static_cast<std::size_t>(info.Width) * static_cast<std::size_t>(info.Height) * 4, 0);
    }
    // No wait is needed: the stream turns Ready when its first frame is already in the ring.
    if (m_Stream->Take(0, false, m_Texture->Pixels, m_Frame)) ++m_Texture->Version;
    m_Prepared = true;
    m_Clock = 0;
    if (Image* image = TargetImage.Get()) {
        image->Sprite = m_Texture;
        image->SetEnabled(true);
    }
    if (MeshRenderer* mesh = TargetRenderer.Get()) mesh->GetMaterial().Texture = m_Texture;
    PrepareCompleted.Raise();
    // A PrepareCompleted handler may have called Stop or Pause, and both clear the pending Play.
    if (m_PlayWhenPrepared && m_Prepared) {
        m_PlayWhenPrepared = false;
        StartClock();
    }
}

void VideoPlayer::Poll() {
    if (!m_Stream) return;
    m_Stream->SetLooping(IsLooping);
    if (m_Stream->State() == VideoStream::eState::Preparing) {
        if (!WaitForDecoder) return;
        m_Stream->WaitUntilReady();
    }
    switch (m_Stream->State()) {
        case VideoStream::eState::Preparing: return;
        case VideoStream::eState::Failed: Fail(m_Stream->Error()); return;
        case VideoStream::eState::Ready: break;
    }
    if (!m_Prepared) FinishPrepare();
    if (!m_Playing || !m_Stream) return;
    const th::Time& clock = GetEngine().GetTime();
    // Adds each engine frame once, even when Prepare and Update both poll in the same frame.
    if (clock.FrameCount > m_ClockFrame) {
        m_Clock += clock.UnscaledDeltaTime;
        m_ClockFrame = clock.FrameCount;
    }
    const int loopBefore = m_Frame.Loop;
    if (m_Stream->Take(m_Clock, WaitForDecoder, m_Texture->Pixels, m_Frame)) ++m_Texture->Version;
    if (m_Stream->State() == VideoStream::eState::Failed) {
        Fail(m_Stream->Error());
        return;
    }
    if (m_Frame.Loop > loopBefore) LoopPointReached.Raise();
    double end = 0;
    // The last frame keeps its full showing time. With 48 frames at 24 per second it is taken at
    // about 1.958 s, but the end comes when the clock reaches 2.0 s. The stream stays open, so
    // Info remains valid.
    if (m_Stream && m_Playing && m_Stream->Finished(end) && m_Clock >= end) {
        m_Playing = false;
        m_AtEnd = true;
        LoopPointReached.Raise();
    }
}

void VideoPlayer::OnEnable() {
    Component::OnEnable();
    // Without this test an enabled player with no source would report an error from Prepare.
    const bool hasSource = m_Source == eVideoSource::VideoClip ? !m_Clip.empty() : !m_Url.empty();
    if (PlayOnAwake && hasSource) Play();
}

void VideoPlayer::OnDisable() {
    Component::OnDisable();
    Stop();
}

void VideoPlayer::Update() {
    Component::Update();
    Poll();
}

void VideoPlayer::OnDestroy() {
    Component::OnDestroy();
    Stop();
}

} // namespace th
