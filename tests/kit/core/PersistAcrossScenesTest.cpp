/*
 * Checks that the first object carrying the component outlives scene loads and that copies from
 * later loads remove themselves. Copies are recognised by a key made of the object's name and its
 * place among the scene's roots, held in a static set. That set must be emptied on quit and with
 * the engine, or the next run would take its first object for a copy.
 */
#include "kit/core/PersistAcrossScenes.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {
using VelmoraSDKSlim::PersistAcrossScenes;

// Each scene has a plain root first and "Audio" second, so the key is Audio_1.
void RegisterScenes(th::Engine& i_E) {
    for (const char* name : {"A", "B"})
        i_E.RegisterScene(name, [](th::Engine& e, th::Scene&) {
            e.CreateObject("Ground");
            e.CreateObject("Audio")->AddComponent<PersistAcrossScenes>();
        });
}

th::GameObject* FindAudio(th::Engine& i_E) {
    auto all = i_E.FindObjectsOfType<PersistAcrossScenes>();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? nullptr : &all.front()->GetGameObject();
}

TEST(PersistAcrossScenesTest, FirstCopyLivesOnAndLaterCopiesDestroyThemselves) {
    th::Engine e;
    RegisterScenes(e);
    e.LoadScene("A");
    th::GameObject* first = FindAudio(e);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<PersistAcrossScenes>()->Key(), "Audio_1");
    EXPECT_TRUE(e.IsPersistent(first));

    // The Ref reads false once its object is destroyed, so survival can be tested without touching
    // a pointer that may dangle.
    th::Ref<th::GameObject> firstRef(first);
    e.LoadScene("B");
    // The count is taken after a step, which gives a copy that destroys itself time to go.
    e.Step(1.f / 60);
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(FindAudio(e), first);
    e.LoadScene("A");
    e.Step(1.f / 60);
    EXPECT_EQ(FindAudio(e), first);
}

TEST(PersistAcrossScenesTest, QuitAndANewEngineClearTheKeys) {
    {
        th::Engine e;
        RegisterScenes(e);
        e.LoadScene("A");
        EXPECT_EQ(PersistAcrossScenes::Keys().count("Audio_1"), 1u);
        e.SendApplicationQuit();
        EXPECT_TRUE(PersistAcrossScenes::Keys().empty());
        e.LoadScene("A");
        EXPECT_EQ(PersistAcrossScenes::Keys().count("Audio_1"), 1u);
    }
    EXPECT_TRUE(PersistAcrossScenes::Keys().empty());
    th::Engine next;
    RegisterScenes(next);
    next.LoadScene("B");
    EXPECT_TRUE(next.IsPersistent(FindAudio(next)));
}

} // namespace
