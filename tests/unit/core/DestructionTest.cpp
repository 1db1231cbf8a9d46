// Destruction in every order: each awoken component gets OnDisable and OnDestroy exactly once,
// whichever way its object and it are destroyed, and nothing is touched after it is freed.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/HookJournal.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::HookJournal;

namespace {

// A class-level instance, as the game's managers keep, cleared by OnDestroy.
class Manager : public Component {
public:
    // One pointer for the whole process, so a value left behind by one case would still be there
    // in the next.
    static inline Manager* Instance = nullptr;
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        // Only the current instance clears the pointer; an older Manager that goes later leaves
        // its successor's alone.
        if (Instance == this) Instance = nullptr;
    }
};

// A parent "Board" with a child "Card"; the card carries the journal and a Manager.
struct Tree {
    // Plain pointers that do not follow destruction: a case may use them only until the object is
    // really freed.
    GameObject* Board;
    GameObject* Card;
    HookJournal* Probe;
};

// Run destroys things between two frames, or plants a hook that will; Expected is what the journal
// must hold after the next frame.
struct DestroyCase {
    const char* Name;
    std::function<void(Tree&, testing_support::TestWorld&)> Run;
    std::vector<std::string> Expected;
};

class DestroyOrder : public testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyOrder, OnDestroyRunsExactlyOnce) {
    // Declared before the world so that it is destroyed after it: hooks that run while the world
    // is torn down still have a journal to write to.
    HookJournal::Journal journal;
    testing_support::TestWorld world;
    Tree tree;
    tree.Board = GameObject::Create("Board");
    tree.Card = GameObject::Create("Card", tree.Board->GetTransform());
    tree.Probe = tree.Card->AddComponent<HookJournal>(&journal);
    tree.Card->AddComponent<Manager>();
    world.Step(1);
    // Drops the lines from starting up, so only what the destruction causes is compared.
    journal.clear();
    ASSERT_NE(Manager::Instance, nullptr);

    GetParam().Run(tree, world);
    // Carries out what Destroy() put off; the DestroyImmediate() cases must add nothing more here.
    world.Step(1);
    // What a deferred destruction leaves of the frame before it does not matter here.
    std::erase_if(journal, [](const std::string& line) { return line.ends_with("Update"); });
    // The filter above matches the end of the line, so it takes out LateUpdate as well as Update.
    EXPECT_EQ(journal, GetParam().Expected);
    EXPECT_EQ(Manager::Instance, nullptr) << "the instance points at a freed component";
    // A second teardown of the same scene: anything destroyed but still listed would write its
    // hooks again.
    world.GetScene().Clear();
    EXPECT_EQ(journal, GetParam().Expected) << "hooks ran again when the scene was cleared";
}

// Both lines come from the HookJournal alone. The Manager writes none; its part is checked through
// Instance.
const std::vector<std::string> ONCE{"Card:OnDisable", "Card:OnDestroy"};

INSTANTIATE_TEST_SUITE_P(
    Orders, DestroyOrder,
    testing::Values(DestroyCase{"ObjectThenComponent",
                                [](Tree& t, auto&) {
                                    // Destroy() is deferred, so the card and its components are
                                    // still there for the next two calls, which ask again for what
                                    // is already due to go.
                                    Destroy(t.Card);
                                    Destroy(t.Probe);
                                    Destroy(t.Card->GetComponent<Manager>());
                                },
                                ONCE},
                    DestroyCase{"ComponentThenObject",
                                [](Tree& t, auto&) {
                                    Destroy(t.Probe);
                                    Destroy(t.Card->GetComponent<Manager>());
                                    Destroy(t.Card);
                                },
                                ONCE},
                    DestroyCase{"ComponentThenObjectAtOnce",
                                [](Tree& t, auto&) {
                                    Destroy(t.Probe);
                                    Destroy(t.Card->GetComponent<Manager>());
                                    // Both components are still waiting for their own destruction
                                    // when the card goes at once. Their hooks must run now, and
                                    // the pending requests must find nothing to do in the next
                                    // frame.
                                    DestroyImmediate(t.Card);
                                },
                                ONCE},
                    DestroyCase{"ComponentThenParent",
                                [](Tree& t, auto&) {
                                    Destroy(t.Probe);
                                    Destroy(t.Card->GetComponent<Manager>());
                                    // The card goes as a child of the board, with its components
                                    // already marked.
                                    Destroy(t.Board);
                                },
                                ONCE},
                    DestroyCase{"ComponentThenSceneCleared",
                                [](Tree& t, auto& w) {
                                    Destroy(t.Probe);
                                    Destroy(t.Card->GetComponent<Manager>());
                                    w.GetScene().Clear();
                                },
                                ONCE},
                    DestroyCase{"ObjectThenObjectAtOnce",
                                [](Tree& t, auto&) {
                                    Destroy(t.Card);
                                    // The second call overtakes the first, whose request is still
                                    // pending for an object that is now gone.
                                    DestroyImmediate(t.Card);
                                },
                                ONCE},
                    DestroyCase{"OnDisableDestroysItsObjectAtOnce",
                                [](Tree& t, auto&) {
                                    GameObject* card = t.Card;
                                    // Re-enters the destruction from inside: OnDisable runs
                                    // because the card is going, and asks for the same card again.
                                    // OnDestroy must still follow, once.
                                    t.Probe->On["OnDisable"] = [card] { DestroyImmediate(card); };
                                    Destroy(card);
                                },
                                ONCE},
                    DestroyCase{"OnDestroyOfAComponentDestroysItsObjectAtOnce",
                                [](Tree& t, auto&) {
                                    GameObject* card = t.Card;
                                    t.Probe->On["OnDestroy"] = [card] { DestroyImmediate(card); };
                                    // Only the probe is destroyed here. Its hook takes the card
                                    // down, and the Manager with it, which is why Instance ends up
                                    // null in this case too.
                                    Destroy(t.Probe);
                                },
                                ONCE},
                    DestroyCase{"OnDestroyDestroysTheParentAtOnce",
                                [](Tree& t, auto&) {
                                    GameObject* board = t.Board;
                                    // Works upwards: the child's hook destroys the parent while
                                    // the child is itself being destroyed, so the parent's
                                    // teardown meets a card that is half gone.
                                    t.Probe->On["OnDestroy"] = [board] { DestroyImmediate(board); };
                                    Destroy(t.Card);
                                },
                                ONCE},
                    DestroyCase{"OnDestroyClearsTheSceneItIsLeaving",
                                [](Tree& t, auto& w) {
                                    Scene* scene = &w.GetScene();
                                    // Clears the whole scene while the board's destruction is
                                    // still under way within it.
                                    t.Probe->On["OnDestroy"] = [scene] { scene->Clear(); };
                                    Destroy(t.Board);
                                },
                                ONCE}),
    [](const testing::TestParamInfo<DestroyCase>& info) { return info.param.Name; });

// Destroys its own object at once and then fails, in a hook, a routine and a scheduled call.
class Vanisher : public Component {
public:
    void Vanish() {
        // This component goes with its object, so nothing after this line may touch a member. The
        // exception leaves a method whose object is gone, and whoever logs it cannot ask the
        // component for its name any more.
        DestroyImmediate(GetGameObject());
        throw std::runtime_error("vanished in a call");
    }
    bool InUpdate = false;
    bool ThroughARoutine = false;
    void Update() override {
        if (!InUpdate) return;
        // Either at once, or by a routine started here that fails as well, before its first wait.
        if (ThroughARoutine) {
            // The routine fails inside StartCoroutine(), yet its exception does not come out here:
            // the throw below is still reached, and the test expects both messages in the log.
            StartCoroutine(VanishNow(GetGameObject()));
        } else {
            DestroyImmediate(GetGameObject());
        }
        throw std::runtime_error("vanished in Update");
    }
    // The object comes in as a parameter, which the coroutine keeps in its own frame, so no member
    // is needed once the component is gone.
    Routine VanishNow(GameObject* go) {
        if (go) {
            DestroyImmediate(go);
            throw std::runtime_error("vanished in a routine");
        }
        // Makes this function a coroutine; with no co_ keyword in it, the throw would be an
        // ordinary one at the call.
        co_return;
    }
    Routine VanishLater(GameObject* go) {
        // Puts the failure off to a later frame, so it happens when the routine is resumed and not
        // inside StartCoroutine().
        co_await NextFrame{};
        DestroyImmediate(go);
        throw std::runtime_error("vanished in a routine");
    }
};

TEST(Destroy, AFailureAfterDestroyingItsOwnObjectIsLoggedWithTheComponentsName) {
    testing_support::TestWorld world;
    for (const char* what : {"Update", "a routine", "a call", "a routine from Update"}) {
        GameObject* board = GameObject::Create("Board");
        GameObject* card = GameObject::Create("Card", board->GetTransform());
        auto* vanisher = card->AddComponent<Vanisher>();
        // A frame with both flags off, so the failure comes from a component that is already
        // running.
        world.Step(1);
        const std::string how = what;
        if (how == "Update") vanisher->InUpdate = true;
        if (how == "a routine") vanisher->StartCoroutine(vanisher->VanishLater(card));
        if (how == "a call") vanisher->Invoke(&Vanisher::Vanish, 0);
        const bool both = how == "a routine from Update";
        if (both) vanisher->InUpdate = vanisher->ThroughARoutine = true;
        // Follows the object's life, which the plain `card` pointer cannot: it tests false once
        // the card is destroyed.
        Ref<GameObject> ref(card);
        world.Step(1);
        EXPECT_FALSE(ref) << what;
        if (both) {
            EXPECT_EQ(world.Log().Count("vanished in Update"), 1) << world.Log().All();
            EXPECT_EQ(world.Log().Count("vanished in a routine"), 1) << world.Log().All();
        } else {
            // The names in the list double as the ends of the messages: "a call" looks for
            // "vanished in a call".
            EXPECT_EQ(world.Log().Count("vanished in " + how), 1) << world.Log().All();
        }
        // Each failure is logged under the object's path, though the object no longer exists.
        // Update and the routine fail separately in the last case, hence 2.
        EXPECT_EQ(world.Log().Count("Board/Card:"), both ? 2 : 1) << world.Log().All();
        // The counts above are per case, so the log starts empty for the next one. The board
        // outlived its card and is removed by hand.
        world.Log().Clear();
        DestroyImmediate(board);
    }
}

}  // namespace
