/*
 * Reads the ad network's settings from inline text or JSON and writes them back as inline text.
 * Both forms reduce each setting to a key and a text value and hand them to Apply, so they share
 * the same names, ranges and messages. Settings that are not given keep the struct's defaults.
 * Errors travel outwards as std::invalid_argument: FromJson adds the file's path, and Parse adds
 * the option's name in front.
 */
#include "platform/sdk/ads/AdNetworkSettings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/RegularFile.h"

namespace th {

namespace {

// The "--ads: " prefix (and a file's name) are put on once, in Parse and ParseFile.
[[noreturn]] void Fail(const std::string& i_What) { throw std::invalid_argument(i_What); }

// Narrows the half-open range b..e from both ends; text that is all blanks ends with b equal to e
// and gives an empty string. The casts matter because std::isspace is undefined for negative char
// values.
std::string Trim(std::string_view i_Text) {
    std::size_t b = 0, e = i_Text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(i_Text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(i_Text[e - 1]))) --e;
    return std::string(i_Text.substr(b, e - b));
}

// A decimal number read to its end: no hexadecimal, no infinity, nothing that overflows a double.
double Number(const std::string& i_Key, const std::string& i_Value) {
    double v = 0;
    const char* end = i_Value.data() + i_Value.size();
    // from_chars ignores the locale and does not skip leading blanks. Both "1e-400" and "1e400"
    // come back as out of range; strtod tells them apart by giving about 0 for the first, which is
    // accepted, and a huge value for the second, which goes on to the refusal.
    const auto r = std::from_chars(i_Value.data(), end, v);
    // A number too small for a double reads as 0, as the JSON parser reads it; one too large is refused.
    if (r.ec == std::errc::result_out_of_range && r.ptr == end &&
        std::fabs(std::strtod(i_Value.c_str(), nullptr)) < 1)
        return 0;
    // "1.5s" is refused because reading stops before the s. "inf" and "nan" are read without an
    // error, so they need the isfinite test.
    if (i_Value.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        Fail(i_Key + " needs a number, got '" + i_Value + "'");
    return v;
}

// The range is checked on the double, before rounding: 1.00000001 is refused although it would
// become exactly 1 as a float.
float Share(const std::string& i_Key, const std::string& i_Value) {
    const double v = Number(i_Key, i_Value);
    if (v < 0 || v > 1) Fail(i_Key + " must be from 0 to 1, got '" + i_Value + "'");
    return static_cast<float>(v);
}

float Seconds(const std::string& i_Key, const std::string& i_Value) {
    const double v = Number(i_Key, i_Value);
    if (v < 0 || v > 3600) Fail(i_Key + " must be seconds from 0 to 3600, got '" + i_Value + "'");
    return static_cast<float>(v);
}

// The match is exact, so "TRUE" is refused. A JSON true arrives here as "true" and a JSON 1 as
// "1".
bool Flag(const std::string& i_Key, const std::string& i_Value) {
    if (i_Value == "1" || i_Value == "true" || i_Value == "on") return true;
    if (i_Value == "0" || i_Value == "false" || i_Value == "off") return false;
    Fail(i_Key + " needs 1 or 0 (true or false), got '" + i_Value + "'");
}

// Sets the one field the key names. A bad value throws before the assignment, so the field keeps
// its earlier value. A new key also has to be added to KnownKeys and ToString.
void Apply(AdNetworkSettings& io_S, const std::string& i_Key, const std::string& i_Value) {
    if (i_Key == "fill") {
        io_S.Fill = Share(i_Key, i_Value);
    } else if (i_Key == "latency") {
        io_S.Latency = Seconds(i_Key, i_Value);
    } else if (i_Key == "thread") {
        if (i_Value == "network")
            io_S.Thread = eAdNetworkThread::Network;
        else if (i_Value == "main")
            io_S.Thread = eAdNetworkThread::Main;
        else
            Fail("thread must be 'network' or 'main', got '" + i_Value + "'");
    } else if (i_Key == "load_fail") {
        io_S.LoadFail = Share(i_Key, i_Value);
    } else if (i_Key == "display_fail") {
        io_S.DisplayFail = Share(i_Key, i_Value);
    } else if (i_Key == "seed") {
        // A double holds every 32-bit integer exactly, so the whole-number test is reliable: "7.0"
        // passes and "7.5" does not. The range has to be checked before the cast, which is
        // undefined for values that do not fit.
        const double v = Number(i_Key, i_Value);
        if (v < 0 || v > 4294967295.0 || v != std::floor(v))
            Fail("seed must be a whole number from 0 to 4294967295, got '" + i_Value + "'");
        io_S.Seed = static_cast<std::uint32_t>(v);
    } else if (i_Key == "autoclose") {
        io_S.AutoClose = Seconds(i_Key, i_Value);
    } else if (i_Key == "close_after") {
        io_S.CloseAfter = Seconds(i_Key, i_Value);
    } else if (i_Key == "reward_after") {
        io_S.RewardAfter = Seconds(i_Key, i_Value);
    } else if (i_Key == "banner_refresh") {
        io_S.BannerRefresh = Seconds(i_Key, i_Value);
    } else if (i_Key == "debugger") {
        io_S.Debugger = Flag(i_Key, i_Value);
    } else {
        Fail("unknown setting '" + i_Key + "' (known: " + AdNetworkSettings::KnownKeys() + ")");
    }
}

// Cuts the text at its commas. In "fill=0.8, seed=7" the comma is at 8, so the first piece is
// "fill=0.8" and the next starts at 9, losing its blank to Trim.
AdNetworkSettings ParseInline(std::string_view i_Text) {
    AdNetworkSettings s;
    std::set<std::string> seen;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = i_Text.find(',', start);
        const std::string trimmed = Trim(
            i_Text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // Also catches a trailing comma: start then equals the text's length and the last piece is
        // empty. Empty text fails here too; Parse returns the defaults before getting this far.
        if (trimmed.empty())
            Fail("empty setting in '" + std::string(i_Text) + "' (write key=value,key=value)");
        // Only the first '=' separates; later ones belong to the value. An empty value passes here
        // and is left for Apply to refuse.
        const std::size_t eq = trimmed.find('=');
        if (eq == std::string::npos) Fail("setting '" + trimmed + "' needs a value (key=value)");
        const std::string key = Trim(std::string_view(trimmed).substr(0, eq));
        const std::string value = Trim(std::string_view(trimmed).substr(eq + 1));
        if (key.empty()) Fail("setting '" + trimmed + "' has no name");
        // Compared after trimming, so "fill=1,fill =0" counts as a repeat.
        if (!seen.insert(key).second) Fail("setting '" + key + "' is given twice");
        Apply(s, key, value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return s;
}

std::string JsonValueText(const std::string& i_Key, const nlohmann::json& i_V) {
    if (i_V.is_string()) return i_V.get<std::string>();
    if (i_V.is_boolean()) return i_V.get<bool>() ? "true" : "false"; // as the inline form writes them
    if (i_V.is_number()) {
        // 17 significant digits bring back the same double when Number reads the text: 0.8 becomes
        // 0.80000000000000004. The largest seed, 4294967295, is written in full without an
        // exponent.
        std::ostringstream s;
        s.precision(17);
        s << i_V.get<double>();
        return s.str();
    }
    Fail(i_Key + " needs a number, a text or true/false");
}

} // namespace

AdNetworkSettings AdNetworkSettings::FromJson(std::string_view i_Text, const std::string& i_Path) {
    // The keys of each object being read, innermost last: a key given twice is refused, as the
    // inline form refuses it, not silently replaced by the later one.
    std::vector<std::set<std::string>> keys;
    // Only the first repeat is kept, and it is reported once parsing is over, so a file that is
    // also malformed gets the syntax error instead.
    std::string twice;
    const nlohmann::json::parser_callback_t track = [&](int, nlohmann::json::parse_event_t i_Event,
                                                        nlohmann::json& i_Value) {
        using E = nlohmann::json::parse_event_t;
        // Each object has its own set, so the same key in two different nested objects is no
        // repeat.
        if (i_Event == E::object_start) keys.emplace_back();
        if (i_Event == E::object_end && !keys.empty()) keys.pop_back();
        if (i_Event == E::key && !keys.empty() && !keys.back().insert(i_Value.get<std::string>()).second &&
            twice.empty())
            twice = i_Value.get<std::string>();
        // Returning false would drop the value from the document.
        return true;
    };
    nlohmann::json doc;
    try {
        // Every parser error, an overflowing number's "out of range" among them.
        doc = nlohmann::json::parse(i_Text, track);
    } catch (const nlohmann::json::exception& e) {
        Fail("the settings file '" + i_Path + "' is not valid JSON: " + e.what());
    }
    if (!twice.empty()) Fail(i_Path + ": setting '" + twice + "' is given twice");
    if (!doc.is_object()) Fail("the settings file '" + i_Path + "' must hold one JSON object");
    AdNetworkSettings s;
    // nlohmann::json keeps its keys sorted, so with several bad settings the error names the first
    // in key order, not in file order.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        try {
            // A JSON string is not trimmed as an inline value is: " 0.8" is refused as a number.
            Apply(s, it.key(), JsonValueText(it.key(), it.value()));
        } catch (const std::invalid_argument& e) { Fail(i_Path + ": " + e.what()); }
    }
    return s;
}

AdNetworkSettings AdNetworkSettings::FromInline(std::string_view i_Text) { return ParseInline(i_Text); }

namespace {
// Adds the path to read errors here; FromJson does so for errors in the content.
AdNetworkSettings ParseFile(const std::string& i_Path) {
    std::string text, error;
    if (!RegularFile::Read(i_Path, AdNetworkSettings::k_MaxFileBytes, text, error))
        Fail("the settings file '" + i_Path + "' " + error);
    return AdNetworkSettings::FromJson(text, i_Path);
}
} // namespace

const char* AdNetworkSettings::KnownKeys() {
    return "fill, latency, thread, load_fail, display_fail, seed, autoclose, close_after, reward_after, "
           "banner_refresh, debugger";
}

// Trims first, so blanks around a file name do not hide its ending.
AdNetworkSettings AdNetworkSettings::Parse(std::string_view i_Text) {
    const std::string text = Trim(i_Text);
    if (text.empty()) return {};
    try {
        // The ending is tested first, so "a=b.json" is a file despite its '='. A lone "fill" has
        // no '=' and is looked for as a file too.
        if (text.ends_with(".json") || text.find('=') == std::string::npos) return ParseFile(text);
        return ParseInline(text);
    } catch (const std::invalid_argument& e) { Fail(std::string("--ads: ") + e.what()); }
}

// Parse can read the result back. Floats are written with the stream's default six significant
// digits, so 0.1234567 comes out as 0.123457; the seed is an integer and keeps every digit.
std::string AdNetworkSettings::ToString() const {
    std::ostringstream s;
    s << "fill=" << Fill << ",latency=" << Latency
      << ",thread=" << (Thread == eAdNetworkThread::Main ? "main" : "network") << ",load_fail=" << LoadFail
      << ",display_fail=" << DisplayFail << ",seed=" << Seed << ",autoclose=" << AutoClose
      << ",close_after=" << CloseAfter << ",reward_after=" << RewardAfter
      << ",banner_refresh=" << BannerRefresh << ",debugger=" << (Debugger ? 1 : 0);
    return s.str();
}

} // namespace th
