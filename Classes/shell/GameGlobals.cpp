/*
 * Defines the state the scenes share, with starting values that hold until the launch or a scene
 * overwrites them: English, both sounds on, the first child and no progress made.
 */
#include "shell/GameGlobals.h"

int LanguageID = 13;
engine::ValueMap* towerPositions = nullptr;

float GlobalSizeX = 0.0f;
float GlobalSizeY = 0.0f;
engine::Size My_ScreenSize;
bool isIphone5 = true;
bool isIphone6 = false;
int I5_Width = 44;
float BtnScaleY = 1.0f;

int music = 1;
int effects = 1;

int Which_character = 1;
float ScalePixels = 100.0f;

int Is_alarm_stop = 0;
int Is_bathComplete = 0;
int Isclothonce = 0;
int Is_bagonce = 0;
int IsEatOnce = 0;
int Istoiletonce = 0;
int IsWashonce = 0;
int Isbathonce = 0;
int Is_DishDone = 0;
int Is_canteenEatDone = 0;
int Which_foodSelect = 0;
bool IsPushPop = false;
int Which_Swingchar = 0;
int Which_Seasawchar = 0;
