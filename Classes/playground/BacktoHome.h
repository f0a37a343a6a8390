#pragma once

#include <string>

#include "school/BusRoad.h"

/// This ride's voice prefixes, by classmate: "", "Boy 1", "Boy 2", "Girl 1", "Girl 2" and five empty.
extern std::string char_name_home[10];

/// The bus ride home, the day's last scene: a fixed 57 s ride on the road. At the school end the four
/// classmates board the bus in the order 3, 4, 2, 1; the road scrolls back to the bus stop; they get off
/// in the order 1, 2, 3, 4 and walk out of the window towards the viewer; a burst plays, the bus drives
/// off and character selection starts the next day. No touch or key changes anything.
class BacktoHome : public SceneBase<BacktoHome, BusRoad> {
public:
    static const SceneSetup setup;

    void Create_PlayArea() override;
    /// The bus coming in and its idle loop, then "It's Time to go Home.mp3".
    void Start_Vocal() override;

    /// The timed script: boarding at 7 s, the drive at 24 s, the stop at 35 s, the bus leaving at 54 s
    /// and character selection at 57 s.
    void character_action();
    void bus_start();
    void bus_break();
    void bus_return();
    void redirect();

private:
    void board(int k, float walkAfter, float shadowAfter, float showAfter, const engine::Vec2& seat,
               float stepsAfter);
    void getOff(int k, float leaveAfter, float showAfter, int z, float exitX, int walks);
};
