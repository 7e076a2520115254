/*
 * Runs a decoder on a worker thread and hands its frames over through slots whose indices move
 * between m_Free and m_Filled under m_Mutex. Run pops a free slot, Produce decodes into it, and
 * Take swaps the pixels out of the slots that are due and frees them. A popped slot is in neither
 * list and belongs to the worker, so decoding runs without the lock. Both sides sleep on m_Changed
 * and must notify it after changing the lists or the state.
 */
#include "platform/video/VideoStream.h"

#include <algorithm>
#include <utility>

#include "platform/video/VideoDecoder.h"

namespace th {
namespace {
// Clock sums of float frame steps land a hair before a frame's exact time; this much is "on time".
constexpr double k_TimeSlack = 1e-6;
} // namespace

VideoStream::VideoStream(std::filesystem::path i_File, bool i_Loop, int i_RingSize)
    : m_File(std::move(i_File)), m_RingSize(std::max(2, i_RingSize)), m_Loop(i_Loop) {
    // Started in the body, when every member the worker uses has been constructed.
    m_Worker = std::thread([this] { Run(); });
}

VideoStream::~VideoStream() {
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // condition and going to sleep. A decode in progress is completed first, so the join can
        // take that long.
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    m_Changed.notify_all();
    m_Worker.join();
}

bool VideoStream::WaitUntilReady() {
    std::unique_lock lock(m_Mutex);
    m_Changed.wait(lock, [&] { return State() != eState::Preparing; });
    return State() == eState::Ready;
}

std::string VideoStream::Error() const {
    std::lock_guard lock(m_Mutex);
    return m_Error;
}

// Stores the message before the state, so whoever sees Failed finds the reason in Error.
void VideoStream::SetFailed(std::string i_Error) {
    {
        std::lock_guard lock(m_Mutex);
        m_Error = std::move(i_Error);
        m_State.store(eState::Failed, std::memory_order_release);
    }
    m_Changed.notify_all();
}

// Fills one slot, going on to the next pass when the video loops. For 72 frames at 24 per second,
// io_LoopEnd reaches 3.0; frame 12 of the second pass then has Time 0.5, StreamTime 3.5 and Loop
// 1. False means the worker is done, by failure or by reaching the end.
bool VideoStream::Produce(VideoDecoder& io_Decoder, std::size_t i_Slot, double& io_LoopStart,
                          double& io_LoopEnd, int& io_Loop, long& io_Index) {
    Slot& slot = m_Slots[i_Slot];
    for (;;) {
        double time = 0, duration = 0;
        switch (io_Decoder.DecodeNext(slot.Pixels.data(), time, duration)) {
            case VideoDecoder::eResult::Frame:
                slot.Frame = {io_LoopStart + time, time, io_Index++, io_Loop};
                io_LoopEnd = std::max(io_LoopEnd, time + duration);
                return true;
            case VideoDecoder::eResult::Error: SetFailed(io_Decoder.Error()); return false;
            case VideoDecoder::eResult::End: break;
        }
        // Without this a looping file that yields no frames would rewind forever.
        if (io_Index == 0) { // a pass without a single frame
            SetFailed("video '" + m_File.string() + "': no frame could be decoded");
            return false;
        }
        // The flag is read when the worker reaches the end, which can be several frames before the
        // consumer gets there.
        if (!m_Loop.load(std::memory_order_relaxed)) {
            std::lock_guard lock(m_Mutex);
            m_Ended = true;
            m_EndTime = io_LoopStart + io_LoopEnd;
            return false;
        }
        if (!io_Decoder.Rewind()) {
            SetFailed(io_Decoder.Error());
            return false;
        }
        io_LoopStart += io_LoopEnd;
        io_LoopEnd = 0;
        io_Index = 0;
        ++io_Loop;
    }
}

void VideoStream::Run() {
    VideoDecoder decoder;
    if (!decoder.Open(m_File)) {
        SetFailed(decoder.Error());
        return;
    }
    m_Info = decoder.Info();
    const std::size_t bytes =
        static_cast<std::size_t>(m_Info.Width) * static_cast<std::size_t>(m_Info.Height) * 4;
    {
        std::lock_guard lock(m_Mutex);
        // Sized once and never again, so Produce may hold a reference to its slot without the
        // lock.
        m_Slots.resize(static_cast<std::size_t>(m_RingSize));
        for (std::size_t i = 0; i < m_Slots.size(); ++i) {
            m_Slots[i].Pixels.assign(bytes, 0);
            m_Free.push_back(m_Slots.size() - 1 - i); // slot 0 is used first
        }
    }
    double loopStart = 0, loopEnd = 0;
    int loop = 0;
    long index = 0;
    bool first = true;
    for (;;) {
        std::size_t slot = 0;
        {
            std::unique_lock lock(m_Mutex);
            m_Changed.wait(lock, [&] { return m_Stop || !m_Free.empty(); });
            if (m_Stop) return;
            slot = m_Free.back();
            m_Free.pop_back();
        }
        const bool produced = Produce(decoder, slot, loopStart, loopEnd, loop, index);
        {
            std::lock_guard lock(m_Mutex);
            if (produced) {
                m_Filled.push_back(slot);
                // Prepared: the demuxer and decoder work and the first frame is waiting.
                if (first) m_State.store(eState::Ready, std::memory_order_release);
                first = false;
            } else {
                m_Free.push_back(slot);
            }
        }
        // Needed after a failed Produce too: a waiting Take has to wake and see m_Ended, which
        // Produce sets without notifying.
        m_Changed.notify_all();
        if (!produced) return;
    }
}

bool VideoStream::Take(double i_StreamTime, bool i_Wait, std::vector<std::uint8_t>& io_Pixels,
                       FrameInfo& o_Frame) {
    std::unique_lock lock(m_Mutex);
    // The file is not open yet, so this returns at once even with i_Wait.
    if (m_Slots.empty()) return false;
    const std::size_t bytes = m_Slots.front().Pixels.size();
    bool took = false;
    for (;;) {
        // Skips to the newest frame due. With frames at 0, 0.042, 0.083 and 0.125 s and a time of
        // 0.09, three are taken and the one at 0.083 remains in io_Pixels.
        while (!m_Filled.empty() &&
               m_Slots[m_Filled.front()].Frame.StreamTime <= i_StreamTime + k_TimeSlack) {
            const std::size_t index = m_Filled.front();
            m_Filled.erase(m_Filled.begin());
            Slot& slot = m_Slots[index];
            // The swap gives this buffer to the slot, and the decoder will write a full frame into
            // it.
            if (io_Pixels.size() != bytes) io_Pixels.assign(bytes, 0);
            io_Pixels.swap(slot.Pixels); // the slot keeps the old buffer and is decoded into again
            o_Frame = slot.Frame;
            m_Free.push_back(index);
            took = true;
        }
        // Must come before the wait below: the worker may be asleep for want of a free slot, and
        // both sides would then wait on each other.
        if (took) m_Changed.notify_all();
        // A frame left in m_Filled is later than the time asked for, which proves that no due
        // frame is still to come.
        if (!i_Wait || !m_Filled.empty() || m_Ended || m_Stop || State() == eState::Failed) return took;
        m_Changed.wait(lock);
    }
}

// m_Ended alone is not enough, since decoded frames may still be waiting in the ring. Until the
// worker reaches the end, o_EndTime is set to 0.
bool VideoStream::Finished(double& o_EndTime) const {
    std::lock_guard lock(m_Mutex);
    o_EndTime = m_EndTime;
    return m_Ended && m_Filled.empty();
}

} // namespace th
