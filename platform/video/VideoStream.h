#pragma once
// A video decoded ahead on its own thread into a small ring of frames, for one consumer (the main
// thread). The worker opens the file, decodes the first frame (then the stream is ready) and keeps
// the ring full; a full ring makes it wait, so a paused video costs nothing. Each frame carries a
// presentation time on one timeline that runs on across loops (the second pass of a 3 s video
// starts at 3 s), so the consumer only compares it with its own clock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/VideoInfo.h"

namespace th {

class VideoStream {
public:
    enum class eState { Preparing, Ready, Failed };

    /// What the consumer learns about the frame it took.
    struct FrameInfo {
        /// Presentation time on the stream's timeline (across loops), seconds.
        double StreamTime = 0;
        /// Presentation time within the video, seconds.
        double Time = 0;
        /// Frame number within the video, from 0.
        long Index = 0;
        /// Passes completed before this frame (0 during the first).
        int Loop = 0;
    };

    /// Starts the worker on i_File. i_RingSize frames are decoded ahead (at least 2).
    VideoStream(std::filesystem::path i_File, bool i_Loop, int i_RingSize = 4);
    /// Stops and joins the worker.
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    eState State() const { return m_State.load(std::memory_order_acquire); }
    /// Blocks until the stream is ready or has failed; true when ready.
    bool WaitUntilReady();
    /// Valid once ready.
    const VideoInfo& Info() const { return m_Info; }
    /// Why the stream failed, naming the file; empty while it has not.
    std::string Error() const;

    /// Whether the worker goes back to the start at the end. Any thread.
    void SetLooping(bool i_Loop) { m_Loop.store(i_Loop, std::memory_order_relaxed); }

    /// Takes every decoded frame due at i_StreamTime and swaps the pixels of the last one into
    /// io_Pixels (which must be Width × Height × 4 bytes; its old buffer is reused for decoding).
    /// With i_Wait, first waits until the frame after those due has been decoded, or the stream
    /// has ended or failed, so the result depends on i_StreamTime alone. True when io_Pixels got a
    /// new frame; o_Frame then describes it.
    bool Take(double i_StreamTime, bool i_Wait, std::vector<std::uint8_t>& io_Pixels, FrameInfo& o_Frame);
    /// True once a stream that does not loop has handed out its last frame; o_EndTime is then the
    /// time its last frame stops showing.
    bool Finished(double& o_EndTime) const;

private:
    friend struct VideoStreamBrowser; // the page's stream: the browser decodes, its events land here
    struct Slot {
        std::vector<std::uint8_t> Pixels;
        FrameInfo Frame;
    };
    void Run();
    bool Produce(class VideoDecoder& io_Decoder, std::size_t i_Slot, double& io_LoopStart, double& io_LoopEnd,
                 int& io_Loop, long& io_Index);
    void SetFailed(std::string i_Error);

    const std::filesystem::path m_File;
    const int m_RingSize;
    std::atomic<bool> m_Loop;
    std::atomic<eState> m_State{eState::Preparing};
    VideoInfo m_Info; // written by the worker before it publishes Ready

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed; // any change of the ring or the state, both ways
    std::vector<Slot> m_Slots;
    std::vector<std::size_t> m_Free;
    std::vector<std::size_t> m_Filled; // oldest first
    bool m_Stop = false;
    bool m_Ended = false; // the worker has decoded the last frame of a stream that does not loop
    double m_EndTime = 0;
    std::string m_Error;
    std::thread m_Worker;
};

} // namespace th
