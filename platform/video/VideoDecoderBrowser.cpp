// The page's decoder check: the browser decodes (VideoStreamBrowser.cpp), so opening a file here
// only checks what can be checked without decoding: a regular file of bounded size that is an
// MP4-family container (its first box is "ftyp"). Frames come from the browser, never from here.
#include <fstream>
#include <system_error>

#include "platform/video/VideoDecoder.h"

namespace th {

struct VideoDecoder::Impl {};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Fail(const std::string& i_What, int) {
    m_Error = i_What;
    return false;
}

bool VideoDecoder::Open(const std::filesystem::path& i_File) {
    const std::string name = "video '" + i_File.string() + "': ";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(i_File, ec)) return Fail(name + "not a regular file");
    if (std::filesystem::file_size(i_File, ec) > k_MaxFileBytes || ec)
        return Fail(name + "too large or unreadable");
    char head[8] = {};
    std::ifstream in(i_File, std::ios::binary);
    if (!in.read(head, sizeof head) || std::string_view(head + 4, 4) != "ftyp")
        return Fail(name + "not an MP4-family file");
    m_Error.clear();
    return true;
}

VideoDecoder::eResult VideoDecoder::DecodeNext(std::uint8_t*, double&, double&) {
    Fail("video frames are the browser's in this build");
    return eResult::Error;
}

bool VideoDecoder::Rewind() { return Fail("video frames are the browser's in this build"); }

} // namespace th
