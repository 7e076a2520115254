#pragma once
// Shared set-up for the paint tests: an engine with a floor surface made in one creation batch, so
// its fields are in place before it wakes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSurface.h"

namespace painttest {

inline const th::Color k_Blood{0.55f, 0.02f, 0.02f, 1.f};
inline const th::Color k_Floor{0.8f, 0.8f, 0.78f, 1.f};

inline th::PaintSurface* MakeSurface(th::Engine& i_E, int i_W, int i_H, th::Vector2 i_Size = {10, 10},
                                     std::function<void(th::PaintSurface&)> i_Setup = {},
                                     th::GameObject* i_Object = nullptr) {
    th::Engine::CreationBatch batch(i_E);
    th::GameObject* o = i_Object ? i_Object : i_E.CreateObject("Floor");
    auto* s = o->AddComponent<th::PaintSurface>();
    s->Width = i_W;
    s->Height = i_H;
    s->Size = i_Size;
    s->BaseColor = k_Floor;
    if (i_Setup) i_Setup(*s);
    return s;
}

inline th::ColorCounter* AddCounter(th::GameObject& i_O, th::Color i_C, float i_Tol) {
    th::Engine::CreationBatch batch(i_O.GetEngine());
    auto* c = i_O.AddComponent<th::ColorCounter>();
    c->Color = i_C;
    c->Tolerance = i_Tol;
    return c;
}

/// Independent count, straight from the definition of a match.
inline std::int64_t BruteCount(const th::PaintSurface& i_S, th::Color i_C, float i_Tol) {
    const th::Rgba8 t = th::Rgba8::FromColor(i_C);
    const int tol = int(i_Tol * 255.f + 0.5f);
    auto near = [tol](int a, int b) { return (a > b ? a - b : b - a) <= tol; };
    std::int64_t n = 0;
    for (const th::Rgba8& p : i_S.Texels())
        n += near(p.r, t.r) && near(p.g, t.g) && near(p.b, t.b) && near(p.a, t.a);
    return n;
}

/// Collects log lines while alive.
struct LogCapture {
    std::vector<std::string> Lines;
    th::Log::Sink Previous;
    LogCapture() {
        Previous = th::Log::SetSink([this](th::eLogLevel, std::string_view l) { Lines.emplace_back(l); });
    }
    ~LogCapture() { th::Log::SetSink(Previous); }
    bool Contains(const std::string& i_Part) const {
        for (auto& l : Lines)
            if (l.find(i_Part) != std::string::npos) return true;
        return false;
    }
};

} // namespace painttest
