#pragma once
// Plays a video file into a texture: a UI image or a mesh shows it. The file is opened and decoded
// on a thread of its own, a few frames ahead (VideoStream); the main thread only picks the frame
// that its clock asks for. The clock is the game's real clock (unscaled: a paused game does not
// stop the video), counted from the frame after Play, so on the engine's fake clock the frame shown
// is a function of the frames stepped. Sound tracks are ignored: videos play muted.
//
// Errors (a missing file, a file that is not a video, a cut-off file, a codec that cannot be
// decoded) name the file, reach standard error in every build and leave the player not prepared.
// Main thread only.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/video/VideoInfo.h"
#include "platform/video/VideoStream.h"
#include "platform/video/eVideoSource.h"

namespace th {

template <class T> class Reflector;
class Image;
class MeshRenderer;

class VideoPlayer : public Component {
public:
    /// Plays (preparing first) whenever the player is enabled with a source set.
    bool PlayOnAwake = true;
    /// Starts over at the end instead of stopping.
    bool IsLooping = false;
    /// A UI image that shows the video: its sprite becomes Texture() once the video is prepared,
    /// and it is enabled only while the player is prepared (no stale frame or blank box shows).
    Ref<Image> TargetImage;
    /// A mesh that shows the video: its material's texture becomes Texture() once prepared.
    Ref<MeshRenderer> TargetRenderer;
    /// Prepare waits for the decoder, and each frame waits until the frame its clock asks for is
    /// decoded: playback then depends on the clock alone (tests, recordings). It stalls the frame
    /// when decoding falls behind, so the game leaves it off.
    bool WaitForDecoder = false;

    /// Raised once the video is prepared (its first frame is in Texture()).
    Event<> PrepareCompleted;
    /// Raised when playback passes the end: at each loop, and when a video that does not loop ends.
    Event<> LoopPointReached;
    /// Raised with the message when the source cannot be played.
    Event<const std::string&> ErrorReceived;

    static void Reflect(Reflector<VideoPlayer>& r);
    ~VideoPlayer() override;

    eVideoSource Source() const { return m_Source; }
    /// A video among the packaged assets, as a path under the assets folder. Setting it makes it the
    /// source; a player that was playing starts the new video.
    void SetClip(std::string i_AssetPath);
    const std::string& Clip() const { return m_Clip; }
    /// A "file://" URL or a plain path. Setting it makes it the source, as SetClip.
    void SetUrl(std::string i_Url);
    const std::string& Url() const { return m_Url; }

    /// Opens the source and decodes its first frame in the background; IsPrepared turns true in a
    /// later frame (at once with WaitForDecoder). Does nothing while preparing or prepared.
    void Prepare();
    /// Plays from where it stands; prepares first when needed and plays once prepared. After the
    /// end of a video that does not loop, starts over.
    void Play();
    /// Holds the current frame; Play resumes from it.
    void Pause();
    /// Ends playback and releases the video: not prepared, time back to 0. The texture keeps the
    /// last frame shown.
    void Stop();

    bool IsPrepared() const { return m_Prepared; }
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }

    /// The current frame, RGBA8 with row 0 at the bottom; its Version changes with every new
    /// frame. nullptr before the first prepare. The image object stays the same while the size does.
    std::shared_ptr<const Image2D> Texture() const { return m_Texture; }
    /// The prepared video's size, rate and length (empty while not prepared).
    const VideoInfo& Info() const;
    /// Seconds into the video of the frame shown.
    double Time() const { return m_Frame.Time; }
    /// Number within the video of the frame shown, from 0.
    long FrameIndex() const { return m_Frame.Index; }
    /// Times playback has gone back to the start.
    int LoopCount() const { return m_Frame.Loop; }
    /// The message of the last failure, naming the file; empty when the last prepare went well.
    const std::string& LastError() const { return m_LastError; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SourceChanged();
    void Poll();
    void FinishPrepare();
    void StartClock();
    void Fail(const std::string& i_Message);

    eVideoSource m_Source = eVideoSource::VideoClip;
    std::string m_Clip;
    std::string m_Url;

    std::unique_ptr<VideoStream> m_Stream;
    std::shared_ptr<Image2D> m_Texture;
    VideoStream::FrameInfo m_Frame;
    double m_Clock = 0;    // stream time, seconds of real time played
    long m_ClockFrame = 0; // the last engine frame whose time is in m_Clock
    bool m_Prepared = false;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_PlayWhenPrepared = false;
    bool m_AtEnd = false;
    std::string m_LastError;
};

} // namespace th
