#pragma once

// The callback by which a closed window reports to its owner. The owner derives one small
// class per purpose and hands an instance to the window, which keeps it until it is destroyed
// itself.
class WindowListener {
public:
    WindowListener() = default;
    WindowListener(const WindowListener&) = delete;
    WindowListener& operator=(const WindowListener&) = delete;
    virtual ~WindowListener() = default;

    virtual void actionPerformed() = 0;
};
