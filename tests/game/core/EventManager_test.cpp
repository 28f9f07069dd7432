/*
 * Pins down how listeners are registered, called, skipped and removed on the static event
 * registries. Each listener is a callback tied to an owner component, and a post runs the
 * callbacks of one event in registration order, handing them the sender and an optional argument.
 * A dead owner's entries stay in the list, silent, until a scene load purges them. A callback that
 * throws, or that changes the list being posted, ends the post with an exception to the poster.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Listener : public Component {};

// Each test starts with empty registries; they are process-wide.
class EventBus : public EngineTest {
 protected:
  EventBus() { Clear(); }
  ~EventBus() override { Clear(); }
  // Every template instantiation has its own registry, so each one used by these tests is reset
  // separately; a test on another event type needs a line here. Clearing at the end matters as
  // well, because the callbacks capture locals of the test by reference and must not be called
  // once it has returned.
  static void Clear() {
    EventManager<GameSceneEvent>::SetListeners({});
    EventManager<GameSceneEvent, int>::SetListeners({});
    EventManager<DataEvent>::SetListeners({});
  }
  Listener* Make(const char* name) { return GameObject::Create(name)->AddComponent<Listener>(); }
};

}  // namespace

TEST_F(EventBus, RegisteredTwiceIsCalledTwiceInRegistrationOrder) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  std::vector<std::string> calls;
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, a, [&](Component*) { calls.push_back("a1"); });
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, b, [&](Component*) { calls.push_back("b"); });
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, a, [&](Component*) { calls.push_back("a2"); });
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::StartGame, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a2"}));
}

TEST_F(EventBus, SenderAndArgumentReachTheCallback) {
  Listener* a = Make("a");
  Component* seenSender = nullptr;
  // Starts at a value that is not posted, so the 2 can only have come through the notification.
  int seenWin = -1;
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, a, [&](Component* sender, int iswin) {
    seenSender = sender;
    seenWin = iswin;
  });
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, a, 2);
  EXPECT_EQ(seenSender, a);
  EXPECT_EQ(seenWin, 2);
}

TEST_F(EventBus, OneAndTwoArgumentRegistriesAreDistinct) {
  Listener* a = Make("a");
  int calls = 0;
  // The argument type is part of the registry's identity: the same OverGame event posted without
  // an int finds no listener here, and only the post with an int raises the count to 1.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, a, [&](Component*, int) { ++calls; });
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::OverGame, nullptr);
  EXPECT_EQ(calls, 0);
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, nullptr, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(EventBus, DestroyedOwnersAreSkippedUntilTheSceneUnloadPurgesThem) {
  Listener* gone = Make("gone");
  Listener* kept = Make("kept");
  // Keeps this owner alive through the scene load below, so that its entry is the one that must
  // outlast the purge.
  DontDestroyOnLoad(&kept->gameObject());
  int goneCalls = 0, keptCalls = 0;
  EventManager<DataEvent>::AddListener(DataEvent::DataRefresh, gone, [&](Component*) { ++goneCalls; });
  EventManager<DataEvent>::AddListener(DataEvent::NetWorkRefresh, gone, [&](Component*) { ++goneCalls; });
  EventManager<DataEvent>::AddListener(DataEvent::DataRefresh, kept, [&](Component*) { ++keptCalls; });
  Destroy(&gone->gameObject());
  // The frame lets the destruction take effect before the event is posted.
  Frame();

  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, nullptr);
  EXPECT_EQ(goneCalls, 0);
  EXPECT_EQ(keptCalls, 1);
  EXPECT_EQ(EventManager<DataEvent>::Listeners().at(DataEvent::DataRefresh).size(), 2u) << "skipped, not removed";

  engine_.scenes().LoadScene("Next");
  auto& listeners = EventManager<DataEvent>::Listeners();
  // Only the destroyed owner listened to NetWorkRefresh, so its whole key goes, while DataRefresh
  // shrinks from two entries to one. The check uses count because at would throw on the missing
  // key.
  EXPECT_EQ(listeners.count(DataEvent::NetWorkRefresh), 0u) << "an event left without listeners disappears";
  EXPECT_EQ(listeners.at(DataEvent::DataRefresh).size(), 1u);
  EventManager<DataEvent>::PostNotification(DataEvent::NetWorkRefresh, nullptr);  // silent
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, nullptr);
  EXPECT_EQ(keptCalls, 2);
}

TEST_F(EventBus, ChangingTheListOfThePostedEventStopsThePostAfterThatCallback) {
  Listener* a = Make("a");
  std::vector<int> calls;
  using Bus = EventManager<GameSceneEvent>;
  Bus::AddListener(GameSceneEvent::InItKuangClass, a, [&](Component*) {
    calls.push_back(1);
    Bus::AddListener(GameSceneEvent::StartGame, a, [](Component*) {});  // another event: allowed
  });
  Bus::AddListener(GameSceneEvent::InItKuangClass, a, [&](Component* self) {
    calls.push_back(2);
    // The post below passes a as sender, so self is the owner of these callbacks and this call
    // alters the very list being walked.
    Bus::RemoveCallback(GameSceneEvent::InItKuangClass, self);
    calls.push_back(22);  // the callback itself finishes
  });
  Bus::AddListener(GameSceneEvent::InItKuangClass, a, [&](Component*) { calls.push_back(3); });
  // The first callback touches only StartGame's list, so the post goes on. The second changes its
  // own event's list, still runs to its end and records 22, and only then does the post throw, so
  // 3 is never recorded.
  EXPECT_THROW(Bus::PostNotification(GameSceneEvent::InItKuangClass, a), std::logic_error);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 22}));
}

TEST_F(EventBus, ErrorInACallbackReachesThePosterAndStopsThePost) {
  Listener* a = Make("a");
  int later = 0;
  // The exception must arrive with its own type, not wrapped or swallowed, and the listener
  // registered after it stays uncalled.
  EventManager<DataEvent>::AddListener(DataEvent::DataRefresh, a, [](Component*) { throw std::runtime_error("boom"); });
  EventManager<DataEvent>::AddListener(DataEvent::DataRefresh, a, [&](Component*) { ++later; });
  EXPECT_THROW(EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, nullptr), std::runtime_error);
  EXPECT_EQ(later, 0);
}

TEST_F(EventBus, RemoveListenerAndRemoveCallback) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  int aCalls = 0, bCalls = 0;
  using Bus = EventManager<GameSceneEvent>;
  Bus::AddListener(GameSceneEvent::StartGame, a, [&](Component*) { ++aCalls; });
  Bus::AddListener(GameSceneEvent::InItEmojiObj, a, [&](Component*) { ++aCalls; });
  Bus::AddListener(GameSceneEvent::StartGame, b, [&](Component*) { ++bCalls; });
  // Takes a off this one event only: StartGame then reaches just b, while InItEmojiObj still
  // reaches a, which leaves both counts at 1.
  Bus::RemoveCallback(GameSceneEvent::StartGame, a);
  Bus::PostNotification(GameSceneEvent::StartGame, nullptr);
  Bus::PostNotification(GameSceneEvent::InItEmojiObj, nullptr);
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 1);
  // Unlike RemoveCallback, this needs no event: it also ends the InItEmojiObj registration that
  // the earlier call left in place.
  Bus::RemoveListener(a);
  Bus::PostNotification(GameSceneEvent::InItEmojiObj, nullptr);
  EXPECT_EQ(aCalls, 1);
  // Removing from an event that has no list raises, whereas posting such an event is silent.
  EXPECT_THROW(Bus::RemoveCallback(GameSceneEvent::TestLevel, a), std::out_of_range);
}

// These numbers are fixed on purpose: inserting or reordering members in a way that shifts one of
// them fails here.
TEST(EventEnums, MembersKeepTheirValues) {
  EXPECT_EQ(static_cast<int>(GameSceneEvent::ReshGameSceneEmojiModel2), 8);
  EXPECT_EQ(static_cast<int>(GameEvent::BannerHide), 8);
  EXPECT_EQ(static_cast<int>(Skill::Skill_Cold), 5);
  EXPECT_EQ(static_cast<int>(Skill_Model_2::Skill_Clock_Model_2), 4);
  EXPECT_EQ(static_cast<int>(MainSceneEvent::ToAgainPlay), 2);
  EXPECT_EQ(static_cast<int>(DataEvent::NetWorkRefresh), 1);
}
