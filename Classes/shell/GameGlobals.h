#pragma once

#include "engine/base/Size.h"
#include "engine/base/Value.h"

// Process globals shared by the scenes; none of them is stored.

// -- language ---------------------------------------------------------------

/// The current language index, 0 to 54 (13 English).
extern int LanguageID;
/// The localized-text dictionary loaded at launch; null before it, then kept for the whole process.
extern engine::ValueMap* towerPositions;

// -- layout -----------------------------------------------------------------

/// The device frame read at launch, before the design resolution is set.
extern float GlobalSizeX;
extern float GlobalSizeY;
extern engine::Size My_ScreenSize;
/// Selects the narrow layout; on from load and forced on by the launch.
extern bool isIphone5;
extern bool isIphone6;
/// Added twice to the x of pictures near the screen's sides.
extern int I5_Width;
/// Horizontal scale of buttons and skeletons.
extern float BtnScaleY;

// -- sound switches (1 on, 0 off) --------------------------------------------

extern int music;
extern int effects;

// -- the day ----------------------------------------------------------------

/// The chosen child, 1 to 4: "Boy 1", "Boy 2", "Girl 1", "Girl 2".
extern int Which_character;
/// The vertical size in percent the host asked the scenes to take for its banner.
extern float ScalePixels;

/// Progress flags (1 = done), carried between scenes and reset by character selection.
extern int Is_alarm_stop;
extern int Is_bathComplete;
extern int Isclothonce;
extern int Is_bagonce;
extern int IsEatOnce;
extern int Istoiletonce;
extern int IsWashonce;
extern int Isbathonce;
extern int Is_DishDone;
extern int Is_canteenEatDone;
/// 0 none, 1 to 4 the chosen snack.
extern int Which_foodSelect;
/// A pushed task has just popped.
extern bool IsPushPop;
/// The classmates on the swing and the seesaw, chosen by the playground hub.
extern int Which_Swingchar;
extern int Which_Seasawchar;
