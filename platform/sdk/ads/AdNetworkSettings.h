#pragma once
// How the simulated ad network behaves: how often it fills, how slow it is, how often it fails,
// on which thread it reports, and how long its test ads stay up. Written as "key=value,..." or as
// a JSON file holding one object with the same keys:
//
//   fill=0.8,latency=1.5,thread=network,display_fail=0.1,seed=7
//   {"fill": 0.8, "latency": 1.5, "thread": "network"}
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace th {

enum class eAdNetworkThread { Network = 0, Main = 1 };

struct AdNetworkSettings {
    /// Largest settings file read.
    static constexpr std::size_t k_MaxFileBytes = 1u << 20;

    /// Share of loads (banner, interstitial, rewarded) that get an ad, 0..1.
    float Fill = 1;
    /// Seconds (real time) from a request to the network's report of it.
    float Latency = 0.5f;
    /// Where the reports are delivered: the network's own thread, or the main thread at frame start.
    eAdNetworkThread Thread = eAdNetworkThread::Network;
    /// Share of loads that fail with a network error, 0..1 (taken before the fill).
    float LoadFail = 0;
    /// Share of shows that fail to display, 0..1.
    float DisplayFail = 0;
    /// Seed of the network's dice; the same seed and requests give the same answers.
    std::uint32_t Seed = 1;
    /// Seconds after which the viewer closes each full-screen ad, as soon as the ad lets them
    /// (interstitials once their close button shows, rewarded ads once they paid out); 0: never.
    float AutoClose = 0;
    /// Seconds before an interstitial shows its close button.
    float CloseAfter = 3;
    /// Seconds a rewarded ad must be watched to pay out.
    float RewardAfter = 5;
    /// Seconds between banner reloads; a failed banner load retries after as long. 0: never.
    float BannerRefresh = 30;
    /// Open the mediation debugger as soon as the SDK has started.
    bool Debugger = false;

    /// Parses inline settings or, when the text names a file (it ends in ".json" or holds no '='),
    /// that file. Throws std::invalid_argument naming the setting, the value or the file at fault.
    /// An empty text gives the defaults.
    static AdNetworkSettings Parse(std::string_view i_Text);
    /// The two forms Parse reads, from text (i_Path names the file in messages). Throw
    /// std::invalid_argument as Parse does, without the "--ads: " in front.
    static AdNetworkSettings FromJson(std::string_view i_Text, const std::string& i_Path);
    static AdNetworkSettings FromInline(std::string_view i_Text);
    /// The settings in the inline form, every key given.
    std::string ToString() const;
    /// The keys Parse knows, comma-separated.
    static const char* KnownKeys();
};

} // namespace th
