/*
 * Checks event names, ids and parameters against fixed limits and returns what breaks them, as
 * rule names with readable details. The checks keep no state and do not stop at the first breach,
 * so one input can yield several entries. Facebook and AppsFlyer names are tested whole, while
 * both GameAnalytics checks split their id at ':' in CheckParts and differ just in the allowed
 * part count and the label used in the details.
 */
#include "platform/sdk/analytics/AnalyticsLimits.h"

#include <algorithm>

namespace th {

namespace {
// Explicit ranges keep the answer independent of the locale; bytes outside ASCII, such as those of
// an accented UTF-8 letter, fail.
bool IsAsciiAlnum(char i_C) {
    return (i_C >= 'a' && i_C <= 'z') || (i_C >= 'A' && i_C <= 'Z') || (i_C >= '0' && i_C <= '9');
}
bool IsFacebookNameChar(char i_C) { return IsAsciiAlnum(i_C) || i_C == '_' || i_C == '-' || i_C == ' '; }
bool IsGameAnalyticsChar(char i_C) {
    return IsAsciiAlnum(i_C) || std::string_view(" -_.()!?").find(i_C) != std::string_view::npos;
}
std::string Quoted(std::string_view i_Text) { return "\"" + std::string(i_Text) + "\""; }
} // namespace

std::vector<LimitBreach> AnalyticsLimits::Facebook(std::string_view i_Name, const AnalyticsParams& i_Params) {
    std::vector<LimitBreach> out;
    if (i_Name.empty() || i_Name.size() > k_FacebookNameMax)
        out.push_back({"name_length", "event name " + Quoted(i_Name) + " has " +
                                          std::to_string(i_Name.size()) +
                                          " characters; Facebook takes 1 to 40"});
    // all_of is true for an empty range, so an empty name is reported for its length alone.
    if (!std::all_of(i_Name.begin(), i_Name.end(), IsFacebookNameChar))
        out.push_back(
            {"name_characters", "event name " + Quoted(i_Name) +
                                    " has characters other than letters, digits, '_', '-' and spaces"});
    if (i_Params.Size() > k_FacebookParamsMax)
        out.push_back(
            {"parameter_count", std::to_string(i_Params.Size()) + " parameters; Facebook takes at most 25"});
    for (const AnalyticsParam& p : i_Params) {
        // A value of another type gives a null pointer here and is skipped, since the limit
        // applies to text.
        const auto* text = std::get_if<std::string>(&p.Value);
        if (text && text->size() > k_FacebookValueMax)
            out.push_back({"value_length", "parameter " + Quoted(p.Key) + " has a value of " +
                                               std::to_string(text->size()) +
                                               " characters; Facebook takes at most 100"});
    }
    return out;
}

// Walks the id part by part and appends to o_Breaches. "level::7" has three parts, and the empty
// second one gives a part_length breach naming part 2. An empty id counts as one empty part.
void AnalyticsLimits::CheckParts(std::string_view i_Id, std::size_t i_MaxParts, const char* i_What,
                                 std::vector<LimitBreach>& o_Breaches) {
    std::size_t parts = 0;
    std::size_t begin = 0;
    while (true) {
        // Without a further ':' find gives npos, the largest size_t, and min turns that into the
        // end of the id.
        const std::size_t end = std::min(i_Id.find(':', begin), i_Id.size());
        const std::string_view part = i_Id.substr(begin, end - begin);
        ++parts;
        if (part.empty() || part.size() > k_GameAnalyticsPartMax)
            o_Breaches.push_back({"part_length", std::string(i_What) + " part " + std::to_string(parts) +
                                                     " " + Quoted(part) + " has " +
                                                     std::to_string(part.size()) +
                                                     " characters; GameAnalytics takes 1 to 32"});
        if (!std::all_of(part.begin(), part.end(), IsGameAnalyticsChar))
            o_Breaches.push_back({"part_characters", std::string(i_What) + " part " + std::to_string(parts) +
                                                         " " + Quoted(part) +
                                                         " has characters other than letters, digits, "
                                                         "spaces and -_.()!?"});
        // Tested after the part is checked, so a trailing ':' still yields a last, empty part: for
        // "a:" begin becomes 2, equal to the size, which substr accepts.
        if (end == i_Id.size()) break;
        begin = end + 1;
    }
    // Compared after the loop, so parts beyond the limit are checked too: a design id of six valid
    // parts gets this one breach.
    if (parts > i_MaxParts)
        o_Breaches.push_back({"part_count", std::string(i_What) + " " + Quoted(i_Id) + " has " +
                                                std::to_string(parts) + " parts; GameAnalytics takes 1 to " +
                                                std::to_string(i_MaxParts)});
}

std::vector<LimitBreach> AnalyticsLimits::GameAnalyticsDesign(std::string_view i_EventId) {
    std::vector<LimitBreach> out;
    CheckParts(i_EventId, k_GameAnalyticsDesignPartsMax, "design event", out);
    return out;
}

std::vector<LimitBreach> AnalyticsLimits::GameAnalyticsProgression(std::string_view i_Progression) {
    std::vector<LimitBreach> out;
    CheckParts(i_Progression, k_GameAnalyticsProgressionPartsMax, "progression", out);
    return out;
}

// Length is the one rule here; characters are not checked.
std::vector<LimitBreach> AnalyticsLimits::AppsFlyer(std::string_view i_Name) {
    std::vector<LimitBreach> out;
    if (i_Name.empty() || i_Name.size() > k_AppsFlyerNameMax)
        out.push_back({"name_length", "event name " + Quoted(i_Name) + " has " +
                                          std::to_string(i_Name.size()) +
                                          " characters; AppsFlyer takes 1 to 45"});
    return out;
}

} // namespace th
