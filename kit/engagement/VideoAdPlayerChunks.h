#pragma once
// Plays the promotion video carried in the game as base64 text: at start the text is decoded,
// written to "videoad.mp4" in the persistent folder and played from there, again each time it
// stops. Also the tool that cuts the text into pieces of a few hundred kilobytes. Main thread.
#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {
template <class T> class Reflector;
class VideoPlayer;
} // namespace th

namespace VelmoraSDKSlim {

class VideoAdPlayerChunks : public th::Component {
public:
    /// The built-in video's text among the packaged assets.
    static constexpr const char* k_BuiltInVideo = "promo/videoad.base64.txt";
    static constexpr const char* k_FileName = "videoad.mp4";
    /// Pieces ConvertToStringChunks writes at the most.
    static constexpr int k_MaxChunks = 5;
    /// Largest built-in video text read.
    static constexpr std::size_t k_MaxBuiltInVideoBytes = 64u << 20;

    th::Ref<th::VideoPlayer> VideoPlayer;
    /// The video as standard base64 text: the built-in promotion video unless the scene sets another.
    std::string base64video;

    static void Reflect(th::Reflector<VideoAdPlayerChunks>& r);
    /// Reads the built-in video's text from the packaged assets (empty, logged, when it is missing).
    VideoAdPlayerChunks();

    void Start() override;
    /// Plays whenever the video is prepared and not playing.
    void Update() override;

    /// Writes base64video to the persistent folder's "videoad.mp4" and prepares the player on it.
    void DownloadBase64Immediate();
    /// Opens the persistent folder ("file://" + its path) on the desktop.
    void OpenPersistentPath();
    /// ConvertToStringChunks(base64video, 600000).
    void CreateBase64Chunks();
    /// Writes i_Base64Video in pieces of i_ChunkSize characters to "part_<n>.txt" in the persistent
    /// folder (n from 0), the rest forming the last piece, at most k_MaxChunks pieces. Nothing when
    /// the text is shorter than one piece or i_ChunkSize is below 1.
    void ConvertToStringChunks(const std::string& i_Base64Video, int i_ChunkSize);
};

} // namespace VelmoraSDKSlim
