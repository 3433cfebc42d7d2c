#include "battle/sim/setup/UnitView.h"

#include "base/Format.h"

void UnitViewRecorder::FaceToPos(FixVector2 pos, bool immediately, bool inverse) {
    Line(base::Format("face {0} {1} {2} {3}", pos.x.RawValue(), pos.y.RawValue(), immediately, inverse));
}

void UnitViewRecorder::FaceToUnit(Unit* target) { Line(target ? "face unit" : "face none"); }

void UnitViewRecorder::SetToNormalMat() { Line("normal mat"); }

void UnitViewRecorder::Blink() { Line("blink"); }

void UnitViewRecorder::PlayDeath() { Line("death"); }

void BloodBarRecorder::Show() { m_lines.push_back(m_name + " bar show"); }

void BloodBarRecorder::Hide() { m_lines.push_back(m_name + " bar hide"); }

void BloodBarRecorder::UpdateBar(float hp, int32_t maxHp) {
    m_lines.push_back(base::Format("{0} bar {1}/{2}", m_name, hp, maxHp));
}
