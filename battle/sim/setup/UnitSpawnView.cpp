/*
 * Gives the view calls of spawn and despawn two behaviours: defaults that do nothing and answer
 * null or false, and a recorder that turns the calls into lines of text. The recorder appends to
 * Lines and hands that same list by reference to the views and bars it makes, so what is later
 * asked of them lands between its own lines in call order. It owns these objects; callers get
 * plain pointers.
 */
#include "battle/sim/setup/UnitSpawnView.h"

#include "base/Format.h"

// No view is made, so a caller has to accept null from this and the other model and bar defaults.
UnitView* IUnitSpawnView::TowerModel(Unit&, const std::string&, const FixVector3&, float) { return nullptr; }
UnitView* IUnitSpawnView::MonsterModel(Unit&, const std::string&, const FixVector3&, float) { return nullptr; }
UnitView* IUnitSpawnView::HeroModel(Unit&, const std::string&, const FixVector3&) { return nullptr; }
UnitView* IUnitSpawnView::SpriteModel(Unit&, const std::string&, const FixVector3&, float) { return nullptr; }
UnitView* IUnitSpawnView::SampleModel(Unit&, const std::string&, float) { return nullptr; }
UnitView* IUnitSpawnView::DummyObject(Unit&, const std::string&, const FixVector3&) { return nullptr; }
void IUnitSpawnView::HeroRoadSign(Unit&, const std::string&) {}
bool IUnitSpawnView::BuildingBar(Unit&, int32_t) { return false; }
void IUnitSpawnView::DamagePanel(Unit&) {}
void IUnitSpawnView::UnitRange(Unit&) {}
void IUnitSpawnView::BoxCollider(Unit&, const std::string&) {}
BloodBar* IUnitSpawnView::TowerBloodBar(Unit&) { return nullptr; }
BloodBar* IUnitSpawnView::MonsterBloodBar(Unit&, float, float, bool, const std::string&) { return nullptr; }
void IUnitSpawnView::Bifrost(Unit&, const FixVector3&) {}
void IUnitSpawnView::DespawnBornEffect(Unit&) {}
void IUnitSpawnView::ReturnTowerBars(Unit&) {}
void IUnitSpawnView::ReturnMonsterBar(Unit&) {}
void IUnitSpawnView::DespawnEffect(Unit&) {}
bool IUnitSpawnView::PlayDeath(Unit&) { return false; }
void IUnitSpawnView::ReturnModel(Unit&) {}
void IUnitSpawnView::DestroyDummy(Unit&) {}
void IUnitSpawnView::GoldPopup(Unit&, int32_t) {}

namespace {

// Writes the raw integers behind the fixed-point coordinates, so positions in two traces compare
// exactly, with no decimal rounding in between.
std::string Raw(const FixVector3& v) {
    return base::Format("{0} {1} {2}", v.x.RawValue(), v.y.RawValue(), v.z.RawValue());
}

}  // namespace

// The name becomes the prefix of the view's lines: for a model Tower1, Blink adds "Tower1 blink".
// No method here removes a view, so the returned pointer holds as long as the recorder lives, even
// after ReturnModel.
UnitView* UnitSpawnViewRecorder::NewView(const std::string& name) {
    m_views.push_back(std::make_unique<UnitViewRecorder>(Lines, name));
    return m_views.back().get();
}

UnitView* UnitSpawnViewRecorder::TowerModel(Unit&, const std::string& model, const FixVector3& pos, float scale) {
    Lines.push_back(base::Format("tower model {0} {1} {2}", model, Raw(pos), scale));
    return NewView(model);
}

UnitView* UnitSpawnViewRecorder::MonsterModel(Unit&, const std::string& model, const FixVector3& pos, float scale) {
    Lines.push_back(base::Format("monster model {0} {1} {2}", model, Raw(pos), scale));
    return NewView(model);
}

UnitView* UnitSpawnViewRecorder::HeroModel(Unit&, const std::string& model, const FixVector3& pos) {
    Lines.push_back(base::Format("hero model {0} {1}", model, Raw(pos)));
    return NewView(model);
}

UnitView* UnitSpawnViewRecorder::SpriteModel(Unit&, const std::string& model, const FixVector3& pos, float scale) {
    // An empty name is spelled out only in this line; the view still gets the empty name, so its
    // own lines carry no prefix.
    Lines.push_back(base::Format("sprite model {0} {1} {2}", model.empty() ? "(empty)" : model, Raw(pos), scale));
    return NewView(model);
}

UnitView* UnitSpawnViewRecorder::SampleModel(Unit&, const std::string& model, float scale) {
    Lines.push_back(base::Format("sample model {0} {1}", model, scale));
    return NewView(model);
}

UnitView* UnitSpawnViewRecorder::DummyObject(Unit&, const std::string& name, const FixVector3& pos) {
    Lines.push_back(base::Format("dummy {0} {1}", name, Raw(pos)));
    return NewView(name);
}

void UnitSpawnViewRecorder::HeroRoadSign(Unit&, const std::string& model) { Lines.push_back("road sign " + model); }

bool UnitSpawnViewRecorder::BuildingBar(Unit&, int32_t costTime) {
    // True reports a "born" effect as made, so a caller takes the path that the silent default's
    // false skips.
    Lines.push_back(base::Format("building bar {0}", costTime));
    return true;
}

void UnitSpawnViewRecorder::DamagePanel(Unit&) { Lines.push_back("damage panel"); }

void UnitSpawnViewRecorder::UnitRange(Unit&) { Lines.push_back("range"); }

void UnitSpawnViewRecorder::BoxCollider(Unit&, const std::string& model) { Lines.push_back("collider " + model); }

BloodBar* UnitSpawnViewRecorder::TowerBloodBar(Unit&) {
    Lines.push_back("tower bar");
    // The empty name leaves the bar's lines without a prefix ("bar show"), so bars of different
    // units look the same in the list.
    m_bars.push_back(std::make_unique<BloodBarRecorder>(Lines, ""));
    return m_bars.back().get();
}

BloodBar* UnitSpawnViewRecorder::MonsterBloodBar(Unit&, float width, float height, bool named,
                                                 const std::string& text) {
    // With named false, text is ignored; with named true and the text Boss, the line ends in "
    // name Boss".
    Lines.push_back(base::Format("monster bar {0} {1}{2}", width, height, named ? " name " + text : std::string()));
    m_bars.push_back(std::make_unique<BloodBarRecorder>(Lines, ""));
    return m_bars.back().get();
}

void UnitSpawnViewRecorder::Bifrost(Unit&, const FixVector3& pos) { Lines.push_back("bifrost " + Raw(pos)); }

void UnitSpawnViewRecorder::DespawnBornEffect(Unit&) { Lines.push_back("born returned"); }

void UnitSpawnViewRecorder::ReturnTowerBars(Unit&) { Lines.push_back("tower bars returned"); }

void UnitSpawnViewRecorder::ReturnMonsterBar(Unit&) { Lines.push_back("monster bar returned"); }

void UnitSpawnViewRecorder::DespawnEffect(Unit&) { Lines.push_back("effects removed"); }

bool UnitSpawnViewRecorder::PlayDeath(Unit&) {
    // Line and answer come from the same flag, so setting CanPlayDeath before the call selects
    // either path. The unit's view is not asked, hence no name prefix.
    Lines.push_back(CanPlayDeath ? "death" : "no death");
    return CanPlayDeath;
}

void UnitSpawnViewRecorder::ReturnModel(Unit&) { Lines.push_back("model returned"); }

void UnitSpawnViewRecorder::DestroyDummy(Unit&) { Lines.push_back("dummy destroyed"); }

void UnitSpawnViewRecorder::GoldPopup(Unit&, int32_t gold) { Lines.push_back(base::Format("gold popup {0}", gold)); }
