/*
 * Turns each request the battle makes of a unit's view or hit-point bar into one line of a list
 * that belongs to the caller. All text goes through Line, which adds the name prefix, so the list
 * must outlive the recorders. Apart from the lines, only the last played animation state is kept.
 */
#include "battle/sim/setup/UnitView.h"

#include "base/Format.h"

void UnitViewRecorder::FaceToPos(FixVector2 pos, bool immediately, bool inverse) {
    Line(base::Format("face {0} {1}{2}{3}", pos.x.RawValue(), pos.y.RawValue(), immediately ? " now" : "",
                      inverse ? " away" : ""));
}

// The target is only tested for null and never read, so the line does not tell which unit was
// faced.
void UnitViewRecorder::FaceToUnit(Unit* target) { Line(target ? "face unit" : "face none"); }

void UnitViewRecorder::SetToNormalMat() { Line("normal mat"); }

void UnitViewRecorder::SetToUpgradeMat() { Line("upgrade mat"); }

void UnitViewRecorder::Blink() { Line("blink"); }

void UnitViewRecorder::PlayDeath() { Line("death"); }

bool UnitViewRecorder::PlayState(table::AnimState state, float speed) {
    // State() answers this from now on; StopAnim does not reset it. The true below means that
    // every clip counts as present.
    m_state = state;
    Line(base::Format("play {0} {1}", static_cast<int32_t>(state), speed));
    return true;
}

void UnitViewRecorder::StopAnim() { Line("stop"); }

void UnitViewRecorder::UpdatePos() { Line("update pos"); }

void UnitViewRecorder::FaceToDir(Dir dir, bool immediately, bool inverse) {
    Line(base::Format("face dir {0}{1}{2}", static_cast<int32_t>(dir), immediately ? " now" : "",
                      inverse ? " away" : ""));
}

// "effects Head:poison,Foot:ring color ff0000ff anim run>walk stop gray hide mushroom node layers=3".
void UnitViewRecorder::AttachEffect(const UnitEffects& e) {
    // An empty set of effects still writes the bare word "effects", so clearing them shows in the
    // trace.
    std::string line = "effects";
    for (size_t i = 0; i < e.Effects.size(); ++i)
        line += std::string(i == 0 ? " " : ",") + table::EnumName(e.Effects[i].first) + ":" + e.Effects[i].second;
    if (!e.Color.empty()) line += " color " + e.Color;
    for (const auto& [from, to] : e.ReplaceAnim) line += " anim " + from + ">" + to;
    if (e.StopAnim) line += " stop";
    if (e.Gray) line += " gray";
    if (e.Hide) line += " hide";
    if (e.Mushroom) line += " mushroom";
    for (const auto& [node, count] : e.OverlayNodes) line += " node " + node + "=" + std::to_string(count);
    Line(line);
}

void UnitViewRecorder::FadeOut(float seconds) { Line(base::Format("fade out {0}", seconds)); }

void BloodBarRecorder::Show() { Line("bar show"); }

void BloodBarRecorder::Hide() { Line("bar hide"); }

// The bar shows whole hit points.
void BloodBarRecorder::UpdateBar(float hp, int32_t maxHp) {
    // The cast drops the fraction instead of rounding: 149.9 of 200 gives "bar 149/200", and 0.6
    // gives "bar 0/200" though hp is above zero.
    Line("bar " + std::to_string(static_cast<int64_t>(hp)) + "/" + std::to_string(maxHp));
}
