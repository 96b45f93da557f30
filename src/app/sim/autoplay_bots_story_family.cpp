#include "app/sim/autoplay_bots.h"

#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh::sim {

void AddStoryFamilyBots(BotTable& bots) {
  // The phone chat: on the first play the phone costs one rewarded video (the simulated network's
  // default is a video watched to the end, closed after 5 s with the reward); then the drive topic
  // and its free answer. The chat panel shows 3.5 s after the intro starts, the answers 2.2 s after
  // the topic.
  bots["Level3Manager"] = [](int level) {
    const std::string chat = Root(level) + "/Canvas/Chat/";
    std::string s;
    if (PlayerPrefs::Get(keys::Mobile) != 1) s += "tap " + Root(level) + "/Canvas/Purchase/GetMobile\nwait 5.3\n";
    s += "wait 3.6\ntap " + chat + "LetsGoForDrive\nwait 2.3\ntap " + chat + "DriveNo\n";
    return s;
  };
  // The hangout chat: the destination buttons at 6 s, the beach, its outfit buttons 3 s later, the
  // free shorts.
  bots["Level14HangoutManagement"] = [](int level) {
    const std::string chat = Root(level) + "/Canvas/Chat/";
    return "wait 6.1\ntap " + chat + "Beach\nwait 3.1\ntap " + chat + "Shorts1\n";
  };
  // The cinema date (date root 1): start, the question, the romantic poster and the confirm.
  bots["CinemaTicketController"] = [](int) {
    return std::string(
        "tap Date1/Start/Canvas/TapToStart\nwait 1.6\ntap Date1/Canvas/Panel/WhatKindOfMovie\nwait 4.5\n"
        "tap Date1/Canvas/Panel/RomanticPoster\ntap Date1/Canvas/Panel/SelectMovie\n");
  };
}

}  // namespace vh::sim
