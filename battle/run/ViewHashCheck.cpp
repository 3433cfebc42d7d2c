#include "battle/run/ViewHashCheck.h"

namespace {

class CheckedFx final : public IBattleFx {
public:
    CheckedFx(std::shared_ptr<ViewHashCheck> check, std::shared_ptr<IBattleFx> inner)
        : c(std::move(check)), in(std::move(inner)) {}
    void PlayLevelUpEffect(const FixVector3& p) override { c->Call("PlayLevelUpEffect", [&] { in->PlayLevelUpEffect(p); }); }
    void PlaySound(std::string_view a, bool loop) override { c->Call("PlaySound", [&] { in->PlaySound(a, loop); }); }
    void Shake(float t, float r, float f, float d) override { c->Call("Shake", [&] { in->Shake(t, r, f, d); }); }
    void StopShake() override { c->Call("StopShake", [&] { in->StopShake(); }); }
    void FlyFx(const FixVector3& p, BattleItemType type, int32_t count, bool right) override {
        c->Call("FlyFx", [&] { in->FlyFx(p, type, count, right); });
    }
    void SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& p) override {
        c->Call("SpawnEffect", [&] { in->SpawnEffect(pool, name, p); });
    }
    void ShowItemTip(std::string_view tip, int32_t id, int32_t count, const FixVector3& p) override {
        c->Call("ShowItemTip", [&] { in->ShowItemTip(tip, id, count, p); });
    }
    void ShowTalk(std::string_view key) override { c->Call("ShowTalk", [&] { in->ShowTalk(key); }); }
    void ShowRedTip(std::string_view key) override { c->Call("ShowRedTip", [&] { in->ShowRedTip(key); }); }
    void HideTechChoice() override { c->Call("HideTechChoice", [&] { in->HideTechChoice(); }); }
    void SetTimeScale(float s) override { c->Call("SetTimeScale", [&] { in->SetTimeScale(s); }); }
    void PlayMusic(std::string_view id, bool loop) override { c->Call("PlayMusic", [&] { in->PlayMusic(id, loop); }); }
    void HideHeroView() override { c->Call("HideHeroView", [&] { in->HideHeroView(); }); }
    void DisableStepper() override { c->Call("DisableStepper", [&] { in->DisableStepper(); }); }
    void SetUnitViewPosition(Unit& u, float x, float y, float z) override {
        c->Call("SetUnitViewPosition", [&] { in->SetUnitViewPosition(u, x, y, z); });
    }

private:
    std::shared_ptr<ViewHashCheck> c;
    std::shared_ptr<IBattleFx> in;
};

class CheckedUnitView final : public UnitView {
public:
    CheckedUnitView(std::shared_ptr<ViewHashCheck> check, std::unique_ptr<UnitView> inner)
        : c(std::move(check)), in(std::move(inner)) {}
    void FaceToPos(FixVector2 p, bool now, bool inverse) override {
        c->Call("FaceToPos", [&] { in->FaceToPos(p, now, inverse); });
    }
    void FaceToUnit(Unit* t) override { c->Call("FaceToUnit", [&] { in->FaceToUnit(t); }); }
    void SetToNormalMat() override { c->Call("SetToNormalMat", [&] { in->SetToNormalMat(); }); }
    void Blink() override { c->Call("Blink", [&] { in->Blink(); }); }
    void PlayDeath() override { c->Call("PlayDeath", [&] { in->PlayDeath(); }); }
    bool PlayState(table::AnimState state, float speed) override {
        bool played = false;
        c->Call("PlayState", [&] { played = in->PlayState(state, speed); });
        return played;
    }
    void StopAnim() override { c->Call("StopAnim", [&] { in->StopAnim(); }); }
    bool IsPlaying() const override { return in->IsPlaying(); }
    void UpdatePos() override { c->Call("UpdatePos", [&] { in->UpdatePos(); }); }
    void FaceToDir(Dir dir, bool now, bool inverse) override {
        c->Call("FaceToDir", [&] { in->FaceToDir(dir, now, inverse); });
    }

private:
    std::shared_ptr<ViewHashCheck> c;
    std::unique_ptr<UnitView> in;
};

class CheckedBloodBar final : public BloodBar {
public:
    CheckedBloodBar(std::shared_ptr<ViewHashCheck> check, std::unique_ptr<BloodBar> inner)
        : c(std::move(check)), in(std::move(inner)) {}
    void Show() override { c->Call("BloodBar.Show", [&] { in->Show(); }); }
    void Hide() override { c->Call("BloodBar.Hide", [&] { in->Hide(); }); }
    void UpdateBar(float hp, int32_t maxHp) override { c->Call("BloodBar.UpdateBar", [&] { in->UpdateBar(hp, maxHp); }); }

private:
    std::shared_ptr<ViewHashCheck> c;
    std::unique_ptr<BloodBar> in;
};

}  // namespace

std::shared_ptr<IBattleFx> ViewHashCheck::Wrap(std::shared_ptr<IBattleFx> fx) {
    return std::make_shared<CheckedFx>(shared_from_this(), fx ? std::move(fx) : std::make_shared<IBattleFx>());
}

std::unique_ptr<UnitView> ViewHashCheck::Wrap(std::unique_ptr<UnitView> view) {
    return std::make_unique<CheckedUnitView>(shared_from_this(), view ? std::move(view) : std::make_unique<UnitView>());
}

std::unique_ptr<BloodBar> ViewHashCheck::Wrap(std::unique_ptr<BloodBar> bar) {
    return std::make_unique<CheckedBloodBar>(shared_from_this(), bar ? std::move(bar) : std::make_unique<BloodBar>());
}
