/*
 * Gathers the visible graphics under the root canvases in draw order, then reads that list
 * backwards to find what the pointer hits and forwards to build overlay batches. Pointer input
 * comes from Input at the start of a frame or through InjectPointer, and both lead to Press, Move
 * and Release, which share the pressed and dragging flags, the event data and the handlers chosen
 * at press. Handlers can change the scene, so each is checked again just before it is called.
 * Fonts load in the background or on first use. OnRender just marks the draw list stale;
 * BuildDrawList clears the mark and rebuilds it.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <exception>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace th {

namespace {

/// First active, enabled component implementing I on i_From or its ancestors.
template <class I> Component* FindHandler(GameObject* i_From) {
    // The nearest object wins, so a press on a picture inside a button reaches the button's
    // handler. A null start gives nullptr.
    for (GameObject* o = i_From; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
                return c.get();
    return nullptr;
}

/// Calls the handler if it is still alive, active and enabled.
template <class I>
void Send(const Ref<Component>& i_Handler, void (I::*i_Method)(const PointerEventData&),
          const PointerEventData& i_Data, const char* i_Hook) {
    // An earlier handler of the same gesture may have destroyed or disabled this one, so its state
    // is read again here.
    Component* c = i_Handler.Get();
    if (!c || !c->IsActiveAndEnabled() || c->IsDestroyRequested()) return;
    if (I* h = dynamic_cast<I*>(c)) HookGuard::Run(i_Hook, c, [&] { (h->*i_Method)(i_Data); });
}

// Adds a parent before its children and earlier children before later ones, so later entries cover
// earlier ones. i_Sort is passed by value: a nested canvas's override reaches its own subtree but
// not its siblings.
void Walk(GameObject& i_O, int i_Sort, std::vector<UiSystem::DrawEntry>& o_Out) {
    if (!i_O.ActiveSelf()) return;
    if (const Canvas* c = i_O.GetComponent<Canvas>()) {
        // A disabled canvas hides its whole subtree, nested canvases included.
        if (!c->Enabled()) return;
        if (c->IsRoot() || c->OverrideSorting) i_Sort = c->SortingOrder;
    }
    for (const auto& comp : i_O.Components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get());
            g && g->IsActiveAndEnabled() && !g->IsDestroyRequested())
            o_Out.push_back({g, i_Sort});
    for (std::size_t i = 0; i < i_O.ChildCount(); ++i) Walk(*i_O.Child(i), i_Sort, o_Out);
}

} // namespace

// The fonts of one folder loaded by background work; what it threw is thrown again on the main
// thread when they are taken.
struct UiSystem::FontPrefetch {
    std::string Folder;
    std::unique_ptr<FontLibrary> Fonts;
    std::exception_ptr Error;
    // Must stay the last member: the fields its function uses are then constructed before it and
    // destroyed after it.
    BackgroundWork Work{[this] {
        try {
            Fonts = FontLibrary::LoadDefault(Folder);
        } catch (...) { Error = std::current_exception(); }
    }};
};

UiSystem::UiSystem() : UiSystem(Engine::Get()) {}
UiSystem::UiSystem(Engine& i_Engine) : m_Engine(i_Engine) {}
// Defined here, where FontPrefetch is a complete type, because the unique_ptr holding it has to
// delete it.
UiSystem::~UiSystem() = default;

// The engine's assets folder when it has one (the app may point it elsewhere), else the packaged one.
std::string UiSystem::FontsFolder() const {
    const AssetDatabase* assets = m_Engine.FindSystem<AssetDatabase>();
    return ((assets ? assets->Root() : ProgramFolders::PackagedAssets()) / "fonts").string();
}

void UiSystem::PrefetchFonts() {
    if (m_Fonts || m_Prefetch) return;
    m_Prefetch = std::make_unique<FontPrefetch>();
    // The folder has to be set before Wake, since the work reads it.
    m_Prefetch->Folder = FontsFolder();
    m_Prefetch->Work.Wake();
}

FontLibrary& UiSystem::Fonts() {
    if (!m_Fonts && m_Prefetch) {
        // Must come before Fonts and Error are read, because the background work writes them.
        m_Prefetch->Work.Finish();
        // Taking the prefetch out of the member first means that a rethrown error leaves none
        // behind, and the next call loads the fonts directly.
        const std::unique_ptr<FontPrefetch> done = std::move(m_Prefetch);
        // Loaded from the folder still in use, else loaded again from that one below.
        if (done->Folder == FontsFolder()) {
            if (done->Error) std::rethrow_exception(done->Error);
            m_Fonts = std::move(done->Fonts);
        }
    }
    if (!m_Fonts) m_Fonts = FontLibrary::LoadDefault(FontsFolder());
    return *m_Fonts;
}

std::vector<UiSystem::DrawEntry> UiSystem::CollectVisible() const {
    std::vector<DrawEntry> out;
    m_Engine.ForEachObject([&](GameObject& o) {
        // Walk checks each object's own active flag, so inactive ancestors of the canvas have to
        // be ruled out here.
        if (!o.ActiveInHierarchy()) return;
        if (const Canvas* c = o.GetComponent<Canvas>(); c && c->IsRoot()) Walk(o, c->SortingOrder, out);
    });
    // Canvas order first; within one order, hierarchy (draw) order.
    std::stable_sort(out.begin(), out.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.SortingOrder < b.SortingOrder; });
    return out;
}

Graphic* UiSystem::Raycast(Vector2 i_Position) const {
    const std::vector<DrawEntry> visible = CollectVisible();
    // The last entry drawn is the topmost, so the search runs from the end. Graphics that are not
    // raycast targets, or have no rectangle, let the pointer through to what lies below.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        Graphic* g = it->Element;
        if (!g->RaycastTarget) continue;
        if (const RectTransform* r = g->Rect(); r && r->ScreenRect().Contains(i_Position)) return g;
    }
    return nullptr;
}

// ----- pointer ----------------------------------------------------------------------------------

void UiSystem::OnFrameBegin(float) {
    const Input* in = m_Engine.FindSystem<Input>();
    if (!in) return;
    const Vector2 p = in->PointerPosition();
    // Release is handled before press, so when both arrive in one frame the old gesture ends
    // before the new one starts. If the pointer is still held, the new press also gets a Move at
    // once, with zero delta.
    if (m_Pressed && in->WasPointerReleased()) Release(p);
    if (!m_Pressed && in->WasPointerPressed()) Press(p);
    if (m_Pressed && !in->IsPointerHeld())
        Release(p); // down and up between two frames: a tap
    else if (m_Pressed)
        Move(p);
}

// Takes the pointer's state rather than its changes: down, down, up becomes Press, Move, Release,
// and an up without a press does nothing.
void UiSystem::InjectPointer(Vector2 i_Position, bool i_Down) {
    if (i_Down && !m_Pressed)
        Press(i_Position);
    else if (i_Down)
        Move(i_Position);
    else if (m_Pressed)
        Release(i_Position);
}

void UiSystem::Sample(Vector2 i_Position) {
    // Needs the previous position, so it is computed before m_LastPosition is overwritten.
    m_Data.Delta = i_Position - m_LastPosition;
    m_Data.Position = i_Position;
    m_LastPosition = i_Position;
    Graphic* hit = Raycast(i_Position);
    m_Data.Hit = hit ? &hit->GetGameObject() : nullptr;
}

void UiSystem::Press(Vector2 i_Position) {
    m_Pressed = true;
    m_Dragging = false;
    // Set before Sample so that the press itself reports a delta of zero.
    m_LastPosition = i_Position;
    m_Data = PointerEventData{};
    Sample(i_Position);
    m_Data.PressPosition = i_Position;
    GameObject* hit = m_Data.Hit.Get();
    // The three searches are separate, so the handlers may sit on different ancestors. They are
    // kept until release, so a drag that leaves the element still goes to the handler that took
    // it.
    m_DownHandler = FindHandler<IPointerDownHandler>(hit);
    m_ClickHandler = FindHandler<IPointerClickHandler>(hit);
    m_DragHandler = FindHandler<IDragHandler>(hit);
    Component* press = m_DownHandler ? m_DownHandler.Get() : m_ClickHandler.Get();
    m_Data.PointerPress = press ? &press->GetGameObject() : nullptr;
    m_Data.PointerDrag = m_DragHandler ? &m_DragHandler->GetGameObject() : nullptr;
    // Sent last, so the handler sees the press position and both target objects filled in.
    Send<IPointerDownHandler>(m_DownHandler, &IPointerDownHandler::OnPointerDown, m_Data, "OnPointerDown");
}

void UiSystem::Move(Vector2 i_Position) {
    Sample(i_Position);
    const bool moved = m_Data.Delta != Vector2(0, 0);
    if (!m_Dragging && m_DragHandler) {
        const Vector2 d = i_Position - m_Data.PressPosition;
        // Measured from the press point, not the last sample, so slow movement adds up. Squares
        // avoid a root: with a threshold of 10, an offset of (6, 8) gives 36 + 64 = 100 and starts
        // the drag.
        if (d.x * d.x + d.y * d.y >= DragThreshold * DragThreshold) {
            m_Dragging = true;
            m_Data.Dragging = true;
            // Begin drag goes to the drag handler's object (or an ancestor) that has one.
            Ref<Component> begin = FindHandler<IBeginDragHandler>(&m_DragHandler->GetGameObject());
            Send<IBeginDragHandler>(begin, &IBeginDragHandler::OnBeginDrag, m_Data, "OnBeginDrag");
        }
    }
    // The move that passes the threshold sends OnBeginDrag and then OnDrag, whose delta covers
    // this last sample and not the whole way from the press. A pointer held still sends nothing.
    if (m_Dragging && moved) Send<IDragHandler>(m_DragHandler, &IDragHandler::OnDrag, m_Data, "OnDrag");
}

void UiSystem::Release(Vector2 i_Position) {
    Sample(i_Position);
    // Remembered because the flag is cleared before the click test below: a press that became a
    // drag gives no click.
    const bool dragged = m_Dragging;
    if (m_Dragging) {
        if (Component* d = m_DragHandler.Get()) {
            Ref<Component> end = FindHandler<IEndDragHandler>(&d->GetGameObject());
            Send<IEndDragHandler>(end, &IEndDragHandler::OnEndDrag, m_Data, "OnEndDrag");
        }
        // Cleared after OnEndDrag, which still sees Dragging as true; OnPointerUp sees false.
        m_Dragging = false;
        m_Data.Dragging = false;
    }
    if (GameObject* press = m_Data.PointerPress.Get()) {
        // Searched from the object that took the press, not from what is under the pointer now, so
        // it hears of the release even when that happens elsewhere.
        Ref<Component> up = FindHandler<IPointerUpHandler>(press);
        Send<IPointerUpHandler>(up, &IPointerUpHandler::OnPointerUp, m_Data, "OnPointerUp");
    }
    if (!dragged && m_ClickHandler) {
        // Look again: the up handler may have moved or hidden things.
        Graphic* hit = Raycast(i_Position);
        // Compares handlers, not graphics: pressing a button's picture and releasing on its
        // background still clicks, while releasing over something else does not.
        if (hit && FindHandler<IPointerClickHandler>(&hit->GetGameObject()) == m_ClickHandler.Get())
            Send<IPointerClickHandler>(m_ClickHandler, &IPointerClickHandler::OnPointerClick, m_Data,
                                       "OnPointerClick");
    }
    m_Pressed = false;
    m_DownHandler.Reset();
    m_ClickHandler.Reset();
    m_DragHandler.Reset();
}

// ----- drawing ----------------------------------------------------------------------------------

void UiSystem::OnRender() { m_DrawListStale = true; }

void UiSystem::Emit(std::shared_ptr<const Image2D> i_Texture, const std::vector<OverlayVertex>& i_Vertices) {
    if (i_Vertices.empty()) return;
    // Joins the last batch only, never an earlier one, since that would change what covers what.
    // Textures A, A, B, A make three batches. A batch with a clip is not extended.
    if (m_DrawList.Batches.empty() || m_DrawList.Batches.back().Texture != i_Texture ||
        m_DrawList.Batches.back().Clip) {
        OverlayBatch b;
        b.Texture = std::move(i_Texture);
        m_DrawList.Batches.push_back(std::move(b));
    }
    auto& v = m_DrawList.Batches.back().Vertices;
    v.insert(v.end(), i_Vertices.begin(), i_Vertices.end());
}

void UiSystem::BuildDrawList() {
    m_DrawListStale = false;
    const std::vector<DrawEntry> visible = CollectVisible();
    bool hasText = false;
    for (const DrawEntry& e : visible) hasText = hasText || dynamic_cast<Text*>(e.Element);
    FontLibrary* fonts = nullptr;
    // With no text visible the fonts are not loaded. After a failed load text is skipped, but
    // images are still drawn.
    if (hasText && !m_FontsFailed) {
        try {
            fonts = &Fonts();
        } catch (const std::exception& ex) {
            // Said once: the fonts are not tried again every frame.
            m_FontsFailed = true;
            ErrorReport::Error("UI text is not drawn: ", ex.what());
        }
    }
    // Two passes at most: when the glyph atlas fills up, it is cleared and everything laid out again.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass must drop the first one's vertices, whose UVs point into the atlas as it
        // was before the reset.
        m_DrawList.Clear();
        bool atlasFull = false;
        std::vector<OverlayVertex> verts;
        for (const DrawEntry& e : visible) {
            const RectTransform* rt = e.Element->Rect();
            if (!rt) continue;
            verts.clear();
            const Color tint = e.Element->DrawColour();
            if (const Image* img = dynamic_cast<const Image*>(e.Element)) {
                img->BuildGeometry(rt->ScreenRect(), tint, verts, rt->PixelScale().y);
                Emit(img->DrawnSprite(), verts);
            } else if (Text* txt = dynamic_cast<Text*>(e.Element); txt && fonts) {
                const TextLayoutResult& layout = txt->Layout(*fonts);
                atlasFull = atlasFull || layout.AtlasFull;
                // The quads already carry their own colours, so they are multiplied by the state
                // tint alone, not by DrawColour: alpha 0.8 under a tint of 0.5 gives 0.4.
                const Color st = e.Element->StateTint();
                for (const GlyphQuad& q : layout.Quads) {
                    const Color c{q.Colour.r * st.r, q.Colour.g * st.g, q.Colour.b * st.b, q.Colour.a * st.a};
                    const OverlayVertex a{q.Min, q.UvMin, c},
                        b{{q.Max.x, q.Min.y}, {q.UvMax.x, q.UvMin.y}, c};
                    const OverlayVertex d{q.Max, q.UvMax, c},
                        f{{q.Min.x, q.Max.y}, {q.UvMin.x, q.UvMax.y}, c};
                    // Corners a, b, d, f run bottom-left, bottom-right, top-right, top-left; the
                    // two triangles share the diagonal from a to d.
                    verts.insert(verts.end(), {a, b, d, a, d, f});
                }
                Emit(fonts->Atlas().Texture(), verts);
            }
        }
        // The usual case returns after the first pass. If the atlas is still full after the
        // second, the incomplete list is kept, so a third try cannot loop on text that does not
        // fit.
        if (!atlasFull || pass == 1) {
            if (atlasFull)
                Log::Warning("UI glyph atlas is too small for this frame's text; some glyphs are missing");
            return;
        }
        // Reached only when a layout reported a full atlas, which takes loaded fonts, so the
        // pointer is set here.
        fonts->Atlas().Reset();
    }
}

} // namespace th
