#pragma once
// The panels the player manager refreshes directly beside the head and frame markers: each panel
// implements its view and registers it under its UIPanel value with PlayerSystem (nullptr removes
// it); a step whose panel has registered none is skipped.
#include <cstdint>
#include <string>

// The buy-energy window (WinBuyEnergy), after each purchase or advert reply.
class BuyEnergyView {
public:
    virtual ~BuyEnergyView() = default;
    // The remaining-purchases text, localised already.
    virtual void SetBuyTimeLeft(const std::string& text) = 0;
    virtual void UpdatePrice() = 0;
    // The advert button again with the advert's new start and end times, neither watching nor
    // waiting any more.
    virtual void ResetAdsButton(int32_t start, int32_t end) = 0;
};

// The buy-gem-stone window (WinBuyCoin), after an exchange: it shows from BuyCoinCount.
class BuyCoinView {
public:
    virtual ~BuyCoinView() = default;
    virtual void UpdateShow() = 0;
};

// The main screen's social block (Main): like, share and invitation rewards and progress.
class SocialBlockView {
public:
    virtual ~SocialBlockView() = default;
    virtual void UpdateFBShow() = 0;
};

// The battle screen (Battle): the tip of an encyclopedia entry met for the first time.
class PokedexTipsView {
public:
    virtual ~PokedexTipsView() = default;
    virtual void AddTips(int32_t pokedexId) = 0;
};

// The encyclopedia panel (Pokedex): its "new" markers.
class PokedexMarkersView {
public:
    virtual ~PokedexMarkersView() = default;
    // The new-enemy marker and the marker of the enemy icon of that type id.
    virtual void ShowNewEnemy(int32_t typeId) = 0;
    // The new-terrain marker and the marker of the terrain icon of that type id (towers too).
    virtual void ShowNewTerrain(int32_t typeId) = 0;
};

// The museum (Museum): its encyclopedia red dot, which the panel may not have.
class PokedexRedPointView {
public:
    virtual ~PokedexRedPointView() = default;
    virtual void ShowPokedexRedPoint() = 0;
};
