/*
 * Binds the members of three story levels to text names in the type registry, so that scene data
 * can set fields and call handlers by name. RegisterStoryFamilyTypes passes the one registry to a
 * helper per level. Each helper registers its class, chains the level's own fields and handlers
 * onto the builder, then lets shared functions add the members that live in the embedded chat kit
 * and celebration. The registered strings are what a lookup has to match, so they keep their odd
 * spellings even where a C++ name differs.
 */
#include "levels/level_types.h"

#include "levels/cinema_ticket_controller.h"
#include "levels/level14_hangout_management.h"
#include "levels/level3_manager.h"
#include "platform/core/reflection.h"

namespace vh {

namespace {

// Six of the handlers here have no method of their own: each is a small lambda that calls
// RunExchange with a fixed Exchange value. OnYesDialogue_ForGoDrive, for example, runs
// E::DriveYes. A new exchange therefore needs both an enum value and a handler line.
void RegisterPhoneChatLevel(TypeRegistry& r) {
  using L = Level3Manager;
  using E = Level3Manager::Exchange;
  auto b = r.Register<L>("Level3Manager");
  // A registered name need not equal the method's name: MobileCameraSwitching leads to
  // StartMobileCameraSwitching. Renaming the method is harmless to scene data, while renaming the
  // string is not.
  b.Field("_cameraObject", &L::_cameraObject)
      .Field("_mobileUI", &L::_mobileUI)
      .Field("_chatUI", &L::_chatUI)
      .Field("_bgMobilePurchasing", &L::_bgMobilePurchasing)
      .Field("_boyDialogueParentObjectGoDrive", &L::_boyDialogueParentObjectGoDrive)
      .Field("_boyIcon", &L::_boyIcon)
      .Field("_girlIcon", &L::_girlIcon)
      .Field("_boyDialgueBar", &L::_boyDialgueBar)
      .Field("_girlDialgueBar", &L::_girlDialgueBar)
      .Field("_yes_Lie_GoDrive", &L::_yes_Lie_GoDrive)
      .Field("_no_Truth_GoDrive", &L::_no_Truth_GoDrive)
      .Field("_yes_Lie_StealFatherCar", &L::_yes_Lie_StealFatherCar)
      .Field("_no_Truth_StealFatherCar", &L::_no_Truth_StealFatherCar)
      .Field("_letsGoForDrive", &L::_letsGoForDrive)
      .Field("_stealFatherCar", &L::_stealFatherCar)
      .Field("_objective", &L::_objective)
      .Field("_ambience", &L::_ambience)
      .Field("_messagesound", &L::_messagesound)
      .Field("Boy", &L::Boy)
      .Field("Iphone", &L::Iphone)
      .Field("cameramove", &L::cameramove)
      .Handler("GetMobile", &L::GetMobile)
      .Handler("OnClick_LetsGoForDrive", &L::OnClick_LetsGoForDrive)
      .Handler("OnClick_StealFatherCar", &L::OnClick_StealFatherCar)
      .Handler("StealFatherCar", &L::StealFatherCar)
      .Handler("Yes_Lie_ForGoDrive", &L::Yes_Lie_ForGoDrive)
      .Handler("No_Truth_ForGoDrive", &L::No_Truth_ForGoDrive)
      .Handler("Yes_Lie_ForStealFatherCar", &L::Yes_Lie_ForStealFatherCar)
      .Handler("No_Truth_ForStealFatherCar", &L::No_Truth_ForStealFatherCar)
      .Handler("PurchaseMobile", &L::PurchaseMobile)
      .Handler("HideMobilePhone", &L::HideMobilePhone)
      .Handler("MobileCameraSwitching", &L::StartMobileCameraSwitching)
      .Handler("AdsCalling", &L::AdsCalling)
      .Handler("OnAd", &L::OnAd)
      .HandlerFn("LetsGo_ForDriveDialgue", [](L& l) { l.RunExchange(E::DriveQuestion); })
      .HandlerFn("StealFatherCarDialogue", [](L& l) { l.RunExchange(E::CarQuestion); })
      .HandlerFn("OnYesDialogue_ForGoDrive", [](L& l) { l.RunExchange(E::DriveYes); })
      .HandlerFn("OnNoDialogue_ForGoDrive", [](L& l) { l.RunExchange(E::DriveNo); })
      .HandlerFn("OnYesDialogue_ForStealFatherCar", [](L& l) { l.RunExchange(E::CarYes); })
      .HandlerFn("OnNoDialogue_ForStealFatherCar", [](L& l) { l.RunExchange(E::CarNo); });
  // The lambdas spell out their reference return types because a plain lambda would return a copy,
  // and the shared function would then be bound to a temporary instead of the level's own kit and
  // celebration.
  AddChatChoiceMembers(b, [](L& l) -> ChatChoiceKit& { return l.kit; },
                       [](L& l) -> CelebrationSequence& { return l.celebration; });
  // The last argument is given as "LevelCompleteUI" for both chat levels; the cinema ticket level
  // below leaves it at its default.
  AddCelebrationMembers(b, [](L& l) -> CelebrationSequence& { return l.celebration; }, "LevelCompleteUI");
}

// Most of the handlers here are plain member functions, with the routines that start by name added
// in a loop afterwards.
void RegisterHangoutChatLevel(TypeRegistry& r) {
  using L = Level14HangoutManagement;
  auto b = r.Register<L>("Level14HangoutManagement");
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
  // Registers five handlers that differ by name alone. The lambda captures the pointer by value,
  // and the string literal it points to lives as long as the program, so the handler can run long
  // after this loop has ended. Capturing by reference would leave it pointing at a dead loop
  // variable. The same string is both the handler's name and the argument to StartRoutine, so the
  // two cannot drift apart here.
  for (const char* routine :
       {"MobileCameraSwitching", "Beach", "Mountains", "DialogueTwoLevelComplete", "DialogueThreeLevelComplete"})
    b.HandlerFn(routine, [routine](L& l) { l.StartRoutine(routine); });
  AddChatChoiceMembers(b, [](L& l) -> ChatChoiceKit& { return l.kit; },
                       [](L& l) -> CelebrationSequence& { return l.celebration; });
  AddCelebrationMembers(b, [](L& l) -> CelebrationSequence& { return l.celebration; }, "LevelCompleteUI");
}

// Unlike the two chat levels, this one adds no chat choice members, because its movie choice uses
// fields and handlers of its own. ShowText, switchcameraonmovieselection and GirlText are bound to
// methods whose names begin with Start.
void RegisterCinemaTicketLevel(TypeRegistry& r) {
  using C = CinemaTicketController;
  auto b = r.Register<C>("CinemaTicketController");
  b.Field("StartingCamera", &C::StartingCamera)
      .Field("GirlCamera", &C::GirlCamera)
      .Field("WhatKindOfMovieButton", &C::WhatKindOfMovieButton)
      .Field("taptoanswer", &C::taptoanswer)
      .Field("Girlthinkingboxtext", &C::Girlthinkingboxtext)
      .Field("MovieButtons", &C::MovieButtons)
      .Field("SelectionMovie", &C::SelectionMovie)
      .Field("ReactionText", &C::ReactionText)
      .Field("RomanticMovieText", &C::RomanticMovieText)
      .Field("SlectionMoviePanel", &C::SlectionMoviePanel)
      .Handler("TapToStart", &C::TapToStart)
      .Handler("Ilikeromanticmovie", &C::Ilikeromanticmovie)
      .Handler("RomanticMovie", &C::RomanticMovie)
      .Handler("ThrillMovie", &C::ThrillMovie)
      .Handler("SelectMovie", &C::SelectMovie)
      .Handler("ShowText", &C::StartShowText)
      .Handler("switchcameraonmovieselection", &C::StartSwitchCamera)
      .Handler("GirlText", &C::StartGirlText);
  AddCelebrationMembers(b, [](C& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace

// Registers the phone chat, hangout chat and cinema ticket levels.
void RegisterStoryFamilyTypes() {
  // Taken by reference, so the three helpers add to the shared registry and not to a copy.
  auto& r = TypeRegistry::Get();
  RegisterPhoneChatLevel(r);
  RegisterHangoutChatLevel(r);
  RegisterCinemaTicketLevel(r);
}

}  // namespace vh
