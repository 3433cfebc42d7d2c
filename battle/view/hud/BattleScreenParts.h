#pragma once
// The battle screen's widgets that its opening and handlers call, each in its own header: the unit
// info page, the wave list and banners, the hero's bubble and full-screen message, the replay card.
#include "battle/view/hud/BattleInfoPage.h"
#include "battle/view/hud/BattleWavePanel.h"
#include "battle/view/hud/TalkBubbles.h"
#include "battle/view/hud/VideoReport.h"
