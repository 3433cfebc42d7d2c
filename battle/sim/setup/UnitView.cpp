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

void BloodBarRecorder::Show() { Line("bar show"); }

void BloodBarRecorder::Hide() { Line("bar hide"); }

// The bar shows whole hit points.
void BloodBarRecorder::UpdateBar(float hp, int32_t maxHp) {
    Line("bar " + std::to_string(static_cast<int64_t>(hp)) + "/" + std::to_string(maxHp));
}
