#pragma once
// The texts the game shares with what outlives a build: the keys of stored settings, the member
// names of stored level records and of the content tables, the analytics names, and the booster
// ids that index stored counts. Each stands here once. Changing one strands old saves, breaks
// the shipped tables or splits the reports: they stay as they are, odd spellings included.
#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

// The in-level boosters. A value is the slot of the booster's count in SaveData::Skill_ID_Num
// and in keys::SkillNum.
enum class ItemID { None = 0, Freeze = 1, Fan = 2, Magnet = 3, Undo = 4, Lightning = 5 };
constexpr int SkillSlot(ItemID id) { return static_cast<int>(id); }

// Keys of stored settings (engine::Prefs).
namespace keys {

// The player record (DataManager).
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kTesttime = "testtime";
inline constexpr const char* kCurLevelID = "CurLevelID";
inline constexpr const char* kCurrentEnergy = "CurrentEnergy";
inline constexpr const char* kCurRoyalRushLevel = "CurRoyalRushLevel";
inline constexpr const char* kCDSeconds = "CDSeconds";
inline constexpr const char* kInfiniteSeconds = "InfiniteSeconds";
inline constexpr const char* kCurCollectItemLevel = "CurCollectItemLevel";
inline constexpr const char* kCurCollectItemLevel_Num = "CurCollectItemLevel_Num";
inline constexpr const char* kCurStarItemLevel = "CurStarItemLevel";
inline constexpr const char* kCurLevelItemLevel = "CurLevelItemLevel";
inline constexpr const char* kCurStarItemLevel_Num = "CurStarItemLevel_Num";
inline constexpr const char* kOnlineDay = "OnlineDay";
inline constexpr const char* kIs_Accept_DayReward = "Is_Accept_DayReward";
inline constexpr const char* kDayRewardDay = "DayRewardDay";
inline constexpr const char* kSensitivity = "Sensitivity";
inline constexpr const char* kMusicSwitch = "musicSwitch";
inline constexpr const char* kSoundSwitch = "soundSwitch";
inline constexpr const char* kVibrateValue = "vibrateValue";
inline constexpr const char* kIsAcceptProctol = "isAcceptProctol";
inline constexpr const char* kIsRate = "isRate";
inline constexpr const char* kCollectItemId_Num = "CollectItemId_Num";

// Dates as time stamps, and the date texts earlier versions wrote (read once, then deleted).
inline constexpr const char* kRateTimeStamp = "rateTimeStamp";
inline constexpr const char* kSpinTimeStamp = "spinTimeStamp";
inline constexpr const char* kStartGameTimeStamp = "StartGameTimeStamp";
inline constexpr const char* kBe_OnlineTimeStamp = "Be_OnlineTimeStamp";
inline constexpr const char* kRewardTimeStamp = "rewardTimeStamp";
inline constexpr const char* kOldRateDate = "rateDate";
inline constexpr const char* kOldStartGameDate = "StartGameDate";
inline constexpr const char* kOldBe_OnlineTime = "Be_OnlineTime";
inline constexpr const char* kOldRewardTime = "rewardTime";

// Booster counts: in-level by slot (an ItemID value), pre-level by item id (2001 ... 2003).
inline std::string SkillNum(int slot) { return fmt::format("Skill_{}_Num", slot); }
inline std::string ReadyProSkillNum(int itemId) { return fmt::format("ReadyProSkillItemId_{}_Num", itemId); }

// What level analysis drew for a level, kept so a replay deals the same objects.
inline std::string LevelIdData(int level) { return fmt::format("Level_{}_IdData", level); }
inline std::string LevelNumData(int level) { return fmt::format("Level_{}_NumData", level); }
inline std::string LevelAllData(int level) { return fmt::format("Level_{}_Data", level); }
inline std::string Model2LevelIdData(int level) { return fmt::format("Model_2_Level_{}_IdData", level); }
inline std::string Model2LevelNumData(int level) { return fmt::format("Model_2_Level_{}_NumData", level); }
inline std::string Model2LevelLayerData(int level) { return fmt::format("Model_2_Level_{}_LayerData", level); }
inline std::string Model2LevelGoldIdData(int level) { return fmt::format("Model_2_Level_{}_Gold_IdData", level); }
inline std::string Model2LevelGoldNumData(int level) { return fmt::format("Model_2_Level_{}_Gold_NumData", level); }
inline std::string Model2LevelAllData(int level) { return fmt::format("Model_2_Level_{}_Data", level); }

// Present once the booster tutorial of the level is done.
inline std::string LevelGuide(int level) { return fmt::format("LevelGuide_{}", level); }

// The house ad's daily limits.
inline constexpr const char* kDailyWatchOurAdsCount = "DailyWatchOurAdsCount";
inline constexpr const char* kDailyInterstitialOurAdsCount = "DailyInterstitialOurAdsCount";
inline constexpr const char* kLastDailyWatchOurAdsTime = "LastDailyWatchOurAdsTime";
inline constexpr const char* kLastDailyInterstitialOurAdsTime = "LastDailyInterstitialOurAdsTime";

// Set once the player has seen the promoted app `package`.
inline std::string AppIsNew(std::string_view package) { return fmt::format("appIsNew{}", package); }

// The primary ad network keeps the player's consent answer on the device.
inline constexpr const char* kPrimaryAdsConsentGiven = "PrimaryAdsConsentGiven";
inline constexpr const char* kPrimaryAdsConsentDeclined = "PrimaryAdsConsentDeclined";

}  // namespace keys

// Members of the level records stored under keys::LevelAllData and keys::Model2LevelAllData: the
// fields' names, in declaration order.
namespace level_record {
inline constexpr const char* kId = "Id";
inline constexpr const char* kLevelId = "LevelId";
inline constexpr const char* kDifficulty = "difficulty";
inline constexpr const char* kTarClassNum = "TarClassNum";
inline constexpr const char* kTarNum = "TarNum";
inline constexpr const char* kOtherClassNum = "OtherClassNum";
inline constexpr const char* kOtherNum = "OtherNum";
inline constexpr const char* kNum = "Num";
inline constexpr const char* kClassNum = "ClassNum";
inline constexpr const char* kShape = "Shape";
inline constexpr const char* kColor = "Color";
inline constexpr const char* kSize = "Size";
inline constexpr const char* kType = "Type";
inline constexpr const char* kTarModel = "TarModel";
inline constexpr const char* kOtherModel = "OtherModel";
inline constexpr const char* kTarID = "TarID";
inline constexpr const char* kLightningItem = "LightningItem";
inline constexpr const char* kTimeItem = "TimeItem";
inline constexpr const char* kCollectItem = "CollectItem";
inline constexpr const char* kLevelTime = "LevelTime";
// The weights of layer kinds 1 ... 14.
inline constexpr std::array<const char*, 14> kWeight{"weight1",  "weight2",  "weight3",  "weight4", "weight5",
                                                     "weight6",  "weight7",  "weight8",  "weight9", "weight10",
                                                     "weight11", "weight12", "weight13", "weight14"};
}  // namespace level_record

// Members of the content tables' records (assets/GameData/*.json).
namespace members {
inline constexpr const char* kId = "id";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kDifficulty = "difficulty";
inline constexpr const char* kTarClassNum = "tarClassNum";
inline constexpr const char* kTarNum = "tarNum";
inline constexpr const char* kOtherClassNum = "otherClassNum";
inline constexpr const char* kOtherNum = "otherNum";
inline constexpr const char* kNum = "num";
inline constexpr const char* kClassNum = "classNum";
inline constexpr const char* kShape = "shape";
inline constexpr const char* kColor = "color";
inline constexpr const char* kSize = "size";
inline constexpr const char* kType = "type";
inline constexpr const char* kTarModel = "tarModel";
inline constexpr const char* kOtherModel = "otherModel";
inline constexpr const char* kTarID = "tarID";
inline constexpr const char* kLightningItem = "lightningItem";
inline constexpr const char* kTimeItem = "timeItem";
inline constexpr const char* kCollectItem = "collectItem";
inline constexpr const char* kLevelTime = "levelTime";
// The weights of layer kinds 1 ... 14.
inline constexpr std::array<const char*, 14> kWeigh{"weigh1",  "weigh2",  "weigh3",  "weigh4", "weigh5",
                                                    "weigh6",  "weigh7",  "weigh8",  "weigh9", "weigh10",
                                                    "weigh11", "weigh12", "weigh13", "weigh14"};
inline constexpr const char* Weigh(int kind) { return kWeigh[static_cast<std::size_t>(kind - 1)]; }
// Models.
inline constexpr const char* kMemo = "memo";
inline constexpr const char* kUnitSize = "unitSize";  // also the frame units of a layer kind
inline constexpr const char* kUnlockLevle = "unlockLevle";
// Layer kinds.
inline constexpr const char* kType_id = "type_id";
inline constexpr const char* kArray = "array";
// Collection stages and reward rows.
inline constexpr const char* kItemNum = "itemNum";
inline constexpr const char* kReward = "reward";
inline constexpr const char* kRewardNum = "rewardNum";
inline constexpr const char* kCoin = "coin";
}  // namespace members

// Analytics: event names and the labels sent with them.
namespace analytics {
inline constexpr const char* kAppName = "Kelvora";

// A Mode 2 level's events, labelled with what happened.
inline std::string Model2Level(int level) { return fmt::format("Model_2_CurLevel_{}", level); }
// The same for a Mode 1 level.
inline std::string Model1Level(int level) { return fmt::format("Model_1_CurLevel_{}", level); }
inline constexpr const char* kPlay = "play";
inline constexpr const char* kQuit = "Quit";
inline constexpr const char* kWin = "Win";
inline constexpr const char* kFail = "Fail";

// The house ad's promoted app was opened.
inline constexpr const char* kClickOurVideo = "click_ourvideo";

// Rewarded-ad outcomes, labelled with where the video was asked for (below).
inline constexpr const char* kAdMobRewardAdShowComplete = "AdMobRewardAdShowComplete";
inline constexpr const char* kAdMobInterRewardAdShowComplete = "AdMobInterRewardAdShowComplete";
inline constexpr const char* kAdMobRewardAdShowFail = "AdMobRewardAdShowFail";
inline constexpr const char* kUnityAdRewardAdShowComplete = "UnityAdRewardAdShowComplete";
inline constexpr const char* kUnityAdRewardAdShowFail = "UnityAd RewardAd Show Fail";
inline constexpr const char* kOurAdsRewardAdShowComplete = "OurAdsRewardAdShowComplete";
inline constexpr const char* kOurAdsRewardAdShowFail = "OurAdsRewardAdShowFail";
inline constexpr const char* kReviveBtn_Video = "ReviveBtn_Video";
inline constexpr const char* kHeartShop_Get = "HeartShop_Get";
inline constexpr const char* kTestKey_F7 = "TestKey_F7";
// The item shop's video, by the title of the item on offer.
inline std::string ItemShop(std::string_view title) { return fmt::format("ItemShop_{}", title); }
}  // namespace analytics
