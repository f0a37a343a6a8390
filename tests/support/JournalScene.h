/*
 * Records the order in which scenes enter and leave: each hook appends one line to a journal that
 * several scenes can share, and then calls the engine's own hook.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/nodes/Scene.h"

namespace harness {

using Journal = std::vector<std::string>;

/// A scene that writes its lifecycle hooks ("<name> enter", "entered", "leaving", "exit") to a journal.
class JournalScene : public engine::Scene {
public:
    // The scene is autoreleased, so the caller must run or retain it. The journal is not owned: it
    // must be non-null and outlive the scene, since the hooks use it unchecked.
    static JournalScene* create(std::string name, Journal* journal) {
        auto* scene = new JournalScene();
        scene->init();
        scene->m_name = std::move(name);
        scene->m_journal = journal;
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        // Written before the base call, so this line precedes whatever that call sets off.
        m_journal->push_back(m_name + " enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_journal->push_back(m_name + " entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_journal->push_back(m_name + " leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        m_journal->push_back(m_name + " exit");
        Scene::onExit();
    }

private:
    std::string m_name;
    Journal* m_journal = nullptr;
};

}  // namespace harness
