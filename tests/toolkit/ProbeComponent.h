/*
 * Stands in for a real widget inside a container under test. Each handler notes its input and then
 * returns the answer set by the test, so a test can check both what the container delivered and
 * how it reacts to acceptance or refusal.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "graphics/MouseState.h"
#include "toolkit/Component.h"

// A component that records what reaches it and answers as told, for testing containers.
class ProbeComponent : public Component {
public:
    explicit ProbeComponent(const char* command = "", int16_t answer = 0)
        : command(command), answer(answer) {}

    int16_t keyTyped(uint16_t key) override {
        // Stored before the answer is worked out, so refused keys are recorded too.
        keys.push_back(key);
        return answerKey(key);
    }
    int16_t mouseMoved(MouseState* s) override { return record("moved", s); }
    int16_t mouseClicked(MouseState* s) override { return record("clicked", s); }
    int16_t mouseEntered(MouseState* s) override { return record("entered", s); }
    int16_t mouseExited(MouseState* s) override { return record("exited", s); }
    int16_t mousePressed(MouseState* s) override { return record("pressed", s); }
    int16_t mouseReleased(MouseState* s) override { return record("released", s); }
    void actionPerformed() override { ++actions; }
    String getActionCommand() override { return command; }
    String getName() override { return command; }
    void scroll(int16_t dx, int16_t dy) override { scrolls.push_back({dx, dy}); }

    // Which keys are taken: every key when `answer` is 1, or only `takenKey` when it is set.
    int16_t answerKey(uint16_t key) const {
        if (takenKey != 0) return key == takenKey ? 1 : 0;
        return answer;
    }

    String command;
    int16_t answer;
    // Zero means no single key is set and `answer` decides, so key 0 cannot be singled out.
    uint16_t takenKey = 0;
    std::vector<uint16_t> keys;
    std::vector<std::string> events;
    MouseState last{};
    int actions = 0;
    std::vector<std::pair<int16_t, int16_t>> scrolls;

private:
    int16_t record(const char* name, MouseState* s) {
        events.push_back(name);
        // The state is copied, so a test can read the coordinates after the container's call has
        // returned. A null state is still logged by name but leaves `last` unchanged.
        if (s) last = *s;
        return answer;
    }
};
