/*
 * Runs the ticket story as a chain of button handlers, most of which switch scene objects and then
 * hand over to a coroutine for the timed part. Three one-way flags guard the start, the question
 * and the confirmation. The chosen movie is held in no member: a pick writes it to PlayerPrefs,
 * and the reaction routine reads it back after the confirmation. That routine ends by starting the
 * celebration.
 */
#include "levels/cinema_ticket_controller.h"

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh {

namespace {

}  // namespace

CinemaTicketController::CinemaTicketController() {
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R4, CashRule::Add100};
}

void CinemaTicketController::Start() { SlectionMoviePanel->SetActive(true); }

// The three steps of the story run once each: a second press would start a second question
// timeline or, on the confirm button, a second reaction and a second celebration.
void CinemaTicketController::TapToStart() {
  if (started_) {
    Debug::Log("CinemaTicketController: already started");
    return;
  }
  // Set before the coroutine starts, so a second press during its 1.5 s wait is already turned
  // away.
  started_ = true;
  StartingCamera->SetActive(false);
  StartCoroutine(ShowText());
}

Routine CinemaTicketController::ShowText() {
  co_await Wait(kQuestionDelay);
  WhatKindOfMovieButton->gameObject().SetActive(true);
}

void CinemaTicketController::Ilikeromanticmovie() {
  if (asked_) {
    Debug::Log("CinemaTicketController: the question is already asked");
    return;
  }
  asked_ = true;
  taptoanswer->SetActive(false);
  Girlthinkingboxtext->SetActive(true);
  StartCoroutine(switchcameraonmovieselection());
}

// Counted from the start of the routine, the thinking box goes at 2.0 s, the posters come at 3.5 s
// and the caption with the prompt at 4.4 s.
Routine CinemaTicketController::switchcameraonmovieselection() {
  co_await Wait(kThinkingTime);
  GirlCamera->SetActive(false);
  Girlthinkingboxtext->SetActive(false);
  // After a button press the prompt is already off; when the routine is started by name, this line
  // is what hides it.
  taptoanswer->SetActive(false);
  co_await Wait(kPostersDelay);
  RefAt(MovieButtons, 0, "CinemaTicketController", "MovieButtons").gameObject().SetActive(true);
  RefAt(MovieButtons, 1, "CinemaTicketController", "MovieButtons").gameObject().SetActive(true);
  co_await Wait(kCaptionDelay);
  RomanticMovieText->SetActive(true);
  taptoanswer->SetActive(true);
}

void CinemaTicketController::RomanticMovie() { Pick(1); }
void CinemaTicketController::ThrillMovie() { Pick(2); }

// Needs no guard flag, as a repeated pick just overwrites the stored number: romantic and then
// thriller leaves 2.
void CinemaTicketController::Pick(int movie) {
  SelectionMovie->gameObject().SetActive(true);
  taptoanswer->SetActive(false);
  PlayerPrefs::Set(keys::Movie, movie);
  Debug::Logf("CinemaTicketController: movie {}", movie);
}

void CinemaTicketController::SelectMovie() {
  if (confirmed_) {
    Debug::Log("CinemaTicketController: the movie is already confirmed");
    return;
  }
  // The confirm button stays on screen after the press, so this flag is what stops a second
  // reaction.
  confirmed_ = true;
  GirlCamera->SetActive(true);
  RomanticMovieText->SetActive(false);
  RefAt(MovieButtons, 0, "CinemaTicketController", "MovieButtons").gameObject().SetActive(false);
  RefAt(MovieButtons, 1, "CinemaTicketController", "MovieButtons").gameObject().SetActive(false);
  taptoanswer->SetActive(false);
  StartCoroutine(GirlText());
}

Routine CinemaTicketController::GirlText() {
  co_await Wait(kReactionDelay);
  // Read after the wait, so the value stored at that moment decides. The indices run against the
  // numbers: 1 shows entry 1, but 2 shows entry 0. Another value shows no reaction, and the
  // celebration still follows.
  const int movie = PlayerPrefs::Get(keys::Movie);
  if (movie == 1) RefAt(ReactionText, 1, "CinemaTicketController", "ReactionText").SetActive(true);
  else if (movie == 2) RefAt(ReactionText, 0, "CinemaTicketController", "ReactionText").SetActive(true);
  co_await Wait(kReactionTime);
  // Both are switched off whichever was shown, which saves remembering the branch taken above.
  RefAt(ReactionText, 1, "CinemaTicketController", "ReactionText").SetActive(false);
  RefAt(ReactionText, 0, "CinemaTicketController", "ReactionText").SetActive(false);
  celebration.ShowSuccessHeart();
}

void RegisterCinemaTicketController() {
  using C = CinemaTicketController;
  // The names ShowText, switchcameraonmovieselection and GirlText lead to the public Start
  // wrappers, because the routines are private and have to go through StartCoroutine. Started this
  // way they pass by the three flags.
  auto b = TypeRegistry::Get().Register<C>("CinemaTicketController");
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

}  // namespace vh
