#pragma once

// The enumerations of the event bus; the values are part of the game's contract.

enum class GameSceneEvent {
  StartGame = 0,
  OverGame = 1,
  ReshOrderImgUI = 2,
  InItEmojiObj = 3,
  FinshOverGame = 4,
  TestLevel = 5,
  InItKuangClass = 6,
  Model_2_ReshImgMatch3 = 7,
  ReshGameSceneEmojiModel2 = 8,
};

enum class DataEvent {
  DataRefresh = 0,
  NetWorkRefresh = 1,
};

enum class GameEvent {
  HideGameOverInter = 0,
  changeSkin = 1,
  Dely = 2,
  ShowPlayerAnim = 3,
  DragPlayerModel = 4,
  ShowPreviewArea = 5,
  PreviewSkin = 6,
  BannerShow = 7,
  BannerHide = 8,
  ReCordScrollY = 9,
};

enum class MainSceneEvent {
  ToMian = 0,
  ToGame = 1,
  ToAgainPlay = 2,
};

// Boosters of Mode 1.
enum class Skill {
  DaFengChe = 0,
  Skill_Back = 1,
  Skill_Citie = 2,
  Skill_Light = 3,
  Skill_Clock = 4,
  Skill_Cold = 5,
};

// Boosters of Mode 2.
enum class Skill_Model_2 {
  Skill_Change_Model_2 = 0,
  Skill_Back_Model_2 = 1,
  Skill_Citie_Model_2 = 2,
  Skill_Light_Model_2 = 3,
  Skill_Clock_Model_2 = 4,
  Skill_Cold_Model_2 = 5,
};
