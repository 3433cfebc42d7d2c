#pragma once
// An engine on a manual clock with one overlay canvas of the screen's size (1280 x 720, scale 1):
// world units are screen pixels, so a widget at anchored (x, y) from the middle sits at screen
// (640 + x, 360 + y).
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Touch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBuilder.h"

class UITest : public EngineTest {
protected:
    UITest() : root(engine::MakeCanvas("UIRoot")) {
        root.Get<engine::CanvasScaler>()->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
        root.Get<engine::Canvas>()->UpdatePlacement();
    }

    static engine::Vector2 Screen(float x, float y) { return {640 + x, 360 + y}; }
    // A press and release at a point, handed out in one frame.
    void Click(engine::Vector2 at) {
        engine::Touches::Down(at);
        engine::Touches::Up(at);
        Tick();
    }

    engine::UINode root;
};
