#pragma once

#include <functional>
#include <utility>

#include "toolkit/WindowListener.h"

// The close listener of one window: it runs the owner's action when the window closes. The
// window owns it.
class WindowAction : public WindowListener {
public:
    explicit WindowAction(std::function<void()> action) : action(std::move(action)) {}

    void actionPerformed() override {
        if (action) action();
    }

private:
    std::function<void()> action;
};
