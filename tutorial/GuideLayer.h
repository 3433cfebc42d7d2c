#pragma once
// The guide layer's objects, made in code under "UIRoot/Guide" (the UI root's layer that the
// panel manager puts above the panels and below the overlays):
//
//   UIRoot/Guide
//     BlackGround            full-screen black, hidden (the scripted scenes show it)
//     Dialogue_BG            the dark backdrop of a dialogue: clips "GuideTalkingBGIn" and
//                            "GuideTalkingBGOut" (whose end hides it), hidden
//     Dialogue_Left          a dialogue box (GuideDialogue): ModelRoot, Title, Content, ButtonNext;
//     Dialogue_right         clips "In" and "Out" (whose end calls OnFinishOut), an animator for the
//                            short form's trigger "In"; hidden
//     Dialogue_Choose        the choice box: List/Grid/Clone1 to Clone3 (buttons with a "Text"),
//                            TalkingBubble/ImageName/Text and TalkingBubble/Text; hidden
//     HighLight              the highlight layer (GuideHighLight): Mask, Light
//     TipsEffect             StartMovie (the opening movie: SkipButton, MovieText), then the
//                            content's own objects (tutorial/content/GuideContentObjects.h)
//
// "TipsEffect" and "HighLight" are the UI root's own and wake when the panel manager switches the
// guide layer on (UIManager::LoadGuide); the dialogue boxes are woken here, then hidden, so that
// they answer at once even before a script first shows them.
namespace tutorial {

// Builds the objects under the existing "UIRoot/Guide", once: a layer that has them already is
// left as it is. False when there is no "UIRoot/Guide".
bool BuildGuideLayer();

// What the guide's assets need before a bundle is read: the template builders of the opening movie
// ("GuideStartMovie") and of the speaker models ("GuideSpeaker"), and the speakers' drawing layer.
void RegisterGuideAssets();

}  // namespace tutorial
