#pragma once

// The recording toggle played by keys, one step a pass: Home and End held,
// then R pressed and everything let go. `toggle` answers true once the
// keys are through and the game has answered.
class RecordingKeys {
public:
    bool toggle();

private:
    int step = 0;
};
