#include "platform/paint/PaintSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSystem.h"

namespace th {

namespace {

bool Finite(float i_V) { return std::isfinite(i_V); }

// Float to int without overflow: clamp while still a float.
int ClampToInt(float i_V, int i_Lo, int i_Hi) { return int(std::clamp(i_V, float(i_Lo), float(i_Hi))); }

// One row of a disc: blends each texel towards the target and updates N counters from its old
// and new value. Past the early-out for finished texels the body has no branches, so a stroke
// costs the same wherever the texels sit in the colour ranges.
struct RowJob {
    Rgba8* Row;
    int Xs, Xe;
    float Cx, InvRx, Dy2;
    float InvFade2;    // 1 / (1 − hardness²); a huge value makes the whole disc solid
    float Opacity256;  // opacity × 256
    Rgba8 Target;
};

struct RowResult {
    int Min, Max;  // changed columns; Max < 0 when none
};

template <int N>
RowResult PaintRow(const RowJob& i_J, const int (*i_Lo)[4], const unsigned (*i_Span)[4], std::int64_t* io_Deltas) {
    std::int64_t d[N > 0 ? N : 1] = {};
    int lo[N > 0 ? N : 1][4], span[N > 0 ? N : 1][4];
    for (int k = 0; k < N; ++k)
        for (int c = 0; c < 4; ++c) lo[k][c] = i_Lo[k][c], span[k][c] = int(i_Span[k][c]);
    // Locals, not i_J's fields: texel stores are byte stores that may alias any memory, so
    // the compiler would reload every field after each one.
    const int tr = i_J.Target.r, tg = i_J.Target.g, tb = i_J.Target.b, ta = i_J.Target.a;
    const std::uint32_t targetBits = i_J.Target.Bits();
    Rgba8* const row = i_J.Row;
    const float cx = i_J.Cx - 0.5f, invRx = i_J.InvRx, dy2 = i_J.Dy2;
    const float invFade2 = i_J.InvFade2, opacity256 = i_J.Opacity256;
    const int xe = i_J.Xe;
    int mn = xe + 1, mx = -1;
    for (int x = i_J.Xs; x <= xe; ++x) {
        const Rgba8 o = row[x];
        if (o.Bits() == targetBits) continue;  // most of a sweep's disc is already painted
        const float dx = (float(x) - cx) * invRx;
        const float d2 = dx * dx + dy2;
        // The fade runs over squared distance (no square root per texel): full out to the
        // core, then a smoothstep in d² down to nothing at the rim.
        float t = (1.f - d2) * invFade2;
        t = t > 1.f ? 1.f : t;
        const float w = d2 > 1.f ? 0.f : t * t * (3.f - 2.f * t);
        const int a = int(w * opacity256 + 0.5f);
        // Nearest step of a/256 towards the target; a non-zero blend always moves at least one
        // level, so repeated soft strokes reach the target instead of stalling short of it.
        auto channel = [a](int i_O, int i_T) {
            const int diff = i_T - i_O;
            const int step = (diff * a + (diff >= 0 ? 128 : 127)) >> 8;
            const int sign = (diff > 0) - (diff < 0);
            return i_O + ((step == 0) & (a > 0) ? sign : step);
        };
        const int nr = channel(o.r, tr), ng = channel(o.g, tg), nb = channel(o.b, tb), na = channel(o.a, ta);
        for (int k = 0; k < N; ++k) {
            const int before = (unsigned(o.r - lo[k][0]) <= unsigned(span[k][0])) &
                               (unsigned(o.g - lo[k][1]) <= unsigned(span[k][1])) &
                               (unsigned(o.b - lo[k][2]) <= unsigned(span[k][2])) &
                               (unsigned(o.a - lo[k][3]) <= unsigned(span[k][3]));
            const int after = (unsigned(nr - lo[k][0]) <= unsigned(span[k][0])) &
                              (unsigned(ng - lo[k][1]) <= unsigned(span[k][1])) &
                              (unsigned(nb - lo[k][2]) <= unsigned(span[k][2])) &
                              (unsigned(na - lo[k][3]) <= unsigned(span[k][3]));
            d[k] += after - before;
        }
        const bool changed = (nr != o.r) | (ng != o.g) | (nb != o.b) | (na != o.a);
        row[x] = Rgba8{std::uint8_t(nr), std::uint8_t(ng), std::uint8_t(nb), std::uint8_t(na)};
        mn = changed && x < mn ? x : mn;
        mx = changed ? x : mx;
    }
    for (int k = 0; k < N; ++k) io_Deltas[k] += d[k];
    return {mn, mx};
}

} // namespace

void PaintSurface::Awake() {
    Component::Awake();
    EnsureTexture();
    if (!m_SplatsPainted) PaintSplats();
}

void PaintSurface::OnEnable() {
    Component::OnEnable();
    PaintSystem::Of(GetEngine()).AddSurface(*this);
}

void PaintSurface::OnDisable() {
    Component::OnDisable();
    PaintSystem::Of(GetEngine()).RemoveSurface(*this);
}

void PaintSurface::OnDestroy() {
    Component::OnDestroy();
    PaintSystem::Of(GetEngine()).RemoveSurface(*this);
    // Counters watching us examine nothing from now on.
    std::vector<ColorCounter*> counters;
    counters.swap(m_Counters);
    for (ColorCounter* c : counters) {
        c->m_Attached.Reset();
        c->m_Solid = 0;
    }
}

void PaintSurface::EnsureTexture() {
    if (m_W == 0) Allocate();
}

void PaintSurface::Allocate() {
    auto where = [this] { return "PaintSurface on '" + GetGameObject().Path() + "': "; };
    int w = Width, h = Height;
    if (w < 1 || w > k_MaxResolution || h < 1 || h > k_MaxResolution) {
        w = std::clamp(w, 1, k_MaxResolution);
        h = std::clamp(h, 1, k_MaxResolution);
        Log::Error(where(), "resolution ", Width, " x ", Height, " is outside 1..", k_MaxResolution, "; using ", w,
                   " x ", h);
        Width = w;
        Height = h;
    }
    Vector2 size = Size;
    if (!(size.x > 0 && Finite(size.x)) || !(size.y > 0 && Finite(size.y))) {
        Log::Error(where(), "Size (", Size.x, ", ", Size.y, ") must be positive; using 10 x 10");
        size = {10.f, 10.f};
        Size = size;
    }
    m_W = w;
    m_H = h;
    m_Size = size;
    m_Texels.assign(std::size_t(w) * h, Rgba8::FromColor(BaseColor));
    MarkAllDirty();
    for (ColorCounter* c : m_Counters) c->Recount();
}

void PaintSurface::PaintSplats() {
    m_SplatsPainted = true;
    for (const PaintSplat& s : Splats) PaintDiscLocal(s.Center, s.Radius, s.Radius, s.Color, s.Hardness, 1.f);
}

void PaintSurface::SetResolution(int i_Width, int i_Height) {
    Width = i_Width;
    Height = i_Height;
    if (!HasAwoken() && m_W == 0) return;  // Awake makes it
    Allocate();
    PaintSplats();
}

void PaintSurface::SetSize(Vector2 i_Size) {
    if (!(i_Size.x > 0 && Finite(i_Size.x)) || !(i_Size.y > 0 && Finite(i_Size.y))) {
        Log::Error("PaintSurface on '", GetGameObject().Path(), "': Size (", i_Size.x, ", ", i_Size.y,
                   ") must be positive; kept (", m_Size.x, ", ", m_Size.y, ")");
        return;
    }
    Size = i_Size;
    m_Size = i_Size;
}

void PaintSurface::ResetPaint() {
    Allocate();
    PaintSplats();
}

void PaintSurface::MarkAllDirty() {
    m_DirtyMinX = 0;
    m_DirtyMinY = 0;
    m_DirtyMaxX = m_W - 1;
    m_DirtyMaxY = m_H - 1;
}

TexelRect PaintSurface::PeekDirtyRect() const {
    if (m_DirtyMaxX < m_DirtyMinX || m_DirtyMaxY < m_DirtyMinY) return {};
    return {m_DirtyMinX, m_DirtyMinY, m_DirtyMaxX - m_DirtyMinX + 1, m_DirtyMaxY - m_DirtyMinY + 1};
}

TexelRect PaintSurface::TakeDirtyRect() {
    TexelRect r = PeekDirtyRect();
    m_DirtyMinX = m_DirtyMinY = 0;
    m_DirtyMaxX = m_DirtyMaxY = -1;
    return r;
}

inline void PaintSurface::Write(std::size_t i_Index, int i_X, int i_Y, Rgba8 i_New) {
    Rgba8& cell = m_Texels[i_Index];
    if (cell == i_New) return;
    for (ColorCounter* c : m_Counters) c->OnTexelChanged(cell, i_New);
    cell = i_New;
    if (m_DirtyMaxX < m_DirtyMinX) {
        m_DirtyMinX = m_DirtyMaxX = i_X;
        m_DirtyMinY = m_DirtyMaxY = i_Y;
    } else {
        m_DirtyMinX = std::min(m_DirtyMinX, i_X);
        m_DirtyMaxX = std::max(m_DirtyMaxX, i_X);
        m_DirtyMinY = std::min(m_DirtyMinY, i_Y);
        m_DirtyMaxY = std::max(m_DirtyMaxY, i_Y);
    }
}

void PaintSurface::SetTexel(int i_X, int i_Y, Rgba8 i_Value) {
    EnsureTexture();
    if (i_X < 0 || i_Y < 0 || i_X >= m_W || i_Y >= m_H) return;
    Write(std::size_t(i_Y) * m_W + i_X, i_X, i_Y, i_Value);
}

void PaintSurface::PaintDiscLocal(Vector2 i_LocalXZ, float i_RadiusLocalX, float i_RadiusLocalZ, const Color& i_Color,
                                  float i_Hardness, float i_Opacity) {
    EnsureTexture();
    if (!Finite(i_LocalXZ.x) || !Finite(i_LocalXZ.y)) return;
    if (!(i_RadiusLocalX > 0 && Finite(i_RadiusLocalX)) || !(i_RadiusLocalZ > 0 && Finite(i_RadiusLocalZ))) return;
    const float opacity = std::clamp(Finite(i_Opacity) ? i_Opacity : 0.f, 0.f, 1.f);
    if (opacity <= 0) return;
    const float hardness = std::clamp(Finite(i_Hardness) ? i_Hardness : 1.f, 0.f, 1.f);

    const Vector2 c = LocalToTexel(i_LocalXZ);
    const float rx = i_RadiusLocalX / m_Size.x * float(m_W);
    const float ry = i_RadiusLocalZ / m_Size.y * float(m_H);
    // Clip the disc's rows in float first: huge discs must not overflow int.
    const int y0 = ClampToInt(std::floor(c.y - ry), 0, m_H);
    const int y1 = ClampToInt(std::ceil(c.y + ry), -1, m_H - 1);

    const Rgba8 target = Rgba8::FromColor(i_Color);
    // The first k_Fast counters are updated inside the row kernel; any beyond compare a copy of
    // the row afterwards.
    constexpr std::size_t k_Fast = 4;
    const std::size_t counters = m_Counters.size();
    const std::size_t fast = std::min(counters, k_Fast);
    int lo[k_Fast][4] = {};
    unsigned span[k_Fast][4] = {};
    std::int64_t deltas[k_Fast] = {};
    for (std::size_t k = 0; k < fast; ++k)
        for (int ch = 0; ch < 4; ++ch) {
            lo[k][ch] = m_Counters[k]->RangeLow()[ch];
            span[k][ch] = m_Counters[k]->RangeSpan()[ch];
        }
    std::vector<Rgba8> before;

    const float inner2 = hardness * hardness;
    RowJob job{nullptr, 0, 0, c.x, 1.f / rx, 0.f, inner2 < 1.f ? 1.f / (1.f - inner2) : 1e30f, opacity * 256.f,
               target};
    int minX = m_W, maxX = -1, minY = m_H, maxY = -1;
    auto paintSpan = [&](int i_Y) {
        if (counters > fast) before.assign(job.Row + job.Xs, job.Row + job.Xe + 1);
        RowResult r{};
        switch (fast) {
        case 0: r = PaintRow<0>(job, lo, span, deltas); break;
        case 1: r = PaintRow<1>(job, lo, span, deltas); break;
        case 2: r = PaintRow<2>(job, lo, span, deltas); break;
        case 3: r = PaintRow<3>(job, lo, span, deltas); break;
        default: r = PaintRow<4>(job, lo, span, deltas); break;
        }
        for (std::size_t k = fast; k < counters; ++k)
            for (int x = job.Xs; x <= job.Xe; ++x) m_Counters[k]->OnTexelChanged(before[std::size_t(x - job.Xs)], job.Row[x]);
        if (r.Max >= 0) {
            minX = std::min(minX, r.Min);
            maxX = std::max(maxX, r.Max);
            minY = std::min(minY, i_Y);
            maxY = std::max(maxY, i_Y);
        }
    };

    const float invRy = 1.f / ry;
    bool touched = false;
    for (int y = y0; y <= y1; ++y) {
        const float dy = (float(y) + 0.5f - c.y) * invRy;
        const float span2 = 1.f - dy * dy;  // (dx / rx)² allowed in this row
        if (span2 < 0.f) continue;
        // Columns whose centres lie inside the disc.
        const float half = rx * std::sqrt(span2);
        job.Xs = ClampToInt(std::ceil(c.x - half - 0.5f), 0, m_W);
        job.Xe = ClampToInt(std::floor(c.x + half - 0.5f), -1, m_W - 1);
        if (job.Xs > job.Xe) continue;
        touched = true;
        job.Row = m_Texels.data() + std::size_t(y) * m_W;
        job.Dy2 = dy * dy;
        paintSpan(y);
    }
    // A disc smaller than a texel that misses every texel centre still paints the texel under it,
    // so a fine brush on a coarse surface is not a no-op.
    if (!touched && c.x >= 0 && c.y >= 0 && c.x < float(m_W) && c.y < float(m_H)) {
        const int x = std::min(int(c.x), m_W - 1), y = std::min(int(c.y), m_H - 1);
        job.Row = m_Texels.data() + std::size_t(y) * m_W;
        job.Xs = job.Xe = x;
        job.Cx = float(x) + 0.5f;  // at the texel centre: full weight
        job.Dy2 = 0.f;
        paintSpan(y);
    }
    for (std::size_t k = 0; k < fast; ++k) m_Counters[k]->m_Solid += deltas[k];
    if (maxX >= 0) {
        if (m_DirtyMaxX < m_DirtyMinX) {
            m_DirtyMinX = minX, m_DirtyMaxX = maxX, m_DirtyMinY = minY, m_DirtyMaxY = maxY;
        } else {
            m_DirtyMinX = std::min(m_DirtyMinX, minX);
            m_DirtyMaxX = std::max(m_DirtyMaxX, maxX);
            m_DirtyMinY = std::min(m_DirtyMinY, minY);
            m_DirtyMaxY = std::max(m_DirtyMaxY, maxY);
        }
    }
}

void PaintSurface::PaintDisc(const Vector3& i_WorldPoint, float i_RadiusWorld, const Color& i_Color, float i_Hardness,
                             float i_Opacity) {
    const Transform& t = GetTransform();
    const Vector3 local = t.InverseTransformPoint(i_WorldPoint);
    const Vector3 scale = t.LossyScale();
    const float sx = std::abs(scale.x), sz = std::abs(scale.z);
    if (!(sx > 0) || !(sz > 0)) return;
    PaintDiscLocal({local.x, local.z}, i_RadiusWorld / sx, i_RadiusWorld / sz, i_Color, i_Hardness, i_Opacity);
}

Vector2 PaintSurface::LocalToTexel(Vector2 i_LocalXZ) const {
    return {(i_LocalXZ.x / m_Size.x + 0.5f) * float(m_W), (i_LocalXZ.y / m_Size.y + 0.5f) * float(m_H)};
}

Vector2 PaintSurface::TexelToLocal(Vector2 i_Texel) const {
    return {(i_Texel.x / float(m_W) - 0.5f) * m_Size.x, (i_Texel.y / float(m_H) - 0.5f) * m_Size.y};
}

Vector2 PaintSurface::WorldToTexel(const Vector3& i_World) const {
    const Vector3 local = GetTransform().InverseTransformPoint(i_World);
    return LocalToTexel({local.x, local.z});
}

bool PaintSurface::WorldToTexelIndex(const Vector3& i_World, int& o_X, int& o_Y) const {
    const Vector2 t = WorldToTexel(i_World);
    if (!(t.x >= 0 && t.y >= 0 && t.x < float(m_W) && t.y < float(m_H))) return false;
    o_X = std::min(int(t.x), m_W - 1);
    o_Y = std::min(int(t.y), m_H - 1);
    return true;
}

Vector3 PaintSurface::TexelToWorld(int i_X, int i_Y) const {
    const Vector2 l = TexelToLocal({float(i_X) + 0.5f, float(i_Y) + 0.5f});
    return GetTransform().TransformPoint({l.x, 0.f, l.y});
}

void PaintSurface::AttachCounter(ColorCounter& i_C) {
    EnsureTexture();
    if (std::find(m_Counters.begin(), m_Counters.end(), &i_C) == m_Counters.end()) m_Counters.push_back(&i_C);
}

void PaintSurface::DetachCounter(ColorCounter& i_C) {
    auto it = std::find(m_Counters.begin(), m_Counters.end(), &i_C);
    if (it != m_Counters.end()) m_Counters.erase(it);
}

} // namespace th
