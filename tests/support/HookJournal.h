#pragma once
// A component that writes every lifecycle hook it receives as "object:Hook" into a journal the
// test owns, and runs a reaction of the test's choosing inside a hook (once), so a test can make
// a hook change activation or destroy things while the engine walks.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace testing_support {

class HookJournal : public engine::Component {
public:
    using Journal = std::vector<std::string>;
    explicit HookJournal(Journal* journal) : _journal(journal) {}

    // Hook name ("OnEnable") → what to do inside it, after the hook is written down; run once.
    std::map<std::string, std::function<void()>> On;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        _journal->push_back(GetGameObject()->GetName() + ":" + hook);
        auto it = On.find(hook);
        if (it == On.end()) return;
        // The reaction may destroy this component at once: nothing of it is touched afterwards.
        auto reaction = std::move(it->second);
        On.erase(it);
        reaction();
    }

    Journal* _journal;
};

}  // namespace testing_support
