#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/String.h"
#include "foundation/Validated.h"
#include "graphics/Graphics.h"
#include "graphics/MouseDevice.h"
#include "platform/Platform.h"
#include "toolkit/ApplicationBase.h"
#include "toolkit/InputManager.h"

class Component;
class MenuBar;

// The toolkit's application base: the graphics screen, the input manager, the mouse and the
// program's only event loop. Subclasses add their menus, components and windows through the
// registration operations below and end the loop through the quit flag.
class Application : public Validated, public ApplicationBase {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Listener defaults: the callback does nothing, every event slot answers 1, so a pointer
    // movement that nothing else took still counts as handled.
    int16_t listenerCallback() override { return 0; }
    int16_t scrollBy(int16_t) override { return 1; }
    int16_t keyTyped(uint16_t) override { return 1; }
    int16_t mouseMoved(MouseState*) override { return 1; }
    int16_t mouseClicked(MouseState*) override { return 1; }
    int16_t mouseEntered(MouseState*) override { return 1; }
    int16_t mouseExited(MouseState*) override { return 1; }
    int16_t mousePressed(MouseState*) override { return 1; }
    int16_t mouseReleased(MouseState*) override { return 1; }

    void paint(Graphics&) override {}
    void repaint(Graphics&) override {}
    virtual int16_t isModified() = 0;
    virtual int16_t actionPerformed(const String&) { return 0; }
    virtual int16_t read(std::istream&) { return 0; }
    virtual int16_t save(std::ostream& out) = 0;

    // Runs the loop until the quit flag is set. -1 without running when the graphics screen
    // reported an error, else 0.
    int16_t run();

    void requestRepaint() { repaintRequest = 1; }
    void addComponent(Component* component);
    void removeComponent(Component* component);
    void addModal(Component* window);
    void addModalInFront(Component* window);
    void addPopup(Component* window);
    void removeModal(Component* window);
    void removePopup(Component* window);
    void setMenuBar(MenuBar* bar);

    // Sets the graphics mode from the display settings; on failure the quit flag is set.
    void initGraphics(const String& driver, const String& path, const String& screen,
                      int16_t colors);

    int16_t getQuit() const { return quit; }
    void setQuitFlag(int16_t flag) { quit = flag; }
    int16_t getRepaintRequest() const { return repaintRequest; }
    Graphics& getGraphics() { return graphics; }
    InputManager& getInputManager() { return inputManager; }
    MouseDevice& getMouse() { return mouse; }

    // The restart flag outlives the application object: the entry point reads it after the
    // object is gone and builds a fresh one while it is set.
    static int16_t getRestartFlag() { return restartFlag; }
    static void setRestartFlag(int16_t flag) { restartFlag = flag; }

protected:
    // What the loop does when a pass found nothing to do: blocks in the platform until the
    // next event. Tests replace it to drive the loop without a platform.
    virtual Platform::Wait waitForInput();
    // The window's close button. The base ends the loop; the main application asks its exit
    // question first.
    virtual void closeRequested() { quit = 1; }
    // Memory ran out in the middle of a pass (a window that could not be made, a command cut
    // short). The loop goes on; the base notes it in the log.
    virtual void outOfMemory();
    // The window's title for what is shown now (UTF-8); the loop sets it before it waits, so
    // it changes with the frame that shows the change.
    virtual std::string windowTitle() { return "Vellicor"; }
    // Called before each pass looks for input; the main application makes what was booked
    // durable there.
    virtual void beforeInput() {}
    // Called after each pass handled its input (also when it ended by an exception); with
    // beforeInput it brackets what one input event changed.
    virtual void afterInput() {}

    Graphics graphics{1};
    InputManager inputManager;
    int16_t quit = 1;
    int16_t repaintRequest = 0;
    MouseDevice mouse;

private:
    // One pass of the loop; answers 1 when it found something to do.
    int16_t runPass();
    void idle();

    static int16_t restartFlag;
};
