#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A handler interface beside Component, as the UI's event handlers are: a component that is one
// holds it at an offset from its Component part.
class Numbered {
public:
    virtual ~Numbered() = default;
    virtual int Number() const = 0;
};

class Padding : public Component {
    double _unused[3] = {};
};
class Plain : public Component {};
class Counter : public Padding, public Numbered {
public:
    explicit Counter(int n) : _n(n) {}
    int Number() const override { return _n; }

private:
    int _n;
};
class LateCounter : public Counter {
public:
    explicit LateCounter(int n) : Counter(n) {}
    int Number() const override { return 100 + Counter::Number(); }
};

// Looked up by their types again and again (what is cached per type must not leak from one
// type or object to another), the answers stay those of the cast itself.
TEST(ComponentLookup, AnswersAsACastWouldForEveryTypeAndBase) {
    testing_support::TestWorld world;
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Plain>();
    auto* first = a->AddComponent<Counter>(1);
    auto* late = a->AddComponent<LateCounter>(2);
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Plain>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(a->GetComponent<Numbered>(), dynamic_cast<Numbered*>(first));
        EXPECT_EQ(a->GetComponent<Numbered>()->Number(), 1);
        const std::vector<Numbered*> numbered = a->GetComponents<Numbered>();
        ASSERT_EQ(numbered.size(), 2u);
        EXPECT_EQ(numbered[1], dynamic_cast<Numbered*>(late));
        EXPECT_EQ(numbered[1]->Number(), 102);
        EXPECT_EQ(a->GetComponents<Counter>(), (std::vector<Counter*>{first, late}));
        EXPECT_EQ(a->GetComponent<LateCounter>(), late);
        EXPECT_EQ(a->GetComponents<Padding>().size(), 2u);
        EXPECT_EQ(a->GetComponents<Component>().size(), 4u) << "the transform and the three";
        EXPECT_EQ(b->GetComponent<Numbered>(), nullptr);
        EXPECT_EQ(b->GetComponent<Counter>(), nullptr);
        EXPECT_NE(b->GetComponent<Plain>(), nullptr);
    }
    EXPECT_EQ(first->TypeNumber(), a->AddComponent<Counter>(3)->TypeNumber());
    EXPECT_NE(first->TypeNumber(), late->TypeNumber());
}

}  // namespace
