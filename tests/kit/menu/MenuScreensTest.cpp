// The menu layer: the registry by class name, the three-step open and close reported to the
// manager, the game reset, the extended button's events and the HUD manager's relays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/gameflow/GameManagerBase.h"
#include "kit/menu/ExtendedButton.h"
#include "kit/menu/HUDManager.h"
#include "kit/menu/MenuManager.h"
#include "kit/menu/MenuScreenBase.h"
#include "kit/menu/MenuScreensRefs.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {
using namespace VelmoraSDKSlim;
using namespace VelmoraSDKSlim::MenuManagerV1;

// Opens, closes and resets menu screens through a manager, and feeds pointer input to a HUD
// button, comparing the order of the resulting calls. For the menus, a recording manager and a
// recording screen class append to this one list, so steps of both sides appear in a single
// sequence. The list is global and outlives each test, so SetUp empties it, and tests clear it
// again before the action they examine. The button tests use their own fixture with screen, input
// and UI systems and keep their own lists.
std::vector<std::string> g_Steps; // every step and manager hook, in order

// Each hook runs the base first and records afterwards, so a line in the list means that the
// manager's own bookkeeping for that step is done.
class RecordingMenuManager : public MenuManager {
public:
    void OnMenu_ScreenOpenStart(MenuScreenBase& s) override {
        MenuManager::OnMenu_ScreenOpenStart(s);
        g_Steps.push_back("manager OpenStart " + s.GetGameObject().Name());
    }
    void OnMenu_ScreenOpenEnd(MenuScreenBase& s) override {
        MenuManager::OnMenu_ScreenOpenEnd(s);
        g_Steps.push_back("manager OpenEnd " + s.GetGameObject().Name());
    }
    void OnMenu_ScreenCloseStart(MenuScreenBase& s) override {
        MenuManager::OnMenu_ScreenCloseStart(s);
        g_Steps.push_back("manager CloseStart " + s.GetGameObject().Name());
    }
    void OnMenu_ScreenCloseEnd(MenuScreenBase& s) override {
        MenuManager::OnMenu_ScreenCloseEnd(s);
        g_Steps.push_back("manager CloseEnd " + s.GetGameObject().Name());
    }
};

// Records before calling the base, the reverse of the manager above, so that a step is listed
// ahead of anything the base goes on to trigger.
class ShopScreen : public MenuScreenBase {
public:
    void OnScreenOpenStart() override {
        g_Steps.push_back("OnScreenOpenStart");
        MenuScreenBase::OnScreenOpenStart();
    }
    void OpenAnim() override {
        g_Steps.push_back("OpenAnim");
        MenuScreenBase::OpenAnim();
    }
    void OnScreenCloseStart() override {
        g_Steps.push_back("OnScreenCloseStart");
        MenuScreenBase::OnScreenCloseStart();
    }
    void CloseAnim() override {
        g_Steps.push_back("CloseAnim");
        MenuScreenBase::CloseAnim();
    }
};
// Overrides nothing, so opening or closing it leaves just the manager's lines in the list. It also
// gives the registry a second class name.
class SettingsScreen : public MenuScreenBase {};

class MenuScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Steps.clear();
        m_Manager = m_Engine.CreateObject("MenuManager")->AddComponent<RecordingMenuManager>();
    }
    // A registry with: Shop A, (inactive) Settings, a group holding Shop B, built before it wakes.
    MenuScreensRefs* BuildRegistry() {
        th::GameObject* root = m_Engine.CreateObject("Screens");
        // The root stays inactive until the whole tree exists; a registry that woke earlier would
        // miss the screens added after it.
        root->SetActive(false);
        m_ShopA = m_Engine.CreateObject("Shop A", root)->AddComponent<ShopScreen>();
        th::GameObject* settings = m_Engine.CreateObject("Settings", root);
        m_Settings = settings->AddComponent<SettingsScreen>();
        // Makes this screen the opposite of the shops on a game reset: it is shown instead of
        // hidden.
        m_Settings->HideOnReset = false;
        settings->SetActive(false);
        th::GameObject* group = m_Engine.CreateObject("Group", root);
        m_ShopB = m_Engine.CreateObject("Shop B", group)->AddComponent<ShopScreen>();
        auto* refs = root->AddComponent<MenuScreensRefs>();
        root->SetActive(true);
        // Drops anything recorded while the tree woke, so tests start from an empty list.
        g_Steps.clear();
        return refs;
    }
    th::Engine m_Engine;
    RecordingMenuManager* m_Manager = nullptr;
    ShopScreen* m_ShopA = nullptr;
    ShopScreen* m_ShopB = nullptr;
    SettingsScreen* m_Settings = nullptr;
};

} // namespace

TEST_F(MenuScreensTest, RegistryFilesScreensByClassNameFirstInHierarchyOrderWinning) {
    MenuScreensRefs* refs = BuildRegistry();
    EXPECT_EQ(m_Manager->MenuScreensRefs.Get(), refs);
    std::vector<std::pair<std::string, MenuScreenBase*>> listed;
    for (auto& [name, screen] : refs->MenuScreenList) listed.emplace_back(name, screen.Get());
    const std::vector<std::pair<std::string, MenuScreenBase*>> expected = {{"ShopScreen", m_ShopA},
                                                                           {"SettingsScreen", m_Settings}};
    EXPECT_EQ(listed, expected); // the inactive one counts; Shop B came second and was dropped

    m_ShopA->GetGameObject().SetActive(false);
    // The lookup is by class name, but the manager records the object's name: asking for
    // "ShopScreen" adds "Shop A".
    m_Manager->OpenMenuScreen("ShopScreen");
    EXPECT_TRUE(m_ShopA->GetGameObject().ActiveSelf());
    EXPECT_EQ(m_Manager->OpenedScreens, std::vector<std::string>{"Shop A"});

    // This list is separate from the one by class name. It has one slot per direct child, so Shop
    // A and Settings fill slots 0 and 1, and the group gives an empty slot 2 although Shop B lies
    // below it.
    refs->reloadScreensList();
    ASSERT_EQ(refs->ScreensList.size(), 3u); // one per direct child; the group holds none
    EXPECT_EQ(refs->ScreensList[1].Get(), m_Settings);
    EXPECT_FALSE(refs->ScreensList[2]);
    // Hiding has to step over the empty slot left by the group.
    refs->HideAllScreens();
    EXPECT_FALSE(m_ShopA->GetGameObject().ActiveSelf());
}

TEST_F(MenuScreensTest, OpeningTwiceRecordsTwiceAndOneCloseRemovesOne) {
    BuildRegistry();
    m_ShopA->Open();
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"OnScreenOpenStart", "manager OpenStart Shop A", "OpenAnim",
                                                 "manager OpenEnd Shop A"}));
    // Opening a screen that is already open is not filtered out, so its name is now recorded
    // twice.
    m_ShopA->Open();
    EXPECT_EQ(m_Manager->OpenedScreens, (std::vector<std::string>{"Shop A", "Shop A"}));
    g_Steps.clear();
    // Closing takes away one of the two records but hides the object at once.
    m_Manager->CloseMenuScreen("ShopScreen");
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"OnScreenCloseStart", "manager CloseStart Shop A",
                                                 "CloseAnim", "manager CloseEnd Shop A"}));
    EXPECT_FALSE(m_ShopA->GetGameObject().ActiveSelf());
    EXPECT_EQ(m_Manager->OpenedScreens, std::vector<std::string>{"Shop A"});
    // The answer comes from the recorded names and not from the active flag, so the hidden Shop A
    // still counts as opened.
    EXPECT_TRUE(m_Manager->IsScreenOpened("ShopScreen"));
    EXPECT_FALSE(m_Manager->IsScreenOpened("SettingsScreen"));
    // A name the registry does not know throws, whereas a known screen that is not open gives
    // false.
    EXPECT_THROW(m_Manager->IsScreenOpened("NoSuchScreen"), std::out_of_range);

    m_ShopA->GetGameObject().SetActive(true);
    m_Settings->Open();
    g_Steps.clear();
    // Shop A has one record left and Settings has one, so a single close of each empties the list.
    m_Manager->CloseAll(); // registration order: Shop A, then Settings
    EXPECT_EQ(g_Steps,
              (std::vector<std::string>{"OnScreenCloseStart", "manager CloseStart Shop A", "CloseAnim",
                                        "manager CloseEnd Shop A", "manager CloseStart Settings",
                                        "manager CloseEnd Settings"}));
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
}

TEST_F(MenuScreensTest, GameResetEmptiesOpenedScreensAndShowsOrHidesWithoutSteps) {
    BuildRegistry();
    m_ShopA->Open();
    m_Settings->GetGameObject().SetActive(false);
    g_Steps.clear();
    // The event is static, so the test can raise it without creating a game manager.
    GameManagerV1::GameManagerBase::OnGameReset.Raise();
    EXPECT_TRUE(m_Manager->OpenedScreens.empty());
    EXPECT_FALSE(m_ShopA->GetGameObject().ActiveSelf());   // hidden on reset
    EXPECT_TRUE(m_Settings->GetGameObject().ActiveSelf()); // shown, yet not counted as opened
    EXPECT_FALSE(m_Manager->IsScreenOpened("SettingsScreen"));
    // A reset switches the objects directly; none of the open or close hooks run, so code placed
    // in those hooks does not see a reset.
    EXPECT_TRUE(g_Steps.empty());

    m_Manager->GetGameObject().SetActive(false); // a disabled manager no longer hears resets
    // The inactive manager still records an opening; what it has lost is the reset subscription,
    // so the record survives the event below.
    m_ShopA->Open();
    GameManagerV1::GameManagerBase::OnGameReset.Raise();
    EXPECT_EQ(m_Manager->OpenedScreens, std::vector<std::string>{"Shop A"});
}

TEST_F(MenuScreensTest, WithoutRegistryTheManagerDoesNothingAndAsksFail) {
    // Without a registry, requests to open or close are dropped silently, but a question has no
    // sensible answer and throws.
    m_Manager->OpenMenuScreen("ShopScreen");
    m_Manager->CloseMenuScreen("ShopScreen");
    m_Manager->CloseAll();
    EXPECT_TRUE(g_Steps.empty());
    EXPECT_THROW(m_Manager->IsScreenOpened("ShopScreen"), std::out_of_range);
    BuildRegistry();
    // With a registry in place an unknown name is dropped the same way, and no step is recorded.
    m_Manager->OpenMenuScreen("NoSuchScreen");
    EXPECT_TRUE(g_Steps.empty());
}

namespace {
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        m_Screen.Width = 540;
        m_Screen.Height = 960;
        th::GameObject* canvas = m_Engine.CreateObject("HUD");
        canvas->AddComponent<th::RectTransform>();
        canvas->AddComponent<th::Canvas>();
        // Input sits two levels below the HUD, under Panel, so a search of direct children would
        // not find it.
        th::GameObject* input = m_Engine.CreateObject("Input", m_Engine.CreateObject("Panel", canvas));
        auto* rect = input->AddComponent<th::RectTransform>();
        // Anchors and pivot at zero place the 200 by 200 button at the corner where pointer
        // coordinates start, so the point 50, 50 used below falls on it.
        rect->AnchorMin = rect->AnchorMax = rect->Pivot = {0, 0};
        rect->SizeDelta = {200, 200};
        input->AddComponent<th::Image>();
        m_Button = input->AddComponent<ExtendedButton>();
        m_Hud = canvas->AddComponent<HUDManager>();
    }
    // Each call is one frame: the injected pointer state takes effect when the engine steps.
    void Pointer(th::Vector2 i_At, bool i_Down) {
        m_Input.InjectPointer(i_At, i_Down);
        m_Engine.Step(1.f / 60);
    }
    th::Engine m_Engine;
    // The three systems are added by member initialisers, so the engine must be declared above
    // them. All of them exist before the constructor body builds the canvas.
    th::Screen& m_Screen = m_Engine.AddSystem<th::Screen>();
    th::Input& m_Input = m_Engine.AddSystem<th::Input>(&m_Engine);
    th::UiSystem& m_Ui = m_Engine.AddSystem<th::UiSystem>(m_Engine);
    ExtendedButton* m_Button = nullptr;
    HUDManager* m_Hud = nullptr;
};
} // namespace

TEST_F(ButtonTest, ExtendedButtonReportsPressReleaseAndDragInOrder) {
    std::vector<std::string> seen;
    // Builds a handler that records the event's name and the pointer's x as a whole number. The
    // name is captured by value because the parameter is gone once the handler has been returned.
    auto data = [&](const char* i_Name) {
        return [&seen, i_Name](const th::PointerEventData& d) {
            seen.push_back(std::string(i_Name) + " " + std::to_string(static_cast<int>(d.Position.x)));
        };
    };
    m_Button->OnDownEvent.AddLambda(data("OnDownEvent"));
    m_Button->onDown.AddLambda([&] { seen.push_back("onDown"); });
    m_Button->OnUpEvent.AddLambda(data("OnUpEvent"));
    m_Button->onUp.AddLambda([&] { seen.push_back("onUp"); });
    m_Button->OnBeginDragEvent.AddLambda(data("OnBeginDragEvent"));
    m_Button->OnDragEvent.AddLambda(data("OnDragEvent"));
    m_Button->OnEndDragEvent.AddLambda(data("OnEndDragEvent"));
    int clicks = 0;
    m_Button->OnClick.AddLambda([&] { ++clicks; });

    Pointer({50, 50}, true);
    EXPECT_TRUE(m_Button->IsPressed()); // the button's own handling ran too
    Pointer({50, 50}, false);
    // The event carrying pointer data comes before the plain one, both on press and on release.
    EXPECT_EQ(seen, (std::vector<std::string>{"OnDownEvent 50", "onDown", "OnUpEvent 50", "onUp"}));
    EXPECT_EQ(clicks, 1);

    seen.clear();
    Pointer({50, 50}, true);
    // Moving 40 units while held starts the drag, and the same frame already delivers the first
    // drag event.
    Pointer({90, 50}, true);
    // Releasing at 120 ends the drag before the button reports up. The new position arrives with
    // those two events, with no further drag event for it.
    Pointer({120, 50}, false);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"OnDownEvent 50", "onDown", "OnBeginDragEvent 90", "OnDragEvent 90",
                                        "OnEndDragEvent 120", "OnUpEvent 120", "onUp"}));
    EXPECT_EQ(clicks, 1); // a drag is no tap
}

TEST_F(ButtonTest, HudManagerListensToItsInputButtonWhileEnabled) {
    m_Hud->SetRefs();
    EXPECT_EQ(m_Hud->InputButton.Get(), m_Button); // found two levels down by its name
    // The button was not yet known when the HUD manager was created, so this is the count without
    // its handler.
    const std::size_t alone = m_Button->OnDownEvent.Count();
    // Subscribing happens on enabling, so the manager is switched off and on to pick up the button
    // that SetRefs has just found.
    m_Hud->SetEnabled(false);
    m_Hud->SetEnabled(true);
    EXPECT_EQ(m_Button->OnDownEvent.Count(), alone + 1);
    EXPECT_EQ(m_Button->OnUpEvent.Count(), alone + 1);
    Pointer({50, 50}, true); // reaches the SDK input manager, whose relays do nothing here
    Pointer({50, 50}, false);
    // Returning to the first count shows that disabling removes exactly the handler that enabling
    // added; otherwise each cycle would leave one more behind.
    m_Hud->SetEnabled(false);
    EXPECT_EQ(m_Button->OnDownEvent.Count(), alone);
    EXPECT_EQ(m_Button->OnUpEvent.Count(), alone);
}
