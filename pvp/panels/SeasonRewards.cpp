#include "pvp/panels/SeasonRewards.h"

#include <string>

#include "core/UILocalize.h"
#include "engine/ui/UIBuilder.h"

void SeasonRewards::Build(engine::UINode& footer) {
    footer.Add<SeasonRewards>();
    footer.Text("Rank").Size(300, 40);
}

void SeasonRewards::InitAllRewards(int32_t type, int32_t forLevel) {
    battleType = type;
    level = forLevel;
}

void SeasonRewards::Init(int32_t type, int32_t ownRank, int32_t forLevel) {
    battleType = type;
    level = forLevel;
    rank = ownRank;
    if (m_text_rank)
        m_text_rank->SetText(ownRank == 0 ? Corvane::UILocalize::Get("UI_Dont_Rank") : std::to_string(ownRank));
}
