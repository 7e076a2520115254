#include "kit/remoteconfig/RemoteConfigSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "kit/core/AnalyticsSignals.h"
#include "kit/remoteconfig/FirebaseRemoteConfigBase.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/device/HttpClient.h"

namespace VelmoraSDKSlim {

namespace {

using Json = nlohmann::json;

// The member's value in the parameter's kind, or false when the kinds differ.
bool Convert(const Json& i_J, std::string& o_V) {
    if (!i_J.is_string()) return false;
    o_V = i_J.get<std::string>();
    return true;
}
bool Convert(const Json& i_J, int32_t& o_V) {
    // The parser stores 4 as unsigned and -4 as signed, so both are handled; 3000000000 exceeds
    // 2147483647 and is refused here, while 4.0 is a floating number and fails the integer test
    // below.
    if (i_J.is_number_unsigned()) {
        const auto v = i_J.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        o_V = static_cast<int32_t>(v);
        return true;
    }
    if (!i_J.is_number_integer()) return false;
    const auto v = i_J.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    o_V = static_cast<int32_t>(v);
    return true;
}
[[maybe_unused]] bool Convert(const Json& i_J, float& o_V) {
    if (!i_J.is_number()) return false;
    const double v = i_J.get<double>();
    // Written as a negated test so that NaN fails as well; 1e39 is refused.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false; // too large for a float
    o_V = static_cast<float>(v);
    return true;
}
bool Convert(const Json& i_J, bool& o_V) {
    if (!i_J.is_boolean()) return false;
    o_V = i_J.get<bool>();
    return true;
}

const char* KindName(const std::string&) { return "a string"; }
const char* KindName(int32_t) { return "a 32-bit integer"; }
[[maybe_unused]] const char* KindName(float) { return "a number"; }
const char* KindName(bool) { return "a boolean"; }

} // namespace

void RemoteConfigSource::Result::Set(bool i_Failed, std::string i_Document, std::string i_Error) {
    {
        // The fields change together under the lock, and the waiter is woken after its release so
        // that it need not block on the mutex again.
        std::lock_guard lock(Mutex);
        IsFailed = i_Failed;
        Document = std::move(i_Document);
        Error = std::move(i_Error);
        IsReady = true;
    }
    Ready.notify_all();
}

RemoteConfigSource::RemoteConfigSource() = default;
RemoteConfigSource::~RemoteConfigSource() { JoinFileReaders(); }

// Each reads at most k_MaxDocumentBytes of a regular file, so the wait is short.
void RemoteConfigSource::JoinFileReaders() {
    m_FileReaders.clear(); // each finishes its read first
    m_FileReaders.clear();
}

bool RemoteConfigSource::IsUrl(std::string_view i_Source) {
    auto startsWith = [&](std::string_view i_Prefix) {
        if (i_Source.size() < i_Prefix.size()) return false;
        for (std::size_t i = 0; i < i_Prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(i_Source[i])) != i_Prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void RemoteConfigSource::Start() {
    th::Component::Start();
    if (Source.empty()) return;
    // Attached before the raise, because the remote settings manager answers that signal by
    // starting a fetch.
    RemoteSettingsManager::Instance()->FirebaseRemoteConfig.SetSource(this);
    AnalyticsSignals::OnFirebaseInitializedEvent.Raise();
}

void RemoteConfigSource::Fetch(FirebaseRemoteConfigBase& i_Config, FirebaseRemoteConfigUpdatedEvent i_Done) {
    auto outcome = std::make_shared<Result>();
    m_Pending.push_back({&i_Config, std::move(i_Done), outcome});
    if (Source.empty()) {
        outcome->Set(true, {}, "no source is set");
    } else if (IsUrl(Source)) {
        if (!m_Http) m_Http = std::make_unique<th::HttpClient>();
        // A field from a data file: kept between a millisecond and ten minutes (NaN too).
        const float seconds = std::isnan(RequestTimeoutSeconds) ? 10.f : RequestTimeoutSeconds;
        const auto timeout =
            std::chrono::milliseconds(static_cast<long long>(std::clamp(seconds, 0.001f, 600.f) * 1000.f));
        // Runs on the HTTP worker: only the shared result is touched there.
        m_Http->Get(
            Source,
            [outcome](th::HttpResponse i_Response) {
                if (!i_Response.Error.empty())
                    outcome->Set(true, {}, i_Response.Error);
                else if (!i_Response.Ok())
                    outcome->Set(true, {}, "HTTP status " + std::to_string(i_Response.Status));
                else
                    outcome->Set(false, i_Response.BodyText(), {});
            },
            timeout, k_MaxDocumentBytes);
    } else {
        std::string path = Source;
        if (path.rfind("file://", 0) == 0) path.erase(0, 7);
        // Off the main thread: even a regular file may sit on a slow disk or network share.
        m_FileReaders.push_back(std::make_unique<th::BackgroundWork>([outcome, path] {
            std::string text, error;
            const bool ok = th::RegularFile::Read(path, k_MaxDocumentBytes, text, error);
            outcome->Set(!ok, std::move(text), std::move(error));
        }));
        m_FileReaders.back()->Wake();
    }
}

void RemoteConfigSource::Update() {
    th::Component::Update();
    if (m_Pending.empty()) return;
    // Only the fetches ready now are handled, each looked up again before it runs: a completion may
    // start another fetch (it waits for the next step), or drop fetches by Forget or by destroying
    // this source.
    std::vector<std::shared_ptr<Result>> ready;
    for (const PendingFetch& f : m_Pending) {
        std::lock_guard lock(f.Outcome->Mutex);
        if (f.Outcome->IsReady) ready.push_back(f.Outcome);
    }
    for (const std::shared_ptr<Result>& outcome : ready) {
        // Matched by result rather than by position, since completions can change the queue; ready
        // keeps each result alive, so its address cannot be reused by a newer fetch.
        auto it = std::find_if(m_Pending.begin(), m_Pending.end(),
                               [&](const PendingFetch& f) { return f.Outcome == outcome; });
        if (it == m_Pending.end()) continue;
        PendingFetch f = std::move(*it);
        // Taken out of the queue before Done runs, so a completion that calls Fetch or Forget
        // cannot invalidate the entry in use.
        m_Pending.erase(it);
        bool changed = false;
        if (f.Outcome->IsFailed)
            th::ErrorReport::Warning("Remote config \"", Source, "\" could not be read (", f.Outcome->Error,
                                     "); stored values kept");
        else
            changed = Apply(*f.Config, f.Outcome->Document, Source);
        if (f.Done) f.Done(changed);
    }
}

void RemoteConfigSource::OnDestroy() {
    th::Component::OnDestroy();
    m_Pending.clear();
    m_Http.reset(); // aborts the transfer in progress; its completion only touches the shared result
    JoinFileReaders();
}

void RemoteConfigSource::Forget(const FirebaseRemoteConfigBase& i_Config) {
    std::erase_if(m_Pending, [&](const PendingFetch& f) { return f.Config == &i_Config; });
}

bool RemoteConfigSource::WaitForPendingFetches(std::chrono::milliseconds i_Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + i_Timeout;
    for (auto& reader : m_FileReaders) reader->Finish(); // bounded reads; without threads they run here
    for (const PendingFetch& f : m_Pending) {
        std::unique_lock lock(f.Outcome->Mutex);
        if (!f.Outcome->Ready.wait_until(lock, deadline, [&] { return f.Outcome->IsReady; })) return false;
    }
    return true;
}

bool RemoteConfigSource::Apply(FirebaseRemoteConfigBase& i_Config, std::string_view i_Document,
                               std::string_view i_Origin) {
    Json doc;
    try {
        doc = Json::parse(i_Document);
    } catch (const Json::exception& e) {
        th::ErrorReport::Warning("Remote config \"", i_Origin, "\" is not valid JSON (", e.what(),
                                 "); stored values kept");
        return false;
    }
    if (!doc.is_object()) {
        th::ErrorReport::Warning("Remote config \"", i_Origin, "\" is not a JSON object but ",
                                 doc.type_name(), "; stored values kept");
        return false;
    }
    th::IPreferenceStore& store = PreferenceStore::Current();
    bool changed = false;
    i_Config.ForEachValue([&](auto& i_Value) {
        auto member = doc.find(i_Value.Key);
        if (member == doc.end()) return;
        // Its type selects the Convert and KindName overloads, so the parameter and not the
        // document decides which kind is accepted.
        typename std::decay_t<decltype(i_Value)>::ValueType incoming{};
        if (!Convert(*member, incoming)) {
            th::ErrorReport::Warning("Remote config \"", i_Origin, "\": \"", i_Value.Key, "\" should be ",
                                     KindName(incoming), " but is ", member->type_name(), "; skipped");
            return;
        }
        // Take a string parameter with default "a", no entry and a fetched "a": differs is false,
        // the entry is still written, and the result reports no change.
        const bool differs = !(i_Value.Value() == incoming);
        // An absent entry is written too, so the fetched value outlasts a later change of default.
        if (differs || !store.HasKey(i_Value.Key)) i_Value.SetValue(incoming);
        changed = changed || differs;
    });
    return changed;
}

} // namespace VelmoraSDKSlim
