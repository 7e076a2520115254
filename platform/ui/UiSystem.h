#pragma once
// Routes the primary pointer to UI elements and builds the overlay the renderer draws.
//
// Pointer: each frame (OnFrameBegin) it reads the pointer from the engine's Input system when there
// is one (add Input before the UI system so it is sampled first), or takes InjectPointer calls. The
// element under the pointer is the topmost raycast-target graphic of an active, enabled element on
// an enabled canvas: highest canvas sorting order first, then the one drawn later (later in
// hierarchy order). Each event goes to the first active, enabled handler on that element or its
// ancestors. Order: down; once the pointer has moved DragThreshold pixels from the press, begin
// drag, then drag on every move; on release end drag (if dragging), up (to the object that took the
// press), then click when the release is over the element pressed and no drag happened.
//
// Drawing: DrawList() is every visible canvas's images and text, back to front, in screen pixels,
// as the last frame left them. It is built when asked for after a frame (OnRender only marks it
// stale), so a game with no renderer to ask never pays for it. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/ui/PointerEventData.h"

namespace th {

class Engine;
class Canvas;
class Graphic;
class GameObject;
class Component;
class FontLibrary;

class UiSystem : public EngineSystem {
public:
    /// Binds to the current engine (Engine::Get()).
    UiSystem();
    explicit UiSystem(Engine& i_Engine);
    ~UiSystem() override;

    /// Pixels the pointer must move from its press before a drag begins (10 matches a fingertip's
    /// wobble at phone densities).
    float DragThreshold = 10;

    void OnFrameBegin(float i_UnscaledDeltaTime) override;
    void OnRender() override;

    /// Routes a pointer sample now: screen pixels, origin bottom-left. For tests and runs without
    /// an Input system.
    void InjectPointer(Vector2 i_Position, bool i_Down);

    /// The topmost pointer-taking graphic at a screen position, or nullptr.
    Graphic* Raycast(Vector2 i_Position) const;
    bool IsPointerOverUi(Vector2 i_Position) const { return Raycast(i_Position) != nullptr; }
    bool IsPointerPressed() const { return m_Pressed; }

    /// Rebuilds the overlay now.
    void BuildDrawList();
    /// The overlay of the last frame, built on the first call after it.
    const OverlayDrawList& DrawList() {
        if (m_DrawListStale) BuildDrawList();
        return m_DrawList;
    }

    /// Fonts for labels, loaded on first use from assets/fonts.
    FontLibrary& Fonts();
    /// Starts loading and checking the fonts of the engine's assets folder apart from the frame (on
    /// a thread of its own on the desktop), so that a start-up does it while the window opens;
    /// Fonts() takes them, waiting for the rest if need be. A second call does nothing.
    void PrefetchFonts();

    /// A visible graphic in draw order.
    struct DrawEntry {
        Graphic* Element;
        int SortingOrder;
    };
    /// Visible graphics, back to front.
    std::vector<DrawEntry> CollectVisible() const;

private:
    void Press(Vector2 i_Position);
    void Move(Vector2 i_Position);
    void Release(Vector2 i_Position);
    void Sample(Vector2 i_Position);
    void Emit(std::shared_ptr<const Image2D> i_Texture, const std::vector<OverlayVertex>& i_Vertices);

    std::string FontsFolder() const;

    Engine& m_Engine;
    struct FontPrefetch;
    std::unique_ptr<FontPrefetch> m_Prefetch;
    std::unique_ptr<FontLibrary> m_Fonts;
    bool m_FontsFailed = false;
    OverlayDrawList m_DrawList;
    bool m_DrawListStale = true;

    bool m_Pressed = false;
    bool m_Dragging = false;
    Vector2 m_LastPosition{0, 0};
    PointerEventData m_Data;
    Ref<Component> m_DownHandler;
    Ref<Component> m_ClickHandler;
    Ref<Component> m_DragHandler;
};

} // namespace th
