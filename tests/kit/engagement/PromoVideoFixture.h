#pragma once
// An engine whose persistent folder is a fresh temporary one, and a video player that waits for
// its decoder, for the two promotion video components.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/device/MemoryPreferenceStore.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/TempDir.h"

namespace VelmoraSDKSlim::test {

class PromoVideoFixture : public ::testing::Test {
protected:
    PromoVideoFixture() {
        m_Engine.AddSystem<th::PreferencesSystem>(std::make_unique<th::MemoryPreferenceStore>(),
                                                  m_Dir.Path());
        m_Host = m_Engine.CreateObject("Promo");
        m_Host->SetActive(false); // the components are set up before their hooks run
        m_Screen = m_Engine.CreateObject("Screen", m_Host);
        m_Screen->SetActive(false);
        m_Player = m_Host->AddComponent<th::VideoPlayer>();
        m_Player->PlayOnAwake = false;
        m_Player->WaitForDecoder = true;
    }
    void Step(float i_Seconds = 1.f / 60) { m_Engine.Step(i_Seconds); }
    /// The built-in promotion video's text, as shipped.
    static std::string BuiltInText() {
        return Read(std::filesystem::path(TH_ASSETS_DIR) / "promo/videoad.base64.txt");
    }
    static std::string Read(const std::filesystem::path& i_File) {
        std::ifstream in(i_File, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t FilesInDataFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_Dir.Path()),
                                                      std::filesystem::directory_iterator()));
    }

    th::test::TempDir m_Dir;
    th::Engine m_Engine;
    th::GameObject* m_Host = nullptr;
    th::GameObject* m_Screen = nullptr;
    th::VideoPlayer* m_Player = nullptr;
};

} // namespace VelmoraSDKSlim::test
