#pragma once
// The autoplay bot's knowledge of each level's controls, a family of levels a file
// (autoplay_bots_<family>.cpp). A bot returns the script lines of one attempt at the level, run from
// the level's first frame; the bot then waits for the level's result panel.
#include <functional>
#include <map>
#include <string>

namespace vh::sim {

// How a bot plays one level: the script lines of one attempt.
using Bot = std::function<std::string(int level)>;
using BotTable = std::map<std::string, Bot>;  // by the level's controller class

std::string Root(int level);  // "Level<n>", the level root's object path

void AddFirstLevelBots(BotTable& bots);   // levels 0 and 1
void AddKissFamilyBots(BotTable& bots);
void AddWatcherFamilyBots(BotTable& bots);
void AddStoryFamilyBots(BotTable& bots);
void AddMotionFamilyBots(BotTable& bots);
// Bots that lose a level on purpose (once, before the level is won), for the levels that can be lost.
void AddFailBots(BotTable& bots);
void AddWatcherFamilyFailBots(BotTable& bots);
void AddMotionFamilyFailBots(BotTable& bots);

}  // namespace vh::sim
