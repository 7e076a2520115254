/*
 * Checks names, keys, values and ids against each service's limits, and goes on after a breach
 * instead of stopping at the first. Shared helpers append to the caller's list, so breaches come
 * out in the order the checks run. Lengths go through CharacterCount, which works on code points,
 * while the character rules look at single bytes and accept ASCII only. No state is kept between
 * calls, so they can come in any order.
 */
#include "platform/sdk/analytics/AnalyticsLimits.h"

#include <algorithm>

namespace th {

namespace {
// Plain ranges give the same answer in every locale and accept negative char values, which
// std::isalnum does not: UTF-8 bytes above 0x7F are negative where char is signed.
bool IsAsciiAlnum(char i_C) {
    return (i_C >= 'a' && i_C <= 'z') || (i_C >= 'A' && i_C <= 'Z') || (i_C >= '0' && i_C <= '9');
}
bool IsFacebookFirstChar(char i_C) { return IsAsciiAlnum(i_C) || i_C == '_'; }
bool IsFacebookNameChar(char i_C) { return IsAsciiAlnum(i_C) || i_C == '_' || i_C == '-' || i_C == ' '; }
bool IsGameAnalyticsChar(char i_C) {
    return IsAsciiAlnum(i_C) || std::string_view(" -_.()!?").find(i_C) != std::string_view::npos;
}
// Continuation bytes have the form 10xxxxxx, so the top two bits decide: 0xA9 & 0xC0 is 0x80, a
// continuation, while 0xC3 & 0xC0 is 0xC0, the start of a character.
bool IsContinuationByte(char i_C) { return (static_cast<unsigned char>(i_C) & 0xC0) == 0x80; }
std::string Quoted(std::string_view i_Text) { return "\"" + std::string(i_Text) + "\""; }
std::string Count(std::size_t i_N) { return std::to_string(i_N); }
} // namespace

// A valid character has exactly one byte that is not a continuation, so counting those counts
// characters: "é" is the bytes C3 A9 and gives 1.
std::size_t AnalyticsLimits::CharacterCount(std::string_view i_Text) {
    return static_cast<std::size_t>(
        std::count_if(i_Text.begin(), i_Text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The result is a view into i_Text and is valid only as long as that text.
std::string_view AnalyticsLimits::FirstCharacters(std::string_view i_Text, std::size_t i_Max) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < i_Text.size(); ++i) {
        if (IsContinuationByte(i_Text[i])) continue;
        // The cut falls where the first character too many begins, so the last one kept is whole.
        // With a limit of 2, "aéb" (61 C3 A9 62) stops at index 3 and returns "aé".
        if (seen == i_Max) return i_Text.substr(0, i);
        ++seen;
    }
    return i_Text;
}

void AnalyticsLimits::CheckNameLength(std::string_view i_Name, std::size_t i_Max, const char* i_Service,
                                      std::vector<LimitBreach>& o_Breaches) {
    const std::size_t length = CharacterCount(i_Name);
    // The maximum itself is allowed: with k_AppsFlyerNameMax, 45 characters pass and 46 are
    // reported.
    if (length == 0 || length > i_Max)
        o_Breaches.push_back({"name_length", "event name " + Quoted(i_Name) + " has " + Count(length) +
                                                 " characters; " + i_Service + " takes 1 to " +
                                                 Count(i_Max)});
}

// Serves event names, parameter keys and user property keys. i_RulePrefix tells names from keys in
// the rule ("name_length", "key_length"), and i_What says which kind it was in the detail. One
// identifier can give both a length and a character breach.
void AnalyticsLimits::CheckFacebookIdentifier(std::string_view i_Id, const char* i_What,
                                              const char* i_RulePrefix,
                                              std::vector<LimitBreach>& o_Breaches) {
    const std::string what = std::string(i_What) + " " + Quoted(i_Id);
    const std::string prefix = i_RulePrefix;
    const std::size_t length = CharacterCount(i_Id);
    if (length == 0 || length > k_FacebookNameMax)
        o_Breaches.push_back(
            {prefix + "_length", what + " has " + Count(length) + " characters; Facebook takes 1 to 40"});
    // all_of holds for an empty text and front() may not be called on one, so an empty identifier
    // gets the length breach alone. "-shop" passes the first test, since '-' is allowed inside,
    // and fails the second.
    if (!std::all_of(i_Id.begin(), i_Id.end(), IsFacebookNameChar) ||
        (!i_Id.empty() && !IsFacebookFirstChar(i_Id.front())))
        o_Breaches.push_back({prefix + "_characters",
                              what + " has characters other than letters, digits, '_', '-' and spaces, or "
                                     "starts with other than a letter, a digit or '_'"});
}

void AnalyticsLimits::CheckFacebookValues(const AnalyticsParams& i_Params, const char* i_What,
                                          std::vector<LimitBreach>& o_Breaches) {
    for (const AnalyticsParam& p : i_Params) {
        CheckFacebookIdentifier(p.Key, i_What, "key", o_Breaches);
        // Numbers keep length 0 and so pass; only text values have a limit.
        const auto* text = std::get_if<std::string>(&p.Value);
        const std::size_t length = text ? CharacterCount(*text) : 0;
        if (length > k_FacebookValueMax)
            o_Breaches.push_back({"value_length", std::string(i_What) + " " + Quoted(p.Key) +
                                                      " has a value of " + Count(length) +
                                                      " characters; Facebook takes at most 100"});
    }
}

std::vector<LimitBreach> AnalyticsLimits::Facebook(std::string_view i_Name, const AnalyticsParams& i_Params) {
    std::vector<LimitBreach> out;
    CheckFacebookIdentifier(i_Name, "event name", "name", out);
    if (i_Params.Size() > k_FacebookParamsMax)
        out.push_back({"parameter_count", Count(i_Params.Size()) + " parameters; Facebook takes at most 25"});
    CheckFacebookValues(i_Params, "parameter", out);
    return out;
}

std::vector<LimitBreach> AnalyticsLimits::FacebookUserProperties(const AnalyticsParams& i_Properties) {
    std::vector<LimitBreach> out;
    if (i_Properties.Size() > k_FacebookUserPropertiesMax)
        out.push_back(
            {"property_count", Count(i_Properties.Size()) + " user properties; Facebook takes at most 100"});
    CheckFacebookValues(i_Properties, "user property", out);
    return out;
}

// Checks each part between colons as it is found, and the number of parts last. Empty parts count:
// "a::b" has 3 parts, and the second breaks the length rule.
void AnalyticsLimits::CheckParts(std::string_view i_Id, std::size_t i_MaxParts, const char* i_What,
                                 std::vector<LimitBreach>& o_Breaches) {
    std::size_t parts = 0;
    std::size_t begin = 0;
    while (true) {
        // find gives npos when no colon is left; min turns that into the end of the text, which is
        // also what ends the loop.
        const std::size_t end = std::min(i_Id.find(':', begin), i_Id.size());
        const std::string_view part = i_Id.substr(begin, end - begin);
        ++parts;
        const std::string what = std::string(i_What) + " part " + Count(parts) + " " + Quoted(part);
        const std::size_t length = CharacterCount(part);
        if (length == 0 || length > k_GameAnalyticsPartMax)
            o_Breaches.push_back(
                {"part_length", what + " has " + Count(length) + " characters; GameAnalytics takes 1 to 32"});
        if (!std::all_of(part.begin(), part.end(), IsGameAnalyticsChar))
            o_Breaches.push_back(
                {"part_characters", what + " has characters other than letters, digits, spaces and -_.()!?"});
        if (end == i_Id.size()) break;
        // After a trailing colon, begin equals the size of the text, where substr still gives an
        // empty part: "a:" has the parts "a" and "", and the second is reported.
        begin = end + 1;
    }
    if (parts > i_MaxParts)
        o_Breaches.push_back({"part_count", std::string(i_What) + " " + Quoted(i_Id) + " has " +
                                                Count(parts) + " parts; GameAnalytics takes 1 to " +
                                                Count(i_MaxParts)});
}

std::vector<LimitBreach> AnalyticsLimits::GameAnalyticsDesign(std::string_view i_EventId) {
    std::vector<LimitBreach> out;
    // An empty id is one empty part, so it is reported for its length.
    CheckParts(i_EventId, k_GameAnalyticsDesignPartsMax, "design event", out);
    return out;
}

std::vector<LimitBreach> AnalyticsLimits::GameAnalyticsProgression(std::string_view i_Progression) {
    std::vector<LimitBreach> out;
    CheckParts(i_Progression, k_GameAnalyticsProgressionPartsMax, "progression", out);
    return out;
}

std::vector<LimitBreach>
AnalyticsLimits::GameAnalyticsDimensionList(std::string_view i_Which,
                                            const std::vector<std::string>& i_Values) {
    std::vector<LimitBreach> out;
    const std::string list = "custom dimension list " + std::string(i_Which);
    if (i_Values.size() > k_GameAnalyticsDimensionValuesMax)
        out.push_back({"dimension_count",
                       list + " has " + Count(i_Values.size()) + " values; GameAnalytics takes at most 20"});
    // The values are checked even when the list is already too long.
    for (const std::string& v : i_Values) {
        const std::size_t length = CharacterCount(v);
        if (length == 0 || length > k_GameAnalyticsPartMax)
            out.push_back({"dimension_length", list + " value " + Quoted(v) + " has " + Count(length) +
                                                   " characters; GameAnalytics takes 1 to 32"});
    }
    return out;
}

std::vector<LimitBreach>
AnalyticsLimits::GameAnalyticsDimension(std::string_view i_Which, std::string_view i_Value,
                                        const std::vector<std::string>& i_Available) {
    // The match is exact, case included. With an empty i_Available, every value but the empty one
    // is a breach.
    if (i_Value.empty() || std::find(i_Available.begin(), i_Available.end(), i_Value) != i_Available.end())
        return {};
    return {{"dimension_value", "custom dimension " + std::string(i_Which) + " " + Quoted(i_Value) +
                                    " is not among the " + Count(i_Available.size()) +
                                    " values the client was given"}};
}

std::vector<LimitBreach> AnalyticsLimits::AppsFlyer(std::string_view i_Name,
                                                    const AnalyticsParams& i_Values) {
    std::vector<LimitBreach> out;
    CheckNameLength(i_Name, k_AppsFlyerNameMax, "AppsFlyer", out);
    // Each value that is not text gets a breach of its own, named by its key.
    for (const AnalyticsParam& p : i_Values)
        if (!std::holds_alternative<std::string>(p.Value))
            out.push_back(
                {"value_type", "value " + Quoted(p.Key) + " is a number; AppsFlyer takes text values"});
    return out;
}

std::vector<LimitBreach> AnalyticsLimits::AppMetrica(std::string_view i_Name,
                                                     const AnalyticsParams& i_Params) {
    std::vector<LimitBreach> out;
    CheckNameLength(i_Name, k_AppMetricaNameMax, "AppMetrica", out);
    // Gives one breach at most, however many parameters there are.
    if (i_Params.Contains(""))
        out.push_back({"key_length", "a parameter has an empty key; AppMetrica takes none"});
    return out;
}

} // namespace th
