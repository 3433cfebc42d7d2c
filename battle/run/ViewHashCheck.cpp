/*
 * Forwards view calls to the real views while a ViewHashCheck compares the battle's hash around
 * them. Each wrapper hands Call a lambda that runs the inner method, and results come back through
 * captured locals. Effects, sounds, models and bars that an inner view hands out are wrapped as
 * well, and the inner object is put back wherever the battle passes a wrapper in again. The
 * wrappers share one check, so its counters and its per-name limit cover all of them together.
 * Plain queries go straight to the inner view.
 */
#include "battle/run/ViewHashCheck.h"

#include <deque>
#include <unordered_map>

#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"

namespace {

// Points at an effect it does not own: the inner fx must keep that effect alive for as long as the
// battle uses this wrapper.
class CheckedEffectObject final : public EffectObject {
public:
    CheckedEffectObject(std::shared_ptr<ViewHashCheck> check, EffectObject* inner) : c(std::move(check)), in(inner) {}
    void SetActive(bool active) override {
        c->Call("EffectObject.SetActive", [&] { in->SetActive(active); });
    }
    void SetPosition(const FixVector3& p) override {
        c->Call("EffectObject.SetPosition", [&] { in->SetPosition(p); });
    }
    BodyRotation FaceTo(const FixVector3& p, float seconds) override {
        // Only a starting value: Call runs the lambda exactly once, checked or not, so the inner
        // result always replaces it.
        BodyRotation r;
        c->Call("EffectObject.FaceTo", [&] { r = in->FaceTo(p, seconds); });
        return r;
    }
    void SetPose(const FxVector3& p, const BodyRotation& r) override {
        c->Call("EffectObject.SetPose", [&] { in->SetPose(p, r); });
    }
    void StretchLength(float scale) override {
        c->Call("EffectObject.StretchLength", [&] { in->StretchLength(scale); });
    }
    float PlayDeath() override {
        // Overwritten by the inner result on both paths through Call, so the battle sees the inner
        // length unchanged.
        float length = -1.0f;
        c->Call("EffectObject.PlayDeath", [&] { length = in->PlayDeath(); });
        return length;
    }
    // Lets DespawnEffectObject give the inner fx the pointer it handed out itself.
    EffectObject* Inner() const { return in; }

private:
    std::shared_ptr<ViewHashCheck> c;
    EffectObject* in;
};

class CheckedSound final : public FxSound {
public:
    CheckedSound(std::shared_ptr<ViewHashCheck> check, FxSound* inner) : c(std::move(check)), in(inner) {}
    // A query skips the check: it adds nothing to Checked and uses up none of a per-name limit.
    bool IsPlaying() const override { return in->IsPlaying(); }
    void Stop() override {
        c->Call("FxSound.Stop", [&] { in->Stop(); });
    }

private:
    std::shared_ptr<ViewHashCheck> c;
    FxSound* in;
};

// The string given to Call is both the text of a violation and the key of the per-name counter.
// With CheckFirstCallsOnly(2), the first two PlaySound calls find counts 0 and 1 and are hashed;
// the third finds 2 and is only passed on. Methods that share a name with another interface need a
// prefix, or they would use up each other's count.
class CheckedFx final : public IBattleFx {
public:
    CheckedFx(std::shared_ptr<ViewHashCheck> check, std::shared_ptr<IBattleFx> inner)
        : c(std::move(check)), in(std::move(inner)) {}
    void PlayLevelUpEffect(const FixVector3& p) override {
        c->Call("PlayLevelUpEffect", [&] { in->PlayLevelUpEffect(p); });
    }
    void PlaySound(std::string_view a, bool loop) override {
        c->Call("PlaySound", [&] { in->PlaySound(a, loop); });
    }
    void Shake(float t, float r, float f, float d) override {
        c->Call("Shake", [&] { in->Shake(t, r, f, d); });
    }
    void StopShake() override {
        c->Call("StopShake", [&] { in->StopShake(); });
    }
    void FlyFx(const FixVector3& p, BattleItemType type, int32_t count, bool right) override {
        c->Call("FlyFx", [&] { in->FlyFx(p, type, count, right); });
    }
    void SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& p) override {
        c->Call("SpawnEffect", [&] { in->SpawnEffect(pool, name, p); });
    }
    void SpawnEffectRandomTurn(std::string_view pool, std::string_view name, const FixVector3& p) override {
        c->Call("SpawnEffectRandomTurn", [&] { in->SpawnEffectRandomTurn(pool, name, p); });
    }
    void SpawnEffectRandomShift(std::string_view pool, std::string_view name, const FixVector3& p,
                                float range) override {
        c->Call("SpawnEffectRandomShift", [&] { in->SpawnEffectRandomShift(pool, name, p, range); });
    }
    FxSound* PlayLoopSound(std::string_view audio) override {
        FxSound* made = nullptr;
        c->Call("PlayLoopSound", [&] { made = in->PlayLoopSound(audio); });
        // Null stays null, so the battle takes the same path as it would without the check.
        if (!made) return nullptr;
        // Each successful call adds a wrapper that lives as long as this object, so the raw
        // pointer returned below stays valid after the sound has stopped.
        m_sounds.push_back(std::make_unique<CheckedSound>(c, made));
        return m_sounds.back().get();
    }
    EffectObject* SpawnEffectObject(std::string_view pool, std::string_view name, const FixVector3& p) override {
        EffectObject* made = nullptr;
        c->Call("SpawnEffectObject", [&] { made = in->SpawnEffectObject(pool, name, p); });
        return Checked(made);
    }
    EffectObject* SpawnEffectOnUnit(std::string_view pool, std::string_view name, Unit& u, float height) override {
        EffectObject* made = nullptr;
        c->Call("SpawnEffectOnUnit", [&] { made = in->SpawnEffectOnUnit(pool, name, u, height); });
        return Checked(made);
    }
    void DespawnEffectObject(std::string_view pool, EffectObject* object) override {
        // The inner fx knows only its own objects, so the wrapper has to come off first. A null
        // pointer, or an object that is not a wrapper, fails the cast and is passed on as it came.
        const auto* checked = dynamic_cast<const CheckedEffectObject*>(object);
        EffectObject* inner = checked ? checked->Inner() : object;
        c->Call("DespawnEffectObject", [&] { in->DespawnEffectObject(pool, inner); });
    }
    void TipsCrit(const FixVector3& p, int32_t damage) override {
        c->Call("TipsCrit", [&] { in->TipsCrit(p, damage); });
    }
    void ShowItemTip(std::string_view tip, int32_t id, int32_t count, const FixVector3& p) override {
        c->Call("ShowItemTip", [&] { in->ShowItemTip(tip, id, count, p); });
    }
    void ShowTalk(std::string_view key) override {
        c->Call("ShowTalk", [&] { in->ShowTalk(key); });
    }
    void ShowRedTip(std::string_view key) override {
        c->Call("ShowRedTip", [&] { in->ShowRedTip(key); });
    }
    void HideTechChoice() override {
        c->Call("HideTechChoice", [&] { in->HideTechChoice(); });
    }
    void SetTimeScale(float s) override {
        c->Call("SetTimeScale", [&] { in->SetTimeScale(s); });
    }
    void PlayMusic(std::string_view id, bool loop) override {
        c->Call("PlayMusic", [&] { in->PlayMusic(id, loop); });
    }
    void HideHeroView() override {
        c->Call("HideHeroView", [&] { in->HideHeroView(); });
    }
    void DisableStepper() override {
        c->Call("DisableStepper", [&] { in->DisableStepper(); });
    }
    void SetUnitViewPosition(Unit& u, float x, float y, float z) override {
        c->Call("SetUnitViewPosition", [&] { in->SetUnitViewPosition(u, x, y, z); });
    }

private:
    // Wraps an effect for the battle. Unlike the spawn views' maps, this does not look for an
    // earlier wrapper: an effect handed out twice gets two, both forwarding to the same object.
    EffectObject* Checked(EffectObject* made) {
        if (!made) return nullptr;
        m_objects.push_back(std::make_unique<CheckedEffectObject>(c, made));
        return m_objects.back().get();
    }

    std::shared_ptr<ViewHashCheck> c;
    std::shared_ptr<IBattleFx> in;
    // Owns the wrappers behind the raw pointers the battle holds. Growth moves no wrapper, since
    // each has its own allocation, and none is removed before this object goes.
    std::deque<std::unique_ptr<CheckedEffectObject>> m_objects;
    std::deque<std::unique_ptr<CheckedSound>> m_sounds;
};

// The battle arrives as a const reference, but a presentation could still change it through
// another pointer, so these calls are hashed too.
class CheckedPresentation final : public IBattlePresentation {
public:
    CheckedPresentation(std::shared_ptr<ViewHashCheck> check, std::shared_ptr<IBattlePresentation> inner)
        : c(std::move(check)), in(std::move(inner)) {}
    void ForbidTowerIcons(const Battle& battle, int32_t towerID) override {
        c->Call("ForbidTowerIcons", [&] { in->ForbidTowerIcons(battle, towerID); });
    }
    void ReleaseTowerIcons(const Battle& battle) override {
        c->Call("ReleaseTowerIcons", [&] { in->ReleaseTowerIcons(battle); });
    }

private:
    std::shared_ptr<ViewHashCheck> c;
    std::shared_ptr<IBattlePresentation> in;
};

// Works in two modes: it either owns its inner view or only points at one kept elsewhere. The
// methods use `in` in both modes, so none of them needs to know which one applies.
class CheckedUnitView final : public UnitView {
public:
    CheckedUnitView(std::shared_ptr<ViewHashCheck> check, std::unique_ptr<UnitView> inner)
        : c(std::move(check)), owned(std::move(inner)), in(owned.get()) {}
    // A view the spawn views keep (a pooled model's): only passed on.
    CheckedUnitView(std::shared_ptr<ViewHashCheck> check, UnitView* inner) : c(std::move(check)), in(inner) {}
    UnitView* Inner() const { return in; }
    void FaceToPos(FixVector2 p, bool now, bool inverse) override {
        c->Call("FaceToPos", [&] { in->FaceToPos(p, now, inverse); });
    }
    void FaceToUnit(Unit* t) override {
        c->Call("FaceToUnit", [&] { in->FaceToUnit(t); });
    }
    void SetToNormalMat() override {
        c->Call("SetToNormalMat", [&] { in->SetToNormalMat(); });
    }
    void SetToUpgradeMat() override {
        c->Call("SetToUpgradeMat", [&] { in->SetToUpgradeMat(); });
    }
    void Blink() override {
        c->Call("Blink", [&] { in->Blink(); });
    }
    void Show() override {
        c->Call("Show", [&] { in->Show(); });
    }
    void PlayDeath() override {
        c->Call("PlayDeath", [&] { in->PlayDeath(); });
    }
    bool PlayState(table::AnimState state, float speed) override {
        // Holds only until the lambda runs; the battle gets the inner view's own answer.
        bool played = false;
        c->Call("PlayState", [&] { played = in->PlayState(state, speed); });
        return played;
    }
    void StopAnim() override {
        c->Call("StopAnim", [&] { in->StopAnim(); });
    }
    // Not hashed, like State below: a query the battle may ask often, passed straight on.
    bool IsPlaying() const override { return in->IsPlaying(); }
    void UpdatePos() override {
        c->Call("UpdatePos", [&] { in->UpdatePos(); });
    }
    void FaceToDir(Dir dir, bool now, bool inverse) override {
        c->Call("FaceToDir", [&] { in->FaceToDir(dir, now, inverse); });
    }
    void AttachEffect(const UnitEffects& effects) override {
        c->Call("AttachEffect", [&] { in->AttachEffect(effects); });
    }
    void FadeOut(float seconds) override {
        c->Call("FadeOut", [&] { in->FadeOut(seconds); });
    }
    table::AnimState State() const override { return in->State(); }

private:
    std::shared_ptr<ViewHashCheck> c;
    // Must stay declared before `in`: members are initialized in declaration order, and the owning
    // constructor fills `in` from owned.get(). It stays empty when the view belongs to the spawn
    // views.
    std::unique_ptr<UnitView> owned;
    UnitView* in;
};

// Has the same two modes as CheckedUnitView. The "BloodBar." prefix keeps its Show apart from the
// unit view's Show in the per-name counts.
class CheckedBloodBar final : public BloodBar {
public:
    CheckedBloodBar(std::shared_ptr<ViewHashCheck> check, std::unique_ptr<BloodBar> inner)
        : c(std::move(check)), owned(std::move(inner)), in(owned.get()) {}
    CheckedBloodBar(std::shared_ptr<ViewHashCheck> check, BloodBar* inner) : c(std::move(check)), in(inner) {}
    BloodBar* Inner() const { return in; }
    void Show() override {
        c->Call("BloodBar.Show", [&] { in->Show(); });
    }
    void Hide() override {
        c->Call("BloodBar.Hide", [&] { in->Hide(); });
    }
    void UpdateBar(float hp, int32_t maxHp) override {
        c->Call("BloodBar.UpdateBar", [&] { in->UpdateBar(hp, maxHp); });
    }

private:
    std::shared_ptr<ViewHashCheck> c;
    // Declared before `in` for the same reason as in CheckedUnitView: the owning constructor reads
    // it to set `in`.
    std::unique_ptr<BloodBar> owned;
    BloodBar* in;
};

// The spawn views hand out views and bars they keep; the battle gets checked stand-ins for them.
// While a call passes on, the unit holds the real ones again, since the spawn views find a unit's
// view and bar through the unit.
class CheckedSpawnView final : public IUnitSpawnView {
public:
    CheckedSpawnView(std::shared_ptr<ViewHashCheck> check, std::shared_ptr<IUnitSpawnView> inner)
        : c(std::move(check)), in(std::move(inner)) {}

    // The model methods go through Made, which swaps, calls and wraps the result. If the inner
    // views return model V for one tower and V again for a later one, both calls give the battle
    // the same wrapper.
    UnitView* TowerModel(Unit& u, const std::string& m, const FixVector3& p, float s) override {
        return Made("TowerModel", u, [&] { return in->TowerModel(u, m, p, s); });
    }
    UnitView* MonsterModel(Unit& u, const std::string& m, const FixVector3& p, float s) override {
        return Made("MonsterModel", u, [&] { return in->MonsterModel(u, m, p, s); });
    }
    UnitView* HeroModel(Unit& u, const std::string& m, const FixVector3& p) override {
        return Made("HeroModel", u, [&] { return in->HeroModel(u, m, p); });
    }
    UnitView* SpriteModel(Unit& u, const std::string& m, const FixVector3& p, float s) override {
        return Made("SpriteModel", u, [&] { return in->SpriteModel(u, m, p, s); });
    }
    UnitView* SampleModel(Unit& u, const std::string& m, float s) override {
        return Made("SampleModel", u, [&] { return in->SampleModel(u, m, s); });
    }
    UnitView* DummyObject(Unit& u, const std::string& n, const FixVector3& p) override {
        return Made("DummyObject", u, [&] { return in->DummyObject(u, n, p); });
    }
    // Methods that hand out no view or bar use Pass alone.
    void HeroRoadSign(Unit& u, const std::string& m) override {
        Pass("HeroRoadSign", u, [&] { in->HeroRoadSign(u, m); });
    }
    bool BuildingBar(Unit& u, int32_t t) override {
        // Set inside the lambda, since Pass itself returns nothing.
        bool born = false;
        Pass("BuildingBar", u, [&] { born = in->BuildingBar(u, t); });
        return born;
    }
    void DamagePanel(Unit& u) override {
        Pass("DamagePanel", u, [&] { in->DamagePanel(u); });
    }
    void UnitRange(Unit& u) override {
        Pass("UnitRange", u, [&] { in->UnitRange(u); });
    }
    void BoxCollider(Unit& u, const std::string& m) override {
        Pass("BoxCollider", u, [&] { in->BoxCollider(u, m); });
    }
    // The bar is wrapped only after Pass has put the unit's own pointers back. Storing the
    // returned wrapper in the unit is left to the caller.
    BloodBar* TowerBloodBar(Unit& u) override {
        BloodBar* made = nullptr;
        Pass("TowerBloodBar", u, [&] { made = in->TowerBloodBar(u); });
        return Bar(made);
    }
    BloodBar* MonsterBloodBar(Unit& u, float w, float h, bool named, const std::string& text) override {
        BloodBar* made = nullptr;
        Pass("MonsterBloodBar", u, [&] { made = in->MonsterBloodBar(u, w, h, named, text); });
        return Bar(made);
    }
    void Bifrost(Unit& u, const FixVector3& p) override {
        Pass("Bifrost", u, [&] { in->Bifrost(u, p); });
    }
    void DespawnBornEffect(Unit& u) override {
        Pass("DespawnBornEffect", u, [&] { in->DespawnBornEffect(u); });
    }
    void ReturnTowerBars(Unit& u) override {
        Pass("ReturnTowerBars", u, [&] { in->ReturnTowerBars(u); });
    }
    void ReturnMonsterBar(Unit& u) override {
        Pass("ReturnMonsterBar", u, [&] { in->ReturnMonsterBar(u); });
    }
    void DespawnEffect(Unit& u) override {
        Pass("DespawnEffect", u, [&] { in->DespawnEffect(u); });
    }
    // The prefix gives this call its own counter, apart from the unit view's PlayDeath.
    bool PlayDeath(Unit& u) override {
        bool played = false;
        Pass("SpawnView.PlayDeath", u, [&] { played = in->PlayDeath(u); });
        return played;
    }
    // Pass has the inner model in u.View during this call, so the spawn views get back the very
    // object they handed out. Its wrapper stays in m_views and serves again when the model is
    // handed out next.
    void ReturnModel(Unit& u) override {
        Pass("ReturnModel", u, [&] { in->ReturnModel(u); });
    }
    void DestroyDummy(Unit& u) override {
        Pass("DestroyDummy", u, [&] { in->DestroyDummy(u); });
    }
    void GoldPopup(Unit& u, int32_t gold) override {
        Pass("GoldPopup", u, [&] { in->GoldPopup(u, gold); });
    }
    int64_t LocalPlayerUid() const override { return in->LocalPlayerUid(); }

private:
    // The unit's bar slot, for the kinds that have one.
    static BloodBar** BarSlot(Unit& u) {
        // Tower and Monster each declare their own BloodBar field, so the kind has to be found by
        // cast. The address of the field is returned, not its value, because Pass writes to it as
        // well.
        if (auto* tower = dynamic_cast<Tower*>(&u)) return &tower->BloodBar;
        if (auto* monster = dynamic_cast<Monster*>(&u)) return &monster->BloodBar;
        return nullptr;
    }

    // Runs one call with the unit's wrappers taken off. The order matters: the swap comes before
    // Call and the restore after it, so both hashes are taken with the same pointers in the unit.
    template <class F>
    void Pass(std::string_view name, Unit& u, F&& call) {
        UnitView* shownView = u.View;
        // Only a wrapper is replaced; a null view or one that was never wrapped fails the cast and
        // stays in place.
        if (auto* checked = dynamic_cast<CheckedUnitView*>(shownView)) u.View = checked->Inner();
        BloodBar** slot = BarSlot(u);
        BloodBar* shownBar = slot ? *slot : nullptr;
        // Without a slot shownBar is null and the cast fails, so slot is not dereferenced here.
        if (auto* checked = dynamic_cast<CheckedBloodBar*>(shownBar)) *slot = checked->Inner();
        c->Call(name, call);
        // Puts back exactly what the unit held before. Anything the call itself wrote into these
        // two places is overwritten, so new views and bars must travel by return value.
        u.View = shownView;
        if (slot) *slot = shownBar;
    }

    // Calls an inner model method through Pass and returns the wrapper for its result, one per
    // inner view.
    template <class F>
    UnitView* Made(std::string_view name, Unit& u, F&& make) {
        UnitView* made = nullptr;
        Pass(name, u, [&] { made = make(); });
        // Leaves before the map is touched, so no entry is made for null.
        if (!made) return nullptr;
        // On a first sight the lookup inserts an empty pointer, which the next line fills through
        // the reference; later lookups find the wrapper ready.
        auto& checked = m_views[made];
        if (!checked) checked = std::make_unique<CheckedUnitView>(c, made);
        return checked.get();
    }

    // Does for bars what the end of Made does for views: null passes through, and a known bar gets
    // its earlier wrapper.
    BloodBar* Bar(BloodBar* made) {
        if (!made) return nullptr;
        auto& checked = m_bars[made];
        if (!checked) checked = std::make_unique<CheckedBloodBar>(c, made);
        return checked.get();
    }

    std::shared_ptr<ViewHashCheck> c;
    std::shared_ptr<IUnitSpawnView> in;
    // Keyed by the inner view's address, and entries are kept as long as this object. If a new
    // view takes the address of an old one, it gets the old wrapper, which points at that address
    // and so still forwards to the right view.
    std::unordered_map<UnitView*, std::unique_ptr<CheckedUnitView>> m_views;  // determinism: lookup only
    std::unordered_map<BloodBar*, std::unique_ptr<CheckedBloodBar>> m_bars;   // determinism: lookup only
};

}  // namespace

// The check must already be owned by a shared_ptr, or shared_from_this throws. A null fx is
// replaced by a plain IBattleFx, so the wrapper can use `in` without testing it.
std::shared_ptr<IBattleFx> ViewHashCheck::Wrap(std::shared_ptr<IBattleFx> fx) {
    return std::make_shared<CheckedFx>(shared_from_this(), fx ? std::move(fx) : std::make_shared<IBattleFx>());
}

std::shared_ptr<IBattlePresentation> ViewHashCheck::WrapPresentation(
    std::shared_ptr<IBattlePresentation> presentation) {
    return std::make_shared<CheckedPresentation>(
        shared_from_this(), presentation ? std::move(presentation) : std::make_shared<IBattlePresentation>());
}

// Takes the view over: it is destroyed together with the wrapper, unlike the models that
// CheckedSpawnView wraps.
std::unique_ptr<UnitView> ViewHashCheck::Wrap(std::unique_ptr<UnitView> view) {
    return std::make_unique<CheckedUnitView>(shared_from_this(), view ? std::move(view) : std::make_unique<UnitView>());
}

// Views and bars that come out of these spawn views are wrapped on the way and need no Wrap of
// their own.
std::shared_ptr<IUnitSpawnView> ViewHashCheck::Wrap(std::shared_ptr<IUnitSpawnView> views) {
    return std::make_shared<CheckedSpawnView>(shared_from_this(),
                                              views ? std::move(views) : std::make_shared<IUnitSpawnView>());
}

// Uses the owning constructor, so the bar lives exactly as long as its wrapper.
std::unique_ptr<BloodBar> ViewHashCheck::Wrap(std::unique_ptr<BloodBar> bar) {
    return std::make_unique<CheckedBloodBar>(shared_from_this(), bar ? std::move(bar) : std::make_unique<BloodBar>());
}
