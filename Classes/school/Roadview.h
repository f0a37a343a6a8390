#pragma once

#include <string>

#include "school/BusRoad.h"

namespace engine {
class Sprite;
}

/// The classmates' voice prefixes on the way to school, by classmate: "", "Boy 1", "Boy 2", "Girl 1",
/// "Girl 2" and five empty.
extern std::string char_name_road[10];

/// The bus ride to school. The classmates wait at the bus stop while the bus drives in; a tap on the bus
/// boards them one after another, the road scrolls three screens to the school and they get off; once
/// the bus has gone, a tap on the school walks them in, and the classroom follows without a transition.
/// Two taps drive the ride; everything else is timed.
class Roadview : public SceneBase<Roadview, BusRoad> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// The bus comes in and idles, the call to catch it, the ambience.
    void Start_Vocal() override;
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// The boarding, from the bus tap.
    void character_action();
    /// The road scrolls to the school.
    void bus_start();
    /// At the school: the classmates get off.
    void bus_break();
    /// The bus drives off and the school can be tapped.
    void bus_return();
    /// On to the classroom.
    void class_redirect();

    engine::Sprite* busShadow = nullptr;
    engine::Sprite* clouds[7] = {};

protected:
    engine::Node* coolDownNode() const override;
    engine::Vec2 loggedTouchPoint() const override;

private:
    void walkIntoSchool();
    void boardBus();
};
