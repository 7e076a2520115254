/*
 * Tests the offsets and counts in a TrueType file against its length before the font is used.
 * Check runs a Checker over the bytes: the table directory is read first, because the later steps
 * look their tables up in it, then the header fields that fix the glyph count and location format,
 * then glyphs, character map and kerning. A fault in a required part throws from Reader::Need and
 * ends up as the result's Error. A fault in the kerning tables only leaves their flag false.
 */
#include "platform/ui/TrueTypeCheck.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace th {

namespace {

// Reads big-endian fields at absolute offsets, every read checked against the file's end.
struct Reader {
    // A view, not a copy: the caller's bytes must outlive the reader.
    std::span<const unsigned char> B;
    bool Has(std::uint64_t i_At, std::uint64_t i_Length) const {
        // Compares by subtraction so that a huge length cannot wrap round. In a 100-byte file, 2
        // bytes at 98 pass, while 4 bytes at 98 fail because only 2 remain.
        return i_At <= B.size() && i_Length <= B.size() - i_At;
    }
    std::uint16_t U16(std::uint64_t i_At) const {
        Need(Has(i_At, 2), "a field lies past the end of the file");
        return std::uint16_t(B[i_At] << 8 | B[i_At + 1]);
    }
    std::int16_t S16(std::uint64_t i_At) const { return std::int16_t(U16(i_At)); }
    std::uint32_t U32(std::uint64_t i_At) const { return std::uint32_t(U16(i_At)) << 16 | U16(i_At + 2); }
    // The text completes a sentence about the font, such as "it has no 'cmap' table", and becomes
    // the Error that Check returns.
    static void Need(bool i_Ok, const std::string& i_What) {
        if (!i_Ok) throw std::runtime_error(i_What);
    }
};

// Packs a tag in the byte order U32 reads, so tags compare as integers: "true" is 0x74727565. The
// string needs at least four characters.
constexpr std::uint32_t Tag(const char* i_T) {
    return std::uint32_t(i_T[0]) << 24 | std::uint32_t(i_T[1]) << 16 | std::uint32_t(i_T[2]) << 8 |
           std::uint32_t(i_T[3]);
}

// More points than this in one glyph, composites expanded, is no glyph a label draws.
constexpr std::uint64_t k_MaxGlyphPoints = 1u << 16;
// Bounds the recursion between Glyph and CompositeGlyph, and so the stack it uses.
constexpr int k_MaxCompositeDepth = 16;

// Offset 0 stands for an absent table, since the font header occupies the start of the file.
struct Table {
    std::uint64_t Offset = 0, Length = 0;
    explicit operator bool() const { return Offset != 0; }
};

// Made for one Run on one file. The steps leave their findings in the members, so their order
// matters.
class Checker {
public:
    explicit Checker(std::span<const unsigned char> i_Bytes) : r{i_Bytes} {}

    TrueTypeCheck::Result Run() {
        TrueTypeCheck::Result out;
        Directory();
        for (const char* name : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            Reader::Need(static_cast<bool>(Find(name)), std::string("it has no '") + name + "' table");
        const Table head = Find("head"), maxp = Find("maxp"), hhea = Find("hhea");
        // These lengths cover the fixed offsets read below: the furthest reads end at byte 52 of
        // head, 6 of maxp and 36 of hhea.
        Reader::Need(head.Length >= 54 && maxp.Length >= 6 && hhea.Length >= 36,
                     "its head, maxp or hhea table is too short");
        const std::uint16_t unitsPerEm = r.U16(head.Offset + 18);
        Reader::Need(unitsPerEm >= 16 && unitsPerEm <= 16384, "its units per em are out of range");
        // Format 1 stores glyph locations as 32-bit offsets, format 0 as 16-bit halves;
        // GlyphOffset depends on this.
        m_LongLoca = r.S16(head.Offset + 50) == 1;
        Reader::Need(r.S16(head.Offset + 50) == 0 || m_LongLoca, "its glyph index format is unknown");
        m_Glyphs = r.U16(maxp.Offset + 4);
        Reader::Need(m_Glyphs > 0, "it has no glyphs");
        const std::uint32_t longMetrics = r.U16(hhea.Offset + 34);
        Reader::Need(longMetrics > 0, "it has no horizontal metrics");
        // The first longMetrics glyphs take 4 bytes each and the rest 2. With 100 glyphs and 80
        // long metrics that is 320 + 40 = 360 bytes.
        Reader::Need(r.Has(Find("hmtx").Offset,
                           4ull * longMetrics + 2ull * (m_Glyphs > longMetrics ? m_Glyphs - longMetrics : 0)),
                     "its horizontal metrics run past the end of the file");
        // Needs m_Glyphs and m_LongLoca, so it must follow the header reads above.
        Glyphs();
        CharacterMap();
        out.KernUsable = Kern();
        out.GposUsable = Gpos();
        out.GlyphCount = int(m_Glyphs);
        return out;
    }

private:
    void Directory() {
        Reader::Need(r.Has(0, 12), "it is shorter than a font header");
        const std::uint32_t version = r.U32(0);
        Reader::Need(version != Tag("ttcf"), "font collections are not supported");
        Reader::Need(version != Tag("OTTO"), "CFF outlines are not supported, only TrueType ones");
        Reader::Need(version == 0x00010000u || version == Tag("true"), "it is not a TrueType font");
        const std::uint16_t count = r.U16(4);
        Reader::Need(r.Has(12, 16ull * count), "its table directory runs past the end of the file");
        for (std::uint32_t i = 0; i < count; ++i) {
            // Records of 16 bytes follow a 12-byte header, with the offset at +8 and the length at
            // +12. Record 2 starts at 44.
            const std::uint64_t rec = 12 + 16ull * i;
            const Table t{r.U32(rec + 8), r.U32(rec + 12)};
            // Later code relies on this for whole tables, for example when a glyph is only checked
            // against the glyph table's length.
            Reader::Need(r.Has(t.Offset, t.Length), "a table runs past the end of the file");
            m_Tables.push_back({r.U32(rec), t});
        }
    }
    // The first table of the tag, as stb_truetype finds it.
    Table Find(const char* i_Tag) const {
        for (const auto& [tag, t] : m_Tables)
            if (tag == Tag(i_Tag)) return t;
        // The empty table tests false, which is how optional tables are recognised as missing.
        return {};
    }

    std::uint64_t GlyphOffset(std::uint32_t i_Glyph) const {
        // Relative to the glyph table, not the file. A short entry of 150 means byte 300.
        return m_LongLoca ? r.U32(m_Loca.Offset + 4ull * i_Glyph)
                          : 2ull * r.U16(m_Loca.Offset + 2ull * i_Glyph);
    }

    void Glyphs() {
        m_Loca = Find("loca");
        m_Glyf = Find("glyf");
        // There is one entry more than there are glyphs, because a glyph ends where the next one
        // starts.
        Reader::Need(r.Has(m_Loca.Offset, (m_Glyphs + 1ull) * (m_LongLoca ? 4 : 2)),
                     "its glyph locations run past the end of the file");
        // Rising offsets, together with the check on the last one below, put each glyph's byte
        // range inside the glyph table.
        for (std::uint32_t g = 0; g < m_Glyphs; ++g)
            Reader::Need(GlyphOffset(g) <= GlyphOffset(g + 1), "its glyph locations go backwards");
        Reader::Need(GlyphOffset(m_Glyphs) <= m_Glyf.Length, "a glyph lies past the end of the glyph table");
        m_State.assign(m_Glyphs, 0);
        m_Points.assign(m_Glyphs, 0);
        for (std::uint32_t g = 0; g < m_Glyphs; ++g) Glyph(g, 0);
    }

    // The points a glyph draws, composites expanded, once its every byte is checked.
    std::uint64_t Glyph(std::uint32_t i_Glyph, int i_Depth) {
        // A component shared by many composites is walked once and its point count reused, which
        // keeps the work from multiplying.
        if (m_State[i_Glyph] == 2) return m_Points[i_Glyph];
        // State 1 here means the glyph is still being walked further up the call chain, so
        // following it again would never end.
        Reader::Need(m_State[i_Glyph] == 0, "a composite glyph contains itself");
        Reader::Need(i_Depth <= k_MaxCompositeDepth, "composite glyphs nest too deep");
        m_State[i_Glyph] = 1;
        const std::uint64_t start = m_Glyf.Offset + GlyphOffset(i_Glyph);
        const std::uint64_t end = m_Glyf.Offset + GlyphOffset(i_Glyph + 1);
        std::uint64_t points = 0;
        // Equal offsets mean a glyph without an outline, such as a space. It counts as 0 points,
        // as does one with 0 contours.
        if (end > start) {
            // The header is the contour count and four bounding box values, 2 bytes each.
            Reader::Need(end - start >= 10, "a glyph is shorter than its header");
            const int contours = r.S16(start);
            if (contours > 0)
                points = SimpleGlyph(start, end, contours);
            else if (contours < 0)
                points = CompositeGlyph(start, end, i_Depth);
        }
        Reader::Need(points <= k_MaxGlyphPoints, "a glyph has too many points");
        m_State[i_Glyph] = 2;
        m_Points[i_Glyph] = points;
        return points;
    }

    std::uint64_t SimpleGlyph(std::uint64_t i_Start, std::uint64_t i_End, int i_Contours) {
        std::uint64_t p = i_Start + 10;
        // Room for one 2-byte end point per contour plus the 2-byte instruction length, so the
        // reads up to the flags stay inside the glyph.
        Reader::Need(p + 2ull * i_Contours + 2 <= i_End, "a glyph's contours run past its end");
        int last = -1;
        for (int c = 0; c < i_Contours; ++c, p += 2) {
            const int endPoint = r.U16(p);
            Reader::Need(endPoint > last, "a glyph's contour ends go backwards");
            last = endPoint;
        }
        // End points are indices that rise strictly, so the last one gives the total: ends 3 and 7
        // mean 8 points.
        const std::uint64_t n = std::uint64_t(last) + 1;
        // A length leading past the glyph is caught by the first flag check, because n is at least
        // 1 here.
        p += 2 + r.U16(p); // the instructions
        std::uint64_t coordinates = 0;
        for (std::uint64_t i = 0; i < n;) {
            Reader::Need(p < i_End, "a glyph's flags run past its end");
            const unsigned char flags = r.B[p++];
            std::uint64_t repeat = 1;
            // Bit 8 says that the next byte holds how many more points share these flags.
            if (flags & 8) {
                Reader::Need(p < i_End, "a glyph's flags run past its end");
                repeat += r.B[p++];
            }
            // A repeat count reaching beyond the last point is cut, so coordinates are counted for
            // n points exactly.
            const std::uint64_t take = std::min(repeat, n - i);
            // x takes 1 byte with bit 2, none with bit 16 alone, otherwise 2; y does the same with
            // bits 4 and 32. Flags 10 with a repeat byte of 4 cover 5 points: 5 bytes of x and 10
            // of y.
            coordinates += take * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
            coordinates += take * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
            i += take;
        }
        Reader::Need(p + coordinates <= i_End, "a glyph's coordinates run past its end");
        return n;
    }

    std::uint64_t CompositeGlyph(std::uint64_t i_Start, std::uint64_t i_End, int i_Depth) {
        std::uint64_t p = i_Start + 10, points = 0;
        for (bool more = true; more;) {
            Reader::Need(p + 4 <= i_End, "a composite glyph runs past its end");
            const std::uint16_t flags = r.U16(p), component = r.U16(p + 2);
            p += 4;
            // stb_truetype places components by offsets only.
            Reader::Need((flags & 2) != 0, "a composite glyph places a component by matching points");
            // The offsets are two words or two bytes, and the transform after them is one, two or
            // four 2-byte values. Flags 0x2B give 4 + 4 + 2 = 10 bytes for the component, with
            // another one following.
            p += (flags & 1) ? 4 : 2;
            p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            Reader::Need(p <= i_End, "a composite glyph runs past its end");
            // A component index outside the font is passed over and adds no points.
            if (component < m_Glyphs) points += Glyph(component, i_Depth + 1);
            // Tested after each component so the sum stops growing early: two uses of a
            // 40000-point component make 80000, over the limit of 65536.
            Reader::Need(points <= k_MaxGlyphPoints, "a glyph has too many points");
            more = (flags & 0x20) != 0;
        }
        return points;
    }

    // The subtable stb_truetype picks (the last Unicode one) and everything its lookup reads.
    void CharacterMap() {
        const Table cmap = Find("cmap");
        const std::uint16_t count = r.U16(cmap.Offset + 2);
        Reader::Need(r.Has(cmap.Offset + 4, 8ull * count), "its character maps run past the end of the file");
        std::uint64_t map = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t rec = cmap.Offset + 4 + 8ull * i;
            const std::uint16_t platform = r.U16(rec), encoding = r.U16(rec + 2);
            // There is no break after a match, so a later Unicode record replaces an earlier one.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                map = (cmap.Offset + r.U32(rec + 4)) & 0xffffffffu; // stb adds in 32 bits
        }
        Reader::Need(map != 0, "it has no Unicode character map");
        // Each format keeps its size in a different field, so the extent to check is worked out
        // per format.
        const std::uint16_t format = r.U16(map);
        switch (format) {
            case 0: {
                const std::uint16_t bytes = r.U16(map + 2);
                Reader::Need(bytes >= 6 && r.Has(map, bytes),
                             "its character map runs past the end of the file");
                break;
            }
            case 6:
                // A 10-byte header, then 2 bytes for each glyph counted at +8.
                Reader::Need(r.Has(map + 10, 2ull * r.U16(map + 8)),
                             "its character map runs past the end of the file");
                break;
            case 4: SegmentMap(map); break;
            case 12:
            case 13:
                // A 16-byte header, then groups of 12 bytes: 3 groups need 36 more.
                Reader::Need(r.Has(map + 16, 12ull * r.U32(map + 12)),
                             "its character map runs past the end of the file");
                break;
            default:
                throw std::runtime_error("its character map has format " + std::to_string(format) +
                                         ", which is not supported");
        }
    }

    void SegmentMap(std::uint64_t i_Map) {
        // The field holds twice the segment count, which is why an odd value is refused.
        const std::uint32_t segments = r.U16(i_Map + 6) / 2u;
        Reader::Need(segments > 0 && r.U16(i_Map + 6) % 2 == 0, "its character map has no segments");
        // The binary search stays inside the segments only when these agree with their count.
        std::uint32_t power = 1, log = 0;
        while (power * 2 <= segments) power *= 2, ++log;
        // For 5 segments, power is 4 and log is 2, so the three fields must be 8, 2 and 2.
        Reader::Need(r.U16(i_Map + 8) == 2 * power && r.U16(i_Map + 10) == log &&
                         r.U16(i_Map + 12) == 2 * segments - 2 * power,
                     "its character map's search fields do not match its segments");
        // Four arrays of 2 bytes per segment, plus 2 padding bytes after the first.
        Reader::Need(r.Has(i_Map + 14, 2 + 8ull * segments),
                     "its character map runs past the end of the file");
        // The order is ends, padding, starts, deltas, ranges; the step of 4 bytes per segment
        // skips both starts and deltas.
        const std::uint64_t ends = i_Map + 14, starts = ends + 2 + 2ull * segments,
                            ranges = starts + 4ull * segments;
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint16_t first = r.U16(starts + 2ull * s), last = r.U16(ends + 2ull * s);
            const std::uint16_t range = r.U16(ranges + 2ull * s);
            // A range of 0 means the glyph comes from the delta without an array, and a reversed
            // segment matches no character.
            if (range == 0 || first > last) continue;
            // The range counts from its own position in the file. A segment from 65 to 90 reads 26
            // entries, 52 bytes.
            Reader::Need(r.Has(ranges + 2ull * s + range, 2ull * (last - first + 1)),
                         "its character map's glyph array runs past the end of the file");
        }
    }

    bool Kern() const {
        const Table kern = Find("kern");
        // A missing table also answers false: there is nothing to use.
        if (!kern || !r.Has(kern.Offset, 12)) return false;
        if (r.U16(kern.Offset + 2) < 1 || r.U16(kern.Offset + 8) != 1) return true; // stb reads no pairs
        // Pairs start at +18 and take 6 bytes each, with their count at +10.
        return r.Has(kern.Offset + 18, 6ull * r.U16(kern.Offset + 10));
    }

    // Every read of stb_truetype's pair kerning (lookup type 2, formats 1 and 2), for any glyph.
    bool Gpos() const {
        const Table gpos = Find("GPOS");
        if (!gpos) return false;
        // Reads past the end throw as they do elsewhere, but are caught here so that bad kerning
        // does not refuse the font.
        try {
            const std::uint64_t g = gpos.Offset;
            if (r.U16(g) != 1 || r.U16(g + 2) != 0) return true; // stb stops at the version
            const std::uint64_t list = g + r.U16(g + 8);
            for (std::uint32_t i = 0, n = r.U16(list); i < n; ++i) {
                const std::uint64_t lookup = list + r.U16(list + 2 + 2ull * i);
                const std::uint16_t type = r.U16(lookup), subtables = r.U16(lookup + 4);
                if (type != 2) continue;
                for (std::uint32_t s = 0; s < subtables; ++s)
                    if (!PairSubtable(lookup + r.U16(lookup + 6 + 2ull * s))) return false;
            }
            return true;
        } catch (const std::runtime_error&) { return false; }
    }

    // True means that the reads stay inside the file, even where the subtable gives no kerning.
    // Failures show as false or as an exception, and Gpos treats both alike.
    bool PairSubtable(std::uint64_t i_Table) const {
        const std::uint16_t format = r.U16(i_Table);
        const std::int64_t maxCoverage = CoverageMax(i_Table + r.U16(i_Table + 2));
        if (maxCoverage < 0 || (format != 1 && format != 2)) return true;
        if (r.U16(i_Table + 4) != 4 || r.U16(i_Table + 6) != 0) return true; // stb reads no more
        if (format == 1) {
            const std::uint16_t sets = r.U16(i_Table + 8);
            // The offset and the count are read for any coverage index, before the check on sets.
            for (std::int64_t k = 0; k <= maxCoverage; ++k) {
                const std::uint64_t set = i_Table + r.U16(i_Table + 10 + 2ull * k);
                const std::uint16_t pairs = r.U16(set);
                // Each pair record is a 2-byte glyph and a 2-byte advance.
                if (k < sets && !r.Has(set + 2, 4ull * pairs)) return false;
            }
            return true;
        }
        ClassMax(i_Table + r.U16(i_Table + 8));
        ClassMax(i_Table + r.U16(i_Table + 10));
        // One 2-byte value for each combination of first and second class: 10 by 20 classes need
        // 400 bytes.
        return r.Has(i_Table + 16, 2ull * r.U16(i_Table + 12) * r.U16(i_Table + 14));
    }

    // The highest index a coverage table answers, or -1 when stb reads it as answering none.
    std::int64_t CoverageMax(std::uint64_t i_Coverage) const {
        const std::uint16_t format = r.U16(i_Coverage), count = r.U16(i_Coverage + 2);
        if (format == 1) {
            Reader::Need(r.Has(i_Coverage + 4, 2ull * count), "coverage past the end");
            // Format 1 lists glyphs and answers with the position in the list, so 5 glyphs give at
            // most 4 and an empty list gives -1.
            return std::int64_t(count) - 1;
        }
        if (format != 2) return -1;
        Reader::Need(r.Has(i_Coverage + 4, 6ull * count), "coverage past the end");
        std::int64_t max = -1;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t rec = i_Coverage + 4 + 6ull * i;
            // A range answers its start index plus the distance from its first glyph: glyphs 30 to
            // 39 from index 12 reach 21. Reversed ranges are skipped.
            const std::int64_t span = std::int64_t(r.U16(rec + 2)) - r.U16(rec);
            if (span >= 0) max = std::max(max, std::int64_t(r.U16(rec + 4)) + span);
        }
        return max;
    }

    // Returns nothing; a table that runs past the end throws, and formats other than 1 and 2 are
    // passed over.
    void ClassMax(std::uint64_t i_Class) const {
        const std::uint16_t format = r.U16(i_Class);
        if (format == 1) Reader::Need(r.Has(i_Class + 6, 2ull * r.U16(i_Class + 4)), "classes past the end");
        if (format == 2) Reader::Need(r.Has(i_Class + 4, 6ull * r.U16(i_Class + 2)), "classes past the end");
    }

    Reader r;
    // Kept in file order with duplicates, which the first-match lookup in Find depends on.
    std::vector<std::pair<std::uint32_t, Table>> m_Tables;
    bool m_LongLoca = false;
    Table m_Loca, m_Glyf; // looked up once: every glyph reads both
    std::uint32_t m_Glyphs = 0;
    std::vector<unsigned char> m_State; // 0 unchecked, 1 being checked, 2 checked
    // Indexed by glyph; an entry counts only once that glyph's state is 2.
    std::vector<std::uint64_t> m_Points;
};

} // namespace

TrueTypeCheck::Result TrueTypeCheck::Check(std::span<const unsigned char> i_Bytes) {
    try {
        return Checker(i_Bytes).Run();
    } catch (const std::runtime_error& e) {
        // A fresh result, so beside the error both kerning flags are false and the glyph count is
        // 0.
        Result out;
        out.Error = e.what();
        return out;
    }
}

} // namespace th
