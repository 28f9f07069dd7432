#pragma once
#include <memory>

#include "game/data/JsonList.h"

// A designed Mode 2 level written into `list` over any stored one: face kinds of any look, no
// layer weights yet (the caller sets them, and anything else it needs).
inline Model2_LevelData& PutModel2Level(JsonList& list, int id, int level, int num, int classNum, int levelTime) {
  auto record = std::make_shared<Model2_LevelData>();
  record->Id = id;
  record->LevelId = level;
  record->Num = num;
  record->ClassNum = classNum;
  record->Shape = {"0"};
  record->Color = {"0"};
  record->Size = {"0"};
  record->Type = {"1"};
  record->LevelTime = levelTime;
  auto& slot = list.JsongLevelData_Model_2_Dic[JsonList::Model2LevelKey(level)];
  slot = record;
  return *slot;
}
