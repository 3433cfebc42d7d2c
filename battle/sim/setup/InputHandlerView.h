#pragma once
// The touch input of a shown battle side as the automatic player reaches it: only whether the
// player's input is idle. A battle without a screen (robots, the runner, the verifier, the
// server's replays) has none, and the automatic player then plans as if it were idle. Nothing
// here may change the battle; the input owns the object, so the battle's slot expires with it.
class IInputHandlerView {
public:
    virtual ~IInputHandlerView() = default;
    // True while the input is in its idle state (no card, unit or drag in hand).
    virtual bool IsIdle() const = 0;
};
