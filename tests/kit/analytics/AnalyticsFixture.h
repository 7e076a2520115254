#pragma once
// A managers root with storage, remote settings, a stand-in game manager, the analytics manager and
// the interaction manager with a five-star rate-us popup, over an in-memory preference store and
// the analytics SDK's memory log. Driven frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ads/AdsManager.h"
#include "kit/analytics/AnalyticsManager.h"
#include "kit/config/GameSettings.h"
#include "kit/core/Managers.h"
#include "kit/engagement/InteractionManager.h"
#include "kit/engagement/StorePageOpener.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/sdk/analytics/AnalyticsSdk.h"
#include "tests/kit/ads/FakeMediation.h"
#include "tests/support/AnalyticsPrinting.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/StandInStorageManager.h"

// The kit's managers name the game's class; here it adds nothing.
class GameManager : public VelmoraSDKSlim::GameManagerV1::GameManagerBase {};

namespace VelmoraSDKSlim::test {

using Strings = std::vector<std::string>;

class AnalyticsFixture : public ::testing::Test {
protected:
    static std::unique_ptr<GameSettings> MakeSettings(GameSettings*& o_Settings) {
        auto settings = std::make_unique<GameSettings>();
        settings->General.GooglePlayId = "com.velmora.tidyhand";
        o_Settings = settings.get();
        return settings;
    }

    void SetUp() override {
        m_Remote = m_Flow.Add<RemoteSettingsManager>("RemoteSettings");
        m_Analytics = m_Flow.Add<AnalyticsManager>("Analytics");
        m_Game = m_Flow.Add<::GameManager>("GameManager");
        m_Interaction = m_Flow.Add<InteractionManager>("Interaction");
        // The ads manager over an adapter that shows at once, so a test sees each interstitial shown.
        m_Ads = m_Flow.Add<AdsManager>("Ads");
        m_Ads->ShowInterstitialPreview = false;
        m_Adapter = m_Engine.CreateObject("Adapter", &m_Ads->GetGameObject())
                        ->AddComponent<th::test::FakeMediation>();
        m_Ads->IMediationNetwork = m_Adapter;
        m_Root->Ads = m_Ads;
        m_Popup = BuildPopup(&m_Interaction->GetGameObject());
        m_Interaction->RateUsPopup = m_Popup;
        m_Root->RemoteSettings = m_Remote;
        m_Root->Analytics = m_Analytics;
        m_Root->GameManager = m_Game;
        m_Root->InteractionManager = m_Interaction;
        StorePageOpener::Of(m_Engine).SetUrlOpener(&m_Urls);
    }

    // Canvas root (off) > panel with five star buttons (each a star image) and Yes, No, Later.
    RateUsPopUp* BuildPopup(th::GameObject* i_Parent) {
        th::GameObject* canvas = m_Engine.CreateObject("RateUsCanvas", i_Parent);
        canvas->SetActive(false);
        canvas->AddComponent<th::RectTransform>();
        auto* popup = canvas->AddComponent<RateUsPopUp>();
        popup->CanvasRoot = canvas->AddComponent<th::Canvas>();
        auto& schema = th::AssetDatabase::Of(m_Engine).Add(std::make_unique<RateUsPopupSchema>());
        popup->SelectedSchema = static_cast<RateUsPopupSchema*>(&schema);
        th::GameObject* row = m_Engine.CreateObject("Stars", canvas);
        for (int i = 0; i < 5; ++i) {
            th::GameObject* star = m_Engine.CreateObject("Star" + std::to_string(i + 1), row);
            star->AddComponent<th::RectTransform>();
            popup->Stars.push_back(star->AddComponent<th::Image>());
            popup->StarsButtons.push_back(star->AddComponent<th::Button>());
        }
        auto button = [&](const char* i_Name) {
            th::GameObject* b = m_Engine.CreateObject(i_Name, canvas);
            b->AddComponent<th::RectTransform>();
            b->AddComponent<th::Image>();
            return b->AddComponent<th::Button>();
        };
        popup->ButtonYes = button("Yes");
        popup->ButtonNo = button("No");
        popup->ButtonLater = button("Later");
        return popup;
    }

    void Boot() { m_Flow.Boot(); }
    void Step(float i_Seconds = 1.f / 60) { m_Engine.Step(i_Seconds); }
    // Frames of 0.1 s (a frame's game time is capped) until i_Seconds have passed.
    void StepFor(float i_Seconds) {
        for (int i = 0; i < static_cast<int>(i_Seconds * 10 + 0.5f); ++i) Step(0.1f);
    }
    // Boot plus the frame on which the Facebook client finishes starting.
    void BootReady() {
        Boot();
        Step();
    }

    th::AnalyticsSdk& Sdk() { return th::AnalyticsSdk::Of(m_Engine); }
    const std::vector<th::AnalyticsRecord>& Records() { return Sdk().Memory()->Records(); }
    void ClearRecords() { Sdk().Memory()->Clear(); }
    std::vector<th::AnalyticsRecord> Of(th::eAnalyticsService i_Service) {
        std::vector<th::AnalyticsRecord> out;
        for (const auto& r : Records())
            if (r.Service == i_Service) out.push_back(r);
        return out;
    }
    Strings Names(th::eAnalyticsService i_Service) {
        Strings out;
        for (const auto& r : Of(i_Service)) out.push_back(r.Name);
        return out;
    }
    static th::AnalyticsValue Text(const char* i_Text) { return std::string(i_Text); }
    static th::AnalyticsValue Int(std::int64_t i_Value) { return i_Value; }

    th::Engine m_Engine;
    GameSettings* m_Settings = nullptr;
    th::test::ManagersRoot<StorageManager> m_Flow{m_Engine, MakeSettings(m_Settings)};
    th::IPreferenceStore& m_Store = m_Flow.Store;
    th::RecordingUrlOpener m_Urls;
    Managers* m_Root = m_Flow.Root;
    StorageManager* m_Storage = m_Flow.Storage;
    RemoteSettingsManager* m_Remote = nullptr;
    AnalyticsManager* m_Analytics = nullptr;
    ::GameManager* m_Game = nullptr;
    InteractionManager* m_Interaction = nullptr;
    RateUsPopUp* m_Popup = nullptr;
    AdsManager* m_Ads = nullptr;
    th::test::FakeMediation* m_Adapter = nullptr;
};

} // namespace VelmoraSDKSlim::test
