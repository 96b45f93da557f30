/*
 * Plays a scripted phone chat with two choices, a destination and then an outfit. Timed coroutines
 * show the lines, and button handlers carry the chat from one coroutine to the next: the intro
 * leads to Destination(), which starts a branch, and the branch leads to Answer(), which starts
 * the closing routine and the celebration. Each choice has a flag that lets it be made once.
 * Avatars and bubbles are picked by fixed list indices, and a step often calls Zero on what a
 * later step will pop in, so the indices in neighbouring steps have to agree.
 */
#include "levels/level14_hangout_management.h"

#include <fmt/format.h>

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "toolkit/rewarded_gate.h"

namespace vh {

namespace {

}  // namespace

Level14HangoutManagement::Level14HangoutManagement() {
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R2, CashRule::Add100};
}

void Level14HangoutManagement::Start() {
  // Handed over before anything can finish the level, because the celebration pauses this sound.
  celebration.ambience = _ambience;
  _cameraObject->SetActive(false);
  _objective->SetActive(true);
  auto* animator = Boy->GetComponent<Animator>();
  // Stops with a named error instead of going on with a null animator.
  if (animator == nullptr) throw MissingReference("Level14HangoutManagement.Boy has no Animator");
  animator->SetEnabled(true);
  StartCoroutine(MobileCameraSwitching());
  kit.HideHud();
  _ambience->Play();
  // The girl's first avatar and bubble are prepared here, well before MobileCameraSwitching() pops
  // them in at 5 s and 5.5 s.
  Zero(RefAt(_girlIcon, 0, "Level14HangoutManagement", "_girlIcon"));
  Zero(RefAt(_girlDialgueBar, 0, "Level14HangoutManagement", "_girlDialgueBar"));
}

// The waits add up from the level's start: camera off at 1.5 s, chat panel at 3.5 s, the girl's
// avatar at 5 s, her bubble at 5.5 s and the two destination buttons at 6 s.
Routine Level14HangoutManagement::MobileCameraSwitching() {
  co_await Wait(kCameraDelay);
  cameramove->SetActive(false);
  co_await Wait(kChatPanelDelay);
  _chatUI->SetActive(true);
  co_await Wait(kOpeningDelay);
  PopInAvatar(RefAt(_girlIcon, 0, "Level14HangoutManagement", "_girlIcon"));
  Zero(*beach);
  Zero(*mountains);
  co_await Wait(kStep);
  PopInBubble(RefAt(_girlDialgueBar, 0, "Level14HangoutManagement", "_girlDialgueBar"));
  co_await Wait(kStep);
  PopInBubble(*beach);
  PopInBubble(*mountains);
  // Prepares the boy's reply for either destination, since the choice is still open. No wait lies
  // between showing the buttons and these lines, so they are done before the routine gives up
  // control and a press can be handled.
  Zero(RefAt(_boyIcon, 0, "Level14HangoutManagement", "_boyIcon"));
  Zero(RefAt(_boyDialgueBar, 0, "Level14HangoutManagement", "_boyDialgueBar"));
  Zero(RefAt(_boyDialgueBar, 1, "Level14HangoutManagement", "_boyDialgueBar"));
}

void Level14HangoutManagement::TotheBeach() { Destination(true); }
void Level14HangoutManagement::TotheMountains() { Destination(false); }

void Level14HangoutManagement::Destination(bool toBeach) {
  // A press hides both buttons; a second call by other means would run a second branch.
  if (destinationChosen_) {
    Debug::Log("Level14HangoutManagement: the destination is already chosen");
    return;
  }
  // Set before any other work, so a call arriving later finds the choice closed.
  destinationChosen_ = true;
  PopInAvatar(RefAt(_boyIcon, 0, "Level14HangoutManagement", "_boyIcon"));
  // The boy's bubble is 0 for the beach and 1 for the mountains, and the girl's reply prepared
  // below is 1 or 2. Her avatar 1 serves both branches, and the branch routine must pop in the
  // same indices.
  PopInBubble(RefAt(_boyDialgueBar, toBeach ? 0 : 1, "Level14HangoutManagement", "_boyDialgueBar"));
  Zero(RefAt(_girlIcon, 1, "Level14HangoutManagement", "_girlIcon"));
  Zero(RefAt(_girlDialgueBar, toBeach ? 1 : 2, "Level14HangoutManagement", "_girlDialgueBar"));
  beach->gameObject().SetActive(false);
  mountains->gameObject().SetActive(false);
  kit.ButtonEffects();
  StartCoroutine(toBeach ? Beach() : Mountains());
}

Routine Level14HangoutManagement::Beach() {
  co_await Wait(kBranchStep);
  PopInAvatar(RefAt(_girlIcon, 1, "Level14HangoutManagement", "_girlIcon"));
  PopInBubble(RefAt(_girlDialgueBar, 1, "Level14HangoutManagement", "_girlDialgueBar"));
  Zero(RefAt(_boyIcon, 1, "Level14HangoutManagement", "_boyIcon"));
  // Of these three bubbles, the beach answers use 2 for the shorts and 3 for the bikini; 4 is the
  // boy's extra line in Mountains().
  for (std::size_t i : {2, 3, 4}) Zero(RefAt(_boyDialgueBar, i, "Level14HangoutManagement", "_boyDialgueBar"));
  Zero(*Bikini1);
  Zero(*Shorts1);
  // The outfit buttons follow 1.5 s after the girl's reply, which is 3 s after the destination
  // press. The step is a method of its own and is also registered as a handler.
  Invoke(&Level14HangoutManagement::GirlSecondDialgueBeach, kBranchStep);
}

void Level14HangoutManagement::GirlSecondDialgueBeach() {
  PopInBubble(*Bikini1);
  PopInBubble(*Shorts1);
}

// One exchange longer than the beach: the girl replies at 1.5 s, the boy speaks again at 3 s, and
// the girl's third line arrives with the outfit buttons at 4.5 s after the press.
Routine Level14HangoutManagement::Mountains() {
  co_await Wait(kBranchStep);
  PopInAvatar(RefAt(_girlIcon, 1, "Level14HangoutManagement", "_girlIcon"));
  PopInBubble(RefAt(_girlDialgueBar, 2, "Level14HangoutManagement", "_girlDialgueBar"));
  Zero(RefAt(_boyIcon, 1, "Level14HangoutManagement", "_boyIcon"));
  for (std::size_t i : {2, 3, 4}) Zero(RefAt(_boyDialgueBar, i, "Level14HangoutManagement", "_boyDialgueBar"));
  co_await Wait(kBranchStep);
  PopInAvatar(RefAt(_boyIcon, 1, "Level14HangoutManagement", "_boyIcon"));
  PopInBubble(RefAt(_boyDialgueBar, 4, "Level14HangoutManagement", "_boyDialgueBar"));
  Zero(RefAt(_girlIcon, 2, "Level14HangoutManagement", "_girlIcon"));
  Zero(RefAt(_girlDialgueBar, 4, "Level14HangoutManagement", "_girlDialgueBar"));
  Zero(*bikini2);
  Zero(*shorts2);
  co_await Wait(kBranchStep);
  PopInAvatar(RefAt(_girlIcon, 2, "Level14HangoutManagement", "_girlIcon"));
  PopInBubble(RefAt(_girlDialgueBar, 4, "Level14HangoutManagement", "_girlDialgueBar"));
  PopInBubble(*bikini2);
  PopInBubble(*shorts2);
}

// Nothing is chosen at the press itself. The buttons stay and outfitChosen_ remains false until
// the reward continuation calls Answer().
void Level14HangoutManagement::OnBikini() {
  OfferRewardedGate(*this, &Level14HangoutManagement::OnBikiniReward, "OnBikiniReward");
}
void Level14HangoutManagement::OnBikini2() {
  OfferRewardedGate(*this, &Level14HangoutManagement::OnBikini2Reward, "OnBikini2Reward");
}
void Level14HangoutManagement::OnBikiniReward() { Answer(Outfit::BeachBikini); }
void Level14HangoutManagement::OnShorts() { Answer(Outfit::BeachShorts); }
void Level14HangoutManagement::OnBikini2Reward() { Answer(Outfit::MountainsBikini); }
void Level14HangoutManagement::OnShorts2() { Answer(Outfit::MountainsShorts); }

// Turns the outfit into indices for the boy's line now and the girl's reaction later. For
// MountainsBikini, onBeach is false and boyBubble is 6, so the boy shows avatar 2 with bubble 6,
// the girl's avatar 3 and bubble 5 are prepared, and DialogueThreeLevelComplete() pops those two
// in.
void Level14HangoutManagement::Answer(Outfit o) {
  // One answer and one celebration: the press hides both outfit buttons of the branch, and a
  // second answer by other means is refused.
  if (outfitChosen_) {
    Debug::Log("Level14HangoutManagement: the outfit is already chosen");
    return;
  }
  outfitChosen_ = true;
  const bool onBeach = o == Outfit::BeachBikini || o == Outfit::BeachShorts;
  // The 0 is only a starting value; the four cases cover every Outfit and replace it.
  std::size_t boyBubble = 0;
  switch (o) {
    case Outfit::BeachBikini: boyBubble = 3; break;
    case Outfit::BeachShorts: boyBubble = 2; break;
    case Outfit::MountainsBikini: boyBubble = 6; break;
    case Outfit::MountainsShorts: boyBubble = 5; break;
  }
  PopInAvatar(RefAt(_boyIcon, onBeach ? 1 : 2, "Level14HangoutManagement", "_boyIcon"));
  PopInBubble(RefAt(_boyDialgueBar, boyBubble, "Level14HangoutManagement", "_boyDialgueBar"));
  Zero(RefAt(_girlIcon, onBeach ? 2 : 3, "Level14HangoutManagement", "_girlIcon"));
  Zero(RefAt(_girlDialgueBar, onBeach ? 3 : 5, "Level14HangoutManagement", "_girlDialgueBar"));
  (onBeach ? Bikini1 : bikini2)->gameObject().SetActive(false);
  (onBeach ? Shorts1 : shorts2)->gameObject().SetActive(false);
  kit.ButtonEffects();
  StartCoroutine(onBeach ? DialogueTwoLevelComplete() : DialogueThreeLevelComplete());
}

// Closes the beach branch. Its indices, avatar 2 and bubble 3, must match the ones Answer()
// prepared when onBeach was true.
Routine Level14HangoutManagement::DialogueTwoLevelComplete() {
  co_await Wait(kClosingDelay);
  PopInAvatar(RefAt(_girlIcon, 2, "Level14HangoutManagement", "_girlIcon"));
  PopInBubble(RefAt(_girlDialgueBar, 3, "Level14HangoutManagement", "_girlDialgueBar"));
  ChatChoiceKit::LevelCompleteDialogue(celebration);
}

// The mountains counterpart, with avatar 3 and bubble 5.
Routine Level14HangoutManagement::DialogueThreeLevelComplete() {
  co_await Wait(kClosingDelay);
  PopInAvatar(RefAt(_girlIcon, 3, "Level14HangoutManagement", "_girlIcon"));
  PopInBubble(RefAt(_girlDialgueBar, 5, "Level14HangoutManagement", "_girlDialgueBar"));
  ChatChoiceKit::LevelCompleteDialogue(celebration);
}

// Lets the private coroutines be started by name. It neither reads nor sets the choice flags, and
// a name that matches nothing is ignored without a log line.
void Level14HangoutManagement::StartRoutine(const char* name) {
  // The view makes == compare the characters; two plain char pointers would compare addresses.
  const std::string_view n(name);
  if (n == "MobileCameraSwitching") StartCoroutine(MobileCameraSwitching());
  else if (n == "Beach") StartCoroutine(Beach());
  else if (n == "Mountains") StartCoroutine(Mountains());
  else if (n == "DialogueTwoLevelComplete") StartCoroutine(DialogueTwoLevelComplete());
  else if (n == "DialogueThreeLevelComplete") StartCoroutine(DialogueThreeLevelComplete());
}

void RegisterLevel14HangoutManagement() {
  using L = Level14HangoutManagement;
  auto b = TypeRegistry::Get().Register<L>("Level14HangoutManagement");
  b.Field("_cameraObject", &L::_cameraObject)
      .Field("_chatUI", &L::_chatUI)
      .Field("_boyIcon", &L::_boyIcon)
      .Field("_girlIcon", &L::_girlIcon)
      .Field("_boyDialgueBar", &L::_boyDialgueBar)
      .Field("_girlDialgueBar", &L::_girlDialgueBar)
      .Field("_objective", &L::_objective)
      .Field("_ambience", &L::_ambience)
      .Field("Boy", &L::Boy)
      .Field("cameramove", &L::cameramove)
      .Field("beach", &L::beach)
      .Field("mountains", &L::mountains)
      .Field("Bikini1", &L::Bikini1)
      .Field("Shorts1", &L::Shorts1)
      .Field("bikini2", &L::bikini2)
      .Field("shorts2", &L::shorts2)
      .Handler("TotheBeach", &L::TotheBeach)
      .Handler("TotheMountains", &L::TotheMountains)
      .Handler("OnBikini", &L::OnBikini)
      .Handler("OnShorts", &L::OnShorts)
      .Handler("OnBikini2", &L::OnBikini2)
      .Handler("OnShorts2", &L::OnShorts2)
      .Handler("OnBikiniReward", &L::OnBikiniReward)
      .Handler("OnBikini2Reward", &L::OnBikini2Reward)
      .Handler("GirlSecondDialgueBeach", &L::GirlSecondDialgueBeach);
  // Each lambda captures its own copy of the pointer. The names are string literals, which live as
  // long as the program, so the pointer is still valid when a handler runs later. A name added
  // here also needs a branch in StartRoutine().
  for (const char* routine :
       {"MobileCameraSwitching", "Beach", "Mountains", "DialogueTwoLevelComplete", "DialogueThreeLevelComplete"})
    b.HandlerFn(routine, [routine](L& l) { l.StartRoutine(routine); });
  AddChatChoiceMembers(b, [](L& l) -> ChatChoiceKit& { return l.kit; },
                       [](L& l) -> CelebrationSequence& { return l.celebration; });
  AddCelebrationMembers(b, [](L& l) -> CelebrationSequence& { return l.celebration; }, "LevelCompleteUI");
}

}  // namespace vh
