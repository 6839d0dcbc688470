#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "app/Vellicor.h"

class CanvasMenuItem;
class Frame;

// The program's application object: Vellicor with the personal information form on the
// personal menu and the help viewer on the help item.
class VellicorApp : public Vellicor {
public:
    VellicorApp();
    ~VellicorApp() override;

    int16_t actionPerformed(const String& command) override;

    CanvasMenuItem* getPersonalInfoItem() const { return personalInfoItem.get(); }

private:
    void openPersonalInfoDialog();
    void openHelpViewer();

    // The open personal information form; the input manager owns it.
    Frame* personalInfoDialog = nullptr;
    std::unique_ptr<CanvasMenuItem> personalInfoItem;
};
