#include "battle/sim/setup/UnitView.h"

#include "base/Format.h"

void UnitViewRecorder::FaceToPos(FixVector2 pos, bool immediately, bool inverse) {
    Line(base::Format("face {0} {1}{2}{3}", pos.x.RawValue(), pos.y.RawValue(), immediately ? " now" : "",
                      inverse ? " away" : ""));
}

void UnitViewRecorder::FaceToUnit(Unit* target) { Line(target ? "face unit" : "face none"); }

void UnitViewRecorder::SetToNormalMat() { Line("normal mat"); }

void UnitViewRecorder::Blink() { Line("blink"); }

void UnitViewRecorder::PlayDeath() { Line("death"); }

bool UnitViewRecorder::PlayState(table::AnimState state, float speed) {
    Line(base::Format("play {0} {1}", static_cast<int32_t>(state), speed));
    return true;
}

void UnitViewRecorder::StopAnim() { Line("stop"); }

void UnitViewRecorder::UpdatePos() { Line("update pos"); }

void UnitViewRecorder::FaceToDir(Dir dir, bool immediately, bool inverse) {
    Line(base::Format("face dir {0}{1}{2}", static_cast<int32_t>(dir), immediately ? " now" : "", inverse ? " away" : ""));
}

void BloodBarRecorder::Show() { Line("bar show"); }

void BloodBarRecorder::Hide() { Line("bar hide"); }

// The bar shows whole hit points.
void BloodBarRecorder::UpdateBar(float hp, int32_t maxHp) {
    Line("bar " + std::to_string(static_cast<int64_t>(hp)) + "/" + std::to_string(maxHp));
}
