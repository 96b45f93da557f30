#pragma once
// The cinema ticket level (date level 1). A tap starts it; 1.5 s later the boy's question shows.
// Pressing it shows the girl's answer in a thinking box for 2 s, then the ticket choice: the two
// movie posters 3.5 s after the press and the caption with the tap prompt 0.9 s later. Picking a
// movie stores it in "Movie" (1 romantic, 2 thriller) and shows the confirm button; the last pick
// before confirming counts. Confirming brings the girl back: 1 s later her reaction to the stored
// movie shows for 1 s, and the celebration (R4, cash +100) starts at once after it. There is no
// fail path and no rewarded video.
#include <vector>

#include "platform/ui/button.h"
#include "toolkit/celebration_sequence.h"

namespace vh {

class CinemaTicketController : public Component {
 public:
  static constexpr float kQuestionDelay = 1.5f;      // s, tap to start to the question
  static constexpr float kThinkingTime = 2.0f;       // s, the thinking box
  static constexpr float kPostersDelay = 1.5f;       // s, then the posters
  static constexpr float kCaptionDelay = 0.9f;       // s, then the caption and the prompt
  static constexpr float kReactionDelay = 1.0f;      // s, confirm to the reaction
  static constexpr float kReactionTime = 1.0f;       // s

  Ref<GameObject> StartingCamera;       // opening camera; off at the tap to start
  Ref<GameObject> GirlCamera;           // on the girl; off during the ticket choice
  Ref<Button> WhatKindOfMovieButton;    // the question, 1.5 s after the tap to start
  Ref<GameObject> taptoanswer;          // tap prompt
  Ref<GameObject> Girlthinkingboxtext;  // the girl's answer
  std::vector<Ref<Button>> MovieButtons;   // 2: [0] romantic, [1] thriller
  Ref<Button> SelectionMovie;           // confirm, shown after a pick
  std::vector<Ref<GameObject>> ReactionText;  // 2: [1] after the romantic movie, [0] after the thriller
  Ref<GameObject> RomanticMovieText;    // caption of the ticket choice
  // SuccessSound, Successimage, SuccessParticles, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;
  Ref<GameObject> SlectionMoviePanel;   // the level's panel, shown at the start

  CinemaTicketController();

  void Start() override;

  // ---- handlers, bound to buttons ---------------------------------------------------------------
  void TapToStart();
  void Ilikeromanticmovie();
  void RomanticMovie();
  void ThrillMovie();
  void SelectMovie();
  // The timed routines alone, reachable by name as well.
  void StartShowText() { StartCoroutine(ShowText()); }
  void StartSwitchCamera() { StartCoroutine(switchcameraonmovieselection()); }
  void StartGirlText() { StartCoroutine(GirlText()); }

 private:
  void Pick(int movie);
  Routine ShowText();
  Routine switchcameraonmovieselection();
  Routine GirlText();

  bool started_ = false;
  bool asked_ = false;
  bool confirmed_ = false;
};

// Registers CinemaTicketController with the type registry.
void RegisterCinemaTicketController();

}  // namespace vh
