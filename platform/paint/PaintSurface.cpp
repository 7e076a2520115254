#include "platform/paint/PaintSurface.h"

#include "platform/paint/PaintTexture.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/ErrorReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSystem.h"

namespace th {

namespace {

bool Finite(float i_V) { return std::isfinite(i_V); }
bool ValidSize(Vector2 i_Size) {
    return i_Size.x > 0 && Finite(i_Size.x) && i_Size.y > 0 && Finite(i_Size.y);
}

// Float to int without overflow: clamp while still a float.
int ClampToInt(float i_V, int i_Lo, int i_Hi) { return int(std::clamp(i_V, float(i_Lo), float(i_Hi))); }

// One row of a disc: blends each texel towards the target and updates N counters from its old
// and new value. The row splits into a solid core, where every texel becomes the target, and the
// fading rim on either side, where each texel gets its own weight. On SSE2 both run four texels
// at a time without per-texel branches; elsewhere the scalar path does the same texel by texel.
struct RowJob {
    Rgba8* Row;
    int Xs, Xe;
    float Cx, InvRx, Dy2;
    float InvFade2;   // 1 / (1 − hardness²); a huge value makes the whole disc solid
    float Opacity256; // opacity × 256
    Rgba8 Target;
};

struct RowResult {
    int Min, Max; // changed columns; Max < 0 when none
};

// A counter's matching range per channel, packed like a texel (Rgba8::Bits).
struct CounterRange {
    std::uint32_t Lo = 0, Hi = 0;
};

// The scalar forms below are the rule the SSE2 lanes follow, and the path without SSE2.
[[maybe_unused]] inline bool InRange(std::uint32_t i_T, const CounterRange& i_R) {
    bool ok = true;
    for (int s = 0; s < 32; s += 8) {
        const unsigned v = (i_T >> s) & 255u, lo = (i_R.Lo >> s) & 255u, hi = (i_R.Hi >> s) & 255u;
        ok &= (v >= lo) & (v <= hi);
    }
    return ok;
}

// The fade runs over squared distance (no square root per texel): full out to the core, then a
// smoothstep in d² down to nothing at the rim. Returns the blend weight in 256ths.
inline float SquaredDistance(const RowJob& i_J, int i_X) {
    const float dx = (float(i_X) - (i_J.Cx - 0.5f)) * i_J.InvRx;
    return dx * dx + i_J.Dy2;
}
[[maybe_unused]] inline int WeightAt(const RowJob& i_J, int i_X) {
    const float d2 = SquaredDistance(i_J, i_X);
    float t = (1.f - d2) * i_J.InvFade2;
    t = t > 1.f ? 1.f : t;
    const float w = d2 > 1.f ? 0.f : t * t * (3.f - 2.f * t);
    return int(w * i_J.Opacity256 + 0.5f);
}
// Whether a texel sits in the solid core (its weight is the full opacity).
inline bool InCore(const RowJob& i_J, int i_X) {
    return (1.f - SquaredDistance(i_J, i_X)) * i_J.InvFade2 >= 1.f;
}

// Nearest step of a/256 towards the target; a non-zero blend always moves at least one level, so
// repeated soft strokes reach the target instead of stalling short of it. Never overshoots.
[[maybe_unused]] inline int BlendChannel(int i_O, int i_T, int i_A) {
    const int diff = i_T - i_O;
    const int mag = diff >= 0 ? diff : -diff;
    int step = (mag * i_A + 128) >> 8;
    step = step == 0 && i_A > 0 ? 1 : step;
    step = step > mag ? mag : step;
    return diff >= 0 ? i_O + step : i_O - step;
}

template <int N>
inline void ScalarTexel(Rgba8* i_Row, int i_X, int i_A, Rgba8 i_Target, const CounterRange* i_R, int* io_D,
                        int& io_Min, int& io_Max) {
    const Rgba8 o = i_Row[i_X];
    const Rgba8 n{
        std::uint8_t(BlendChannel(o.r, i_Target.r, i_A)), std::uint8_t(BlendChannel(o.g, i_Target.g, i_A)),
        std::uint8_t(BlendChannel(o.b, i_Target.b, i_A)), std::uint8_t(BlendChannel(o.a, i_Target.a, i_A))};
    if (n == o) return;
    for (int k = 0; k < N; ++k) io_D[k] += int(InRange(n.Bits(), i_R[k])) - int(InRange(o.Bits(), i_R[k]));
    i_Row[i_X] = n;
    io_Min = std::min(io_Min, i_X);
    io_Max = std::max(io_Max, i_X);
}

// The solid core of a row: the columns whose texels take the full opacity. It is one interval
// (the weight falls off monotonically either side of the centre), found from the analytic width
// and then settled with the exact per-texel test, so it matches the per-texel path bit for bit.
// Empty (o_Cs > o_Ce) when the core is too thin to matter.
inline void FindCore(const RowJob& i_J, float i_Inner2, int& o_Cs, int& o_Ce) {
    const float cx = i_J.Cx;
    if (i_Inner2 > i_J.Dy2) {
        const float half = std::sqrt(i_Inner2 - i_J.Dy2) / i_J.InvRx; // an estimate; settled below
        o_Cs = ClampToInt(std::ceil(cx - half - 0.5f), i_J.Xs, i_J.Xe);
        o_Ce = ClampToInt(std::floor(cx + half - 0.5f), i_J.Xs, i_J.Xe);
    } else {
        o_Cs = o_Ce = ClampToInt(std::floor(cx), i_J.Xs, i_J.Xe);
    }
    while (o_Cs <= o_Ce && !InCore(i_J, o_Cs)) ++o_Cs;
    while (o_Ce >= o_Cs && !InCore(i_J, o_Ce)) --o_Ce;
    if (o_Cs > o_Ce) return;
    while (o_Cs > i_J.Xs && InCore(i_J, o_Cs - 1)) --o_Cs;
    while (o_Ce < i_J.Xe && InCore(i_J, o_Ce + 1)) ++o_Ce;
}

#if defined(__SSE2__)
template <int N> struct Lanes {
    __m128i Lo[N > 0 ? N : 1], Hi[N > 0 ? N : 1], Acc[N > 0 ? N : 1];
    explicit Lanes(const CounterRange* i_R) {
        for (int k = 0; k < N; ++k) {
            Lo[k] = _mm_set1_epi32(int(i_R[k].Lo));
            Hi[k] = _mm_set1_epi32(int(i_R[k].Hi));
            Acc[k] = _mm_setzero_si128();
        }
    }
    // Counts after − before per lane; a lane matches when clamping its bytes to the range is a no-op.
    void Count(__m128i i_Old, __m128i i_New) {
        for (int k = 0; k < N; ++k) {
            const __m128i b = _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(i_Old, Lo[k]), Hi[k]), i_Old);
            const __m128i a = _mm_cmpeq_epi32(_mm_min_epu8(_mm_max_epu8(i_New, Lo[k]), Hi[k]), i_New);
            Acc[k] = _mm_add_epi32(Acc[k], _mm_sub_epi32(b, a));
        }
    }
    void Flush(int* io_D) {
        for (int k = 0; k < N; ++k) {
            alignas(16) int v[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(v), Acc[k]);
            io_D[k] += v[0] + v[1] + v[2] + v[3];
        }
    }
};

inline void NoteChanged(__m128i i_Old, __m128i i_New, int i_X, int& io_Min, int& io_Max) {
    const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(i_Old, i_New)));
    const int changed = same ^ 0xF;
    if (!changed) return;
    io_Min = std::min(io_Min, i_X + std::countr_zero(unsigned(changed)));
    io_Max = std::max(io_Max, i_X + 31 - std::countl_zero(unsigned(changed)));
}
#endif

#if defined(__SSE2__)
// Four texels of the solid core: they all become the target.
template <int N>
inline void CoreLane(Rgba8* i_P, int i_X, __m128i i_Target, Lanes<N>& io_L, int& io_Min, int& io_Max) {
    __m128i* p = reinterpret_cast<__m128i*>(i_P);
    const __m128i o = _mm_loadu_si128(p);
    io_L.Count(o, i_Target);
    NoteChanged(o, i_Target, i_X, io_Min, io_Max);
    _mm_storeu_si128(p, i_Target);
}

struct RimConsts {
    __m128 One, Cx, InvRx, Dy2, InvFade2, Opacity256, Three, Two, Half;
    __m128i Target, Zero, One16, Round;
    explicit RimConsts(const RowJob& i_J)
        : One(_mm_set1_ps(1.f)), Cx(_mm_set1_ps(i_J.Cx - 0.5f)), InvRx(_mm_set1_ps(i_J.InvRx)),
          Dy2(_mm_set1_ps(i_J.Dy2)), InvFade2(_mm_set1_ps(i_J.InvFade2)),
          Opacity256(_mm_set1_ps(i_J.Opacity256)), Three(_mm_set1_ps(3.f)), Two(_mm_set1_ps(2.f)),
          Half(_mm_set1_ps(0.5f)), Target(_mm_set1_epi32(int(i_J.Target.Bits()))), Zero(_mm_setzero_si128()),
          One16(_mm_set1_epi16(1)), Round(_mm_set1_epi16(128)) {}
};

// Four texels of the rim (columns i_X.. i_X + 3) at their own weights; also right in the core,
// where the weight is full.
template <int N>
inline void RimLane(Rgba8* i_P, int i_X, const RimConsts& i_C, Lanes<N>& io_L, int& io_Min, int& io_Max) {
    // The weights, with the same float operations as WeightAt.
    const __m128 xs = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(i_X), _mm_setr_epi32(0, 1, 2, 3)));
    const __m128 dx = _mm_mul_ps(_mm_sub_ps(xs, i_C.Cx), i_C.InvRx);
    const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), i_C.Dy2);
    const __m128 t = _mm_min_ps(_mm_mul_ps(_mm_sub_ps(i_C.One, d2), i_C.InvFade2), i_C.One);
    const __m128 poly = _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(i_C.Three, _mm_mul_ps(i_C.Two, t)));
    const __m128 w = _mm_andnot_ps(_mm_cmpgt_ps(d2, i_C.One), poly);
    const __m128i a32 = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(w, i_C.Opacity256), i_C.Half));
    // Each weight spread over its texel's four 16-bit channel lanes.
    const __m128i a16 = _mm_packs_epi32(a32, a32);
    const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
    const __m128i aLo = _mm_unpacklo_epi32(pairs, pairs), aHi = _mm_unpackhi_epi32(pairs, pairs);

    __m128i* p = reinterpret_cast<__m128i*>(i_P);
    const __m128i o = _mm_loadu_si128(p);
    const __m128i up = _mm_subs_epu8(i_C.Target, o), down = _mm_subs_epu8(o, i_C.Target);
    const __m128i mag = _mm_or_si128(up, down);
    // (|diff| × a + 128) >> 8 fits 16 bits unsigned; at least 1 wherever a > 0.
    __m128i sLo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(mag, i_C.Zero), aLo), i_C.Round), 8);
    __m128i sHi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(mag, i_C.Zero), aHi), i_C.Round), 8);
    sLo = _mm_max_epi16(sLo, _mm_and_si128(_mm_cmpgt_epi16(aLo, i_C.Zero), i_C.One16));
    sHi = _mm_max_epi16(sHi, _mm_and_si128(_mm_cmpgt_epi16(aHi, i_C.Zero), i_C.One16));
    const __m128i step = _mm_packus_epi16(sLo, sHi);
    const __m128i n = _mm_sub_epi8(_mm_add_epi8(o, _mm_min_epu8(step, up)), _mm_min_epu8(step, down));
    io_L.Count(o, n);
    NoteChanged(o, n, i_X, io_Min, io_Max);
    _mm_storeu_si128(p, n);
}
#endif

template <int N>
RowResult PaintRow(const RowJob& i_J, float i_Inner2, const CounterRange* i_R, std::int64_t* io_Deltas) {
    int mn = i_J.Xe + 1, mx = -1;
    int cs = i_J.Xe + 1, ce = i_J.Xe;
    // The core fills with the target only at full strength; a fainter core blends like the rim.
    if (int(i_J.Opacity256 + 0.5f) >= 256) FindCore(i_J, i_Inner2, cs, ce);
    Rgba8* const row = i_J.Row;
    const int xe = i_J.Xe;
#if defined(__SSE2__)
    Lanes<N> lanes(i_R);
    const RimConsts consts(i_J);
    int x = i_J.Xs;
    for (; x + 3 <= xe; x += 4) {
        if (x >= cs && x + 3 <= ce)
            CoreLane<N>(row + x, x, consts.Target, lanes, mn, mx);
        else
            RimLane<N>(row + x, x, consts, lanes, mn, mx);
    }
    if (x <= xe) {
        // The last few texels through a padded copy; padding equal to the target never changes.
        Rgba8 tail[4] = {i_J.Target, i_J.Target, i_J.Target, i_J.Target};
        const int n = xe - x + 1;
        std::copy(row + x, row + x + n, tail);
        RimLane<N>(tail, x, consts, lanes, mn, mx);
        std::copy(tail, tail + n, row + x);
    }
    int d[N > 0 ? N : 1] = {};
    lanes.Flush(d);
#else
    int d[N > 0 ? N : 1] = {};
    for (int x = i_J.Xs; x <= xe; ++x)
        ScalarTexel<N>(row, x, x >= cs && x <= ce ? 256 : WeightAt(i_J, x), i_J.Target, i_R, d, mn, mx);
#endif
    for (int k = 0; k < N; ++k) io_Deltas[k] += d[k];
    return {mn, mx};
}

} // namespace

PaintSurface::PaintSurface() = default;
PaintSurface::~PaintSurface() = default;

void PaintSurface::Awake() {
    Component::Awake();
    EnsureTexture();
    if (!m_SplatsPainted) PaintSplats();
}

void PaintSurface::OnEnable() {
    Component::OnEnable();
    PaintSystem::Of(GetEngine()).AddSurface(*this);
    // A floor drawn by a mesh renderer of this object shows the paint as its texture.
    if (auto* mesh = GetComponent<MeshRenderer>()) m_Shown = std::make_unique<PaintTexture>(*this, *mesh);
}

void PaintSurface::OnDisable() {
    Component::OnDisable();
    m_Shown.reset();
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
        ErrorReport::Error(where(), "resolution ", Width, " x ", Height, " is outside 1..", k_MaxResolution,
                           "; using ", w, " x ", h);
        Width = w;
        Height = h;
    }
    Vector2 size = Size;
    if (!ValidSize(size)) {
        ErrorReport::Error(where(), "Size (", Size.x, ", ", Size.y, ") must be positive; using 10 x 10");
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
    for (const PaintSplat& s : Splats)
        PaintDiscLocal(s.Center, s.Radius, s.RadiusZ > 0.f ? s.RadiusZ : s.Radius, s.Color, s.Hardness, 1.f);
}

void PaintSurface::SetResolution(int i_Width, int i_Height) {
    Width = i_Width;
    Height = i_Height;
    if (!HasAwoken() && m_W == 0) return; // Awake makes it
    Allocate();
    PaintSplats();
}

void PaintSurface::SetSize(Vector2 i_Size) {
    if (!ValidSize(i_Size)) {
        ErrorReport::Error("PaintSurface on '", GetGameObject().Path(), "': Size (", i_Size.x, ", ", i_Size.y,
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
    GrowDirty(i_X, i_Y, i_X, i_Y);
}

void PaintSurface::GrowDirty(int i_MinX, int i_MinY, int i_MaxX, int i_MaxY) {
    if (m_DirtyMaxX < m_DirtyMinX) {
        m_DirtyMinX = i_MinX, m_DirtyMaxX = i_MaxX, m_DirtyMinY = i_MinY, m_DirtyMaxY = i_MaxY;
        return;
    }
    m_DirtyMinX = std::min(m_DirtyMinX, i_MinX);
    m_DirtyMaxX = std::max(m_DirtyMaxX, i_MaxX);
    m_DirtyMinY = std::min(m_DirtyMinY, i_MinY);
    m_DirtyMaxY = std::max(m_DirtyMaxY, i_MaxY);
}

void PaintSurface::SetTexel(int i_X, int i_Y, Rgba8 i_Value) {
    EnsureTexture();
    if (i_X < 0 || i_Y < 0 || i_X >= m_W || i_Y >= m_H) return;
    Write(std::size_t(i_Y) * m_W + i_X, i_X, i_Y, i_Value);
}

void PaintSurface::PaintDiscLocal(Vector2 i_LocalXZ, float i_RadiusLocalX, float i_RadiusLocalZ,
                                  const Color& i_Color, float i_Hardness, float i_Opacity) {
    EnsureTexture();
    if (!Finite(i_LocalXZ.x) || !Finite(i_LocalXZ.y)) return;
    if (!(i_RadiusLocalX > 0 && Finite(i_RadiusLocalX)) || !(i_RadiusLocalZ > 0 && Finite(i_RadiusLocalZ)))
        return;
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
    CounterRange ranges[k_Fast];
    std::int64_t deltas[k_Fast] = {};
    for (std::size_t k = 0; k < fast; ++k) {
        std::uint8_t lo[4], hi[4];
        for (int ch = 0; ch < 4; ++ch) {
            lo[ch] = std::uint8_t(m_Counters[k]->RangeLow()[ch]);
            hi[ch] = std::uint8_t(lo[ch] + m_Counters[k]->RangeSpan()[ch]);
        }
        ranges[k] = {Rgba8{lo[0], lo[1], lo[2], lo[3]}.Bits(), Rgba8{hi[0], hi[1], hi[2], hi[3]}.Bits()};
    }
    std::vector<Rgba8> before;

    const float inner2 = hardness * hardness;
    RowJob job{nullptr,         0,     0, c.x, 1.f / rx, 0.f, inner2 < 1.f ? 1.f / (1.f - inner2) : 1e30f,
               opacity * 256.f, target};
    int minX = m_W, maxX = -1, minY = m_H, maxY = -1;
    auto paintSpan = [&](int i_Y) {
        if (counters > fast) before.assign(job.Row + job.Xs, job.Row + job.Xe + 1);
        RowResult r{};
        switch (fast) {
            case 0: r = PaintRow<0>(job, inner2, ranges, deltas); break;
            case 1: r = PaintRow<1>(job, inner2, ranges, deltas); break;
            case 2: r = PaintRow<2>(job, inner2, ranges, deltas); break;
            case 3: r = PaintRow<3>(job, inner2, ranges, deltas); break;
            default: r = PaintRow<4>(job, inner2, ranges, deltas); break;
        }
        for (std::size_t k = fast; k < counters; ++k)
            for (int x = job.Xs; x <= job.Xe; ++x)
                m_Counters[k]->OnTexelChanged(before[std::size_t(x - job.Xs)], job.Row[x]);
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
        const float span2 = 1.f - dy * dy; // (dx / rx)² allowed in this row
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
        job.Cx = float(x) + 0.5f; // at the texel centre: full weight
        job.Dy2 = 0.f;
        paintSpan(y);
    }
    for (std::size_t k = 0; k < fast; ++k) m_Counters[k]->m_Solid += deltas[k];
    if (maxX >= 0) GrowDirty(minX, minY, maxX, maxY);
}

void PaintSurface::PaintDisc(const Vector3& i_WorldPoint, float i_RadiusWorld, const Color& i_Color,
                             float i_Hardness, float i_Opacity) {
    const Transform& t = GetTransform();
    const Vector3 local = t.InverseTransformPoint(i_WorldPoint);
    const Vector3 scale = t.LossyScale();
    const float sx = std::abs(scale.x), sz = std::abs(scale.z);
    if (!(sx > 0) || !(sz > 0)) return;
    PaintDiscLocal({local.x, local.z}, i_RadiusWorld / sx, i_RadiusWorld / sz, i_Color, i_Hardness,
                   i_Opacity);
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
