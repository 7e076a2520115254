#pragma once
// Work done apart from the frame, through one step function run again after each Wake(). On the
// desktop the step runs on a thread of its own. In the browser, where a page served without
// cross-origin isolation headers has no threads, it runs on the main thread as an asynchronous call
// once the current frame has returned. The build picks the one implementation.
#include <functional>
#include <memory>

namespace th {

class BackgroundWork {
public:
    /// Whether steps run on a thread of their own (false in the browser: they run between frames).
    static bool OwnThread();
    /// Seconds the steps of all background work have run on the main thread so far (0 where they
    /// have threads of their own): what doing without threads costs the frames.
    static double MainThreadSeconds();

    /// Nothing runs until the first Wake().
    explicit BackgroundWork(std::function<void()> i_Step);
    /// Finish(), then the work ends; no step runs after it returns.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    /// Asks for one more run of the step; wakes before that run starts make one run. Any thread.
    void Wake();
    /// Returns once no run is asked for or under way. In the browser a run asked for happens now,
    /// on the caller. Not from the step itself.
    void Finish();

    struct State; // each implementation's own

private:
    std::shared_ptr<State> m_State; // shared with a browser callback that may fire after destruction
};

} // namespace th
