// A behaviour that records every lifecycle hook into a shared journal, for order tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace testing_support {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Lines containing `fragment`, in order.
    std::vector<std::string> With(const std::string& fragment) const {
        // Returns copies, so the result outlives a later Clear. An empty fragment matches every
        // line.
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.find(fragment) != std::string::npos) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }
};

// One journal for the whole process, made on first use and shared by all Recorders. Its lines stay
// until Clear, so a test that compares the full contents must start by clearing it.
inline Journal& TheJournal() {
    static Journal j;
    return j;
}

class Recorder : public engine::Behaviour {
    ENGINE_CLASS(Recorder, engine::Behaviour)

    std::string tag;  // defaults to the object's name
    // The three callbacks are optional. Each runs after its hook's own line is logged, so anything
    // it journals comes after that line.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onStart;

    static void Describe(engine::ClassBuilder<Recorder>& c) { c.Field("tag", &Recorder::tag); }

    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationQuit() override { Log("OnApplicationQuit"); }

    // The tag is read at each call, so changing it affects later lines only. With the tag "a",
    // Awake gives "a.Awake".
    void Log(const char* hook) { TheJournal().Add((tag.empty() ? name() : tag) + "." + hook); }
};

}  // namespace testing_support
