/*
 * Plays a promotion video carried with the game as base64 text, and can cut that text into
 * numbered part files. The text is read when the component is constructed; Start decodes it to a
 * file and prepares the player, and Update plays once that is ready. Unlike the downloaded
 * variant, all of this happens on the calling thread.
 */
#include "kit/engagement/VideoAdPlayerChunks.h"

#include "kit/core/ManagerAccess.h"
#include "kit/engagement/PromoVideoFile.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/device/AtomicFile.h"
#include "platform/video/VideoPlayer.h"

namespace VelmoraSDKSlim {

namespace {
// A multiple of four, so each full piece is whole base64 groups and decodes by itself to 450000
// bytes.
constexpr int k_BuiltInChunkSize = 600000;

// Gives empty text when no engine is current, which DownloadBase64Immediate later reports as
// missing video text.
std::string ReadBuiltInVideo() {
    th::Engine* engine = th::Engine::Current();
    if (!engine) return {};
    const std::filesystem::path file =
        th::AssetDatabase::Of(*engine).Root() / VideoAdPlayerChunks::k_BuiltInVideo;
    std::string text, error;
    if (!th::RegularFile::Read(file, VideoAdPlayerChunks::k_MaxBuiltInVideoBytes, text, error))
        th::ErrorReport::Error("VideoAdPlayerChunks: the built-in video '", file.string(), "' ", error);
    return text;
}
} // namespace

void VideoAdPlayerChunks::Reflect(th::Reflector<VideoAdPlayerChunks>& r) {
    r.Field("VideoPlayer", &VideoAdPlayerChunks::VideoPlayer)
        .Field("base64video", &VideoAdPlayerChunks::base64video);
}

// Each construction reads the file, before any reflected base64video value can be applied over it.
VideoAdPlayerChunks::VideoAdPlayerChunks() : base64video(ReadBuiltInVideo()) {}

void VideoAdPlayerChunks::Start() {
    th::Component::Start();
    DownloadBase64Immediate();
}

void VideoAdPlayerChunks::Update() {
    th::Component::Update();
    th::VideoPlayer* player = VideoPlayer.Get();
    if (player && player->IsPrepared() && !player->IsPlaying()) player->Play();
}

void VideoAdPlayerChunks::DownloadBase64Immediate() {
    if (base64video.empty()) {
        th::Log::Error("VideoAdPlayerChunks on '", GetGameObject().Path(),
                       "': no video text; no file is written");
        return;
    }
    PromoVideoFile::WriteAndPrepare(GetEngine(), base64video, k_FileName, "the built-in video",
                                    VideoPlayer.Get());
}

void VideoAdPlayerChunks::OpenPersistentPath() { RootStorage().OpenPersistentPath(); }

void VideoAdPlayerChunks::CreateBase64Chunks() { ConvertToStringChunks(base64video, k_BuiltInChunkSize); }

// Text shorter than one chunk writes no file at all; text of exactly one chunk writes part_0.txt.
void VideoAdPlayerChunks::ConvertToStringChunks(const std::string& i_Base64Video, int i_ChunkSize) {
    // A size below 1 would cut empty pieces for ever.
    if (i_ChunkSize < 1 || i_Base64Video.empty() ||
        i_Base64Video.size() < static_cast<std::size_t>(i_ChunkSize))
        return;
    const auto size = static_cast<std::size_t>(i_ChunkSize);
    std::string error;
    // With 1500000 characters and a size of 600000, n runs from 0 to 2 and the pieces hold 600000,
    // 600000 and 300000 characters, since substr shortens the last. At most k_MaxChunks pieces are
    // written. The product is formed in size_t so it cannot overflow an int.
    for (int n = 0; n < k_MaxChunks && static_cast<std::size_t>(n) * size < i_Base64Video.size(); ++n) {
        const std::string_view piece =
            std::string_view(i_Base64Video).substr(static_cast<std::size_t>(n) * size, size);
        const std::filesystem::path file =
            PromoVideoFile::In(GetEngine(), "part_" + std::to_string(n) + ".txt");
        // A failed piece is reported and the loop goes on, so the remaining parts are still
        // attempted.
        if (!th::AtomicFile::Write(file, piece, &error))
            th::ErrorReport::Error("VideoAdPlayerChunks: ", error);
    }
}

} // namespace VelmoraSDKSlim
