#pragma once
// One running game: the engine with its systems, the optional window, and the loaded start scene.
#include <memory>

#include "app/AppOptions.h"
#include "platform/core/Engine.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Window.h"

namespace th {
class AudioDevice;
class DataFolderLock;
class InputRecorder;
class InputReplay;
class Renderer;
} // namespace th

class LiveEdit;

class GameSession {
public:
    /// Sets up the engine and loads the start scene; throws when the scene cannot be loaded or the
    /// data folder is in use by another running game.
    /// i_HiddenWindow renders into a window that is never shown (benchmarks, pixel checks).
    explicit GameSession(const AppOptions& i_Options, bool i_HiddenWindow = false);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    th::Engine& Engine() { return *m_Engine; }
    bool Windowed() const { return m_Renderer != nullptr; }
    /// Runs one frame; returns false once the window was closed, the game asked to quit, a replay
    /// has run out of frames or a scene failed to load. A replayed frame runs for its recorded
    /// seconds.
    bool Frame();
    /// Off: windowed frames run back to back, each stepping 1/60 s, instead of waiting for the
    /// frame pacer (benchmarks of the frame's own cost). On by default.
    void SetPaced(bool i_On) { m_Paced = i_On; }
    /// A hidden window's frames are drawn offscreen only; on, they are also copied to that window
    /// and its buffers swapped, as a shown window's are (what a start-up costs). Off by default.
    void SetPresentedWhileHidden(bool i_On);
    /// The live editor (--watch), or none.
    LiveEdit* LiveEditor() const { return m_LiveEdit; }
    /// Why a scene load failed (the file, object and member), or empty.
    const std::string& LoadError() const { return m_LoadError; }
    /// Whether --record could not write its whole file (reported when it happened).
    bool RecordingFailed() const { return m_RecordingFailed; }
    bool SavePng(const std::string& i_Path) const;
    /// Pauses or resumes the game as the window's focus loss does (a page hidden and shown); while
    /// paused the sound output stops and frames do not step the engine, so game time stands still.
    void SetPaused(bool i_Paused);
    bool Paused() const { return m_Paused; }
    /// The pacer a windowed frame waits on (a test puts one on a fake clock in its place).
    th::FramePacer& Pacer() { return m_Pacer; }
    /// Runs the quit hooks and closes a recording (throws InputRecordingError when it could not be
    /// written).
    void Quit();
    /// The program's way out: Quit, then the engine goes as the destructor lets it go (every
    /// destroy hook runs, the stores close, the threads are joined), then the process ends with
    /// i_Code, its output flushed, without what keeps no data and costs the exit most: closing the
    /// sound device (SDL lets two buffers drain first), the GL context and the window, and the
    /// destructors of static objects. The system releases all of it with the process.
    [[noreturn]] void ExitProcess(int i_Code);

private:
    void OpenPresentation(const AppOptions& i_Options, bool i_Hidden);
    void AttachRecording(const AppOptions& i_Options);

    th::Window m_Window; // declared first: it outlives the engine, whose GL objects need its context
    std::unique_ptr<th::InputReplay> m_Replay; // both outlive the engine's input system, which holds them
    std::unique_ptr<th::InputRecorder> m_Recorder;
    std::unique_ptr<th::DataFolderLock> m_FolderLock; // held until the engine and its store are gone
    std::unique_ptr<th::Engine> m_Engine;
    std::unique_ptr<th::AudioDevice> m_Audio;
    th::Renderer* m_Renderer = nullptr;
    th::FramePacer m_Pacer;
    bool m_Quit = false;
    bool m_Paced = true;
    bool m_Hidden = false;
    bool m_Paused = false;
    LiveEdit* m_LiveEdit = nullptr;
    std::string m_LoadError;
    bool m_RecordingFailed = false;
};
