/*
 * Keeps two lists of raw pointers, surfaces and counters, which it does not own, and walks them to
 * hash texels or sum examined counts. Adding appends and removing erases in place, so the hash
 * depends on the order of registration.
 */
#include "platform/paint/PaintSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/StateHasher.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSurface.h"

namespace th {

PaintSystem& PaintSystem::Of(Engine& i_Engine) { return i_Engine.GetOrAddSystem<PaintSystem>(); }

void PaintSystem::HashState(StateHasher& io_H) const {
    for (const PaintSurface* s : m_Surfaces) {
        // The size goes in first because the bytes alone are ambiguous: 2 × 8 and 4 × 4 surfaces
        // of one colour both give the same 64 bytes.
        io_H.Add(s->TexWidth());
        io_H.Add(s->TexHeight());
        static_assert(sizeof(Rgba8) == 4, "texels hash as their four bytes");
        io_H.Bytes(s->Data(), s->Texels().size() * sizeof(Rgba8));
    }
}

std::int64_t PaintSystem::TotalExamined() const {
    std::int64_t total = 0;
    for (const ColorCounter* c : m_Counters) total += c->Examined();
    return total;
}

namespace {
template <class T> void AddOnce(std::vector<T*>& io_List, T& i_Item) {
    // A repeated add leaves the item at its first position.
    if (std::find(io_List.begin(), io_List.end(), &i_Item) == io_List.end()) io_List.push_back(&i_Item);
}
template <class T> void RemoveOne(std::vector<T*>& io_List, T& i_Item) {
    auto it = std::find(io_List.begin(), io_List.end(), &i_Item);
    // Erasing, rather than swapping with the last item, keeps the order HashState walks.
    if (it != io_List.end()) io_List.erase(it);
}
} // namespace

void PaintSystem::AddSurface(PaintSurface& i_S) { AddOnce(m_Surfaces, i_S); }
void PaintSystem::RemoveSurface(PaintSurface& i_S) { RemoveOne(m_Surfaces, i_S); }
void PaintSystem::AddCounter(ColorCounter& i_C) { AddOnce(m_Counters, i_C); }
void PaintSystem::RemoveCounter(ColorCounter& i_C) { RemoveOne(m_Counters, i_C); }

} // namespace th
