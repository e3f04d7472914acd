/*
 * Supplies both ends of an animator test: a controller description to run, and recorders that show
 * what happened. The clips in the description send named events, and the states of its base layer
 * name a behaviour called Hook. EventRecorder turns messages into text entries, and HookLog does
 * the same for entering, updating and leaving states. Both append in the order of the calls, so a
 * test can compare a log with an expected sequence.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim_clip.h"
#include "engine/anim_state_behaviour.h"
#include "engine/animator.h"
#include "engine/animator_state_info.h"
#include "engine/component.h"

namespace animtest {

// Records the named messages an animator's events send, with their argument and the frame.
class EventRecorder : public engine::Component {
public:
    // Each handler copies its name, because the list and the loop variable are gone when a message
    // arrives. It keeps a plain pointer to the recorder, which must therefore stay where it was
    // built.
    explicit EventRecorder(std::vector<std::string> names) {
        for (const auto& name : names)
            OnMessage(name, [this, name](engine::Component&, const engine::MessageArg& arg) {
                std::string entry = name;
                // The pointer form of any_cast gives null on another type and does not throw, so
                // at most one of these four lines adds text. An int 7 sent as Step becomes
                // "Step(int 7)", and a float 1.5 is written with six decimals, "(float 1.500000)".
                // Without a matching argument the bare name is logged.
                if (auto* i = std::any_cast<int>(&arg)) entry += "(int " + std::to_string(*i) + ")";
                if (auto* f = std::any_cast<float>(&arg)) entry += "(float " + std::to_string(*f) + ")";
                if (auto* s = std::any_cast<std::string>(&arg)) entry += "(text " + *s + ")";
                if (auto* c = std::any_cast<engine::AnimEventClip>(&arg)) entry += "(clip " + c->name + ")";
                log.push_back(entry);
            });
    }
    std::vector<std::string> log;
};

// A state behaviour writing "enter X", "update X", "exit X" into a shared log.
class HookLog : public engine::StateBehaviour {
public:
    // Sharing the log lets several behaviours write one sequence that outlives them. It is used
    // unchecked, so it must not be null. Updates are off by default, as they add an entry at every
    // update call.
    explicit HookLog(std::shared_ptr<std::vector<std::string>> log, bool updates = false)
        : log_(std::move(log)), updates_(updates) {}
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& s, int) override {
        log_->push_back("enter " + std::string(s.name));
    }
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& s, int) override {
        if (updates_) log_->push_back("update " + std::string(s.name));
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& s, int) override {
        log_->push_back("exit " + std::string(s.name));
    }

private:
    std::shared_ptr<std::vector<std::string>> log_;
    bool updates_;
};

// The character controller of the tests: clips with events, the parameter kinds, a base and a
// wing layer, any-state transitions and a chain of short states.
inline nlohmann::json CharacterController() {
    // The result is plain JSON, so a caller can alter it before building a controller. Idle goes
    // to Move above Speed 0.5 and back below it; at exactly 0.5 neither fires and the state holds.
    // Attack ends only when its clip has run out and Attacking is false. ChainA and ChainB leave
    // halfway through a 0.2 s clip, after 0.1 s, so their Link event at 0.25 * 0.2 = 0.05 s comes
    // first; ChainC loops and sends it again each round.
    return nlohmann::json::parse(R"({
      "name": "Hero",
      "clips": [
        {"name": "Idle01", "length": 1.0, "wrap": "loop",
         "events": [{"normalized_time": 0.5, "function": "Step", "int": 7}]},
        {"name": "Run01", "length": 0.5, "wrap": "loop"},
        {"name": "Attack01", "length": 1.0, "events": [
          {"time": 0.0, "function": "StartAnimSwitch"},
          {"time": 0.4, "function": "StartAttackHit", "float": 1.5},
          {"time": 0.6, "function": "EndAttackHit", "string": "open"},
          {"time": 0.9, "function": "OnPlaySoundClip", "clip": "swing"}]},
        {"name": "Hit01", "length": 0.5},
        {"name": "Skill01", "length": 2.0},
        {"name": "Chain", "length": 0.2, "events": [{"normalized_time": 0.25, "function": "Link"}]}
      ],
      "parameters": [
        {"name": "Speed", "type": "float"},
        {"name": "Attacking", "type": "bool"},
        {"name": "Damage", "type": "trigger"},
        {"name": "Combo", "type": "int"},
        {"name": "Wing", "type": "bool"},
        {"name": "SkillSpeed", "type": "float", "default": 1.0},
        {"name": "Go", "type": "bool"}
      ],
      "layers": [
        {"name": "Base", "default_state": "Idle",
         "states": [
           {"name": "Idle", "tag": "Idle", "clip": "Idle01", "behaviours": ["Hook"],
            "transitions": [
              {"to": "Move", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
              {"to": "Attack", "conditions": [{"parameter": "Attacking", "mode": "if"}]},
              {"to": "Skill", "conditions": [{"parameter": "Combo", "mode": "equals", "threshold": 3}]},
              {"to": "ChainA", "conditions": [{"parameter": "Go", "mode": "if"}]}]},
           {"name": "Move", "tag": "Move", "clip": "Run01", "behaviours": ["Hook"],
            "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.5}]}]},
           {"name": "Attack", "tag": "Attack1", "clip": "Attack01", "behaviours": ["Hook"],
            "transitions": [{"to": "Idle", "has_exit_time": true, "exit_time": 1.0,
                             "conditions": [{"parameter": "Attacking", "mode": "if_not"}]}]},
           {"name": "Hit", "tag": "Hit", "clip": "Hit01", "behaviours": ["Hook"],
            "transitions": [{"to": "Idle", "has_exit_time": true, "exit_time": 1.0}]},
           {"name": "Skill", "tag": "NormalSkill", "clip": "Skill01", "speed_parameter": "SkillSpeed",
            "behaviours": ["Hook"],
            "transitions": [{"to": "Idle", "has_exit_time": true, "exit_time": 1.0, "duration": 0.25}]},
           {"name": "ChainA", "clip": "Chain", "behaviours": ["Hook"],
            "transitions": [{"to": "ChainB", "has_exit_time": true, "exit_time": 0.5}]},
           {"name": "ChainB", "clip": "Chain", "behaviours": ["Hook"],
            "transitions": [{"to": "ChainC", "has_exit_time": true, "exit_time": 0.5}]},
           {"name": "ChainC", "clip": "Chain", "loop": true, "behaviours": ["Hook"]}
         ],
         "any_state": [{"to": "Hit", "conditions": [{"parameter": "Damage", "mode": "if"}]}]},
        {"name": "WingLayer", "states": [
           {"name": "Idle_Wing", "tag": "Idle_Wing", "clip": "Idle01"}]}
      ]
    })");
}

}  // namespace animtest
