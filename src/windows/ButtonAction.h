#pragma once

#include <functional>
#include <utility>

#include "toolkit/ActionListener.h"

// The listener of one button of an application window: it runs the action the window gave it
// when the button is used. The button owns it; the action refers back to the window.
class ButtonAction : public ActionListener {
public:
    explicit ButtonAction(std::function<void()> action) : action(std::move(action)) {}

    void actionPerformed() override {
        if (action) action();
    }

private:
    std::function<void()> action;
};
