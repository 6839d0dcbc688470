#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

#include "format/SheetRecord.h"
#include "foundation/String.h"

class Frame;

// What the file dialogs and the open and save steps (DocumentFiles) need of the application
// object. Vellicor implements it; the windows never see the sheets or the input manager
// directly, so they can be driven by a stand-in host as well.
class DocumentHost {
public:
    DocumentHost() = default;
    DocumentHost(const DocumentHost&) = delete;
    DocumentHost& operator=(const DocumentHost&) = delete;
    virtual ~DocumentHost() = default;

    // Name of the current data file; empty when there is none.
    virtual String getFileName() = 0;
    virtual void setFileName(const String& name) = 0;

    // The sheets' records that follow the identifier: the application's read (bank account,
    // cashbook, due dates, credit card). The stream is positioned just after "VCRDX".
    virtual void readSheets(std::istream& in) = 0;
    // What each sheet's last read met, in the order of DataFile::sheetInfos (bank account,
    // cashbook, due dates, credit card). False when the host cannot tell; the file's own
    // check then stands in for it.
    virtual bool readReports(std::array<SheetRecord::ReadReport, 4>& reports) {
        (void)reports;
        return false;
    }
    // The application's save of every sheet, in file order. Answers 1 only when every sheet's
    // save answered success, else 0.
    virtual int16_t saveSheets(std::ostream& out) = 0;
    // Marks every sheet modified (1) or saved (0). A save whose file could not be written
    // marks them modified again, so the changes are not taken as stored.
    virtual void setModified(int16_t flag) = 0;
    // 1 when a sheet holds changes not yet saved. A host that cannot tell answers 1.
    virtual int16_t isModified() { return 1; }
    // The document's file was written: what the program keeps about unsaved changes starts
    // afresh.
    virtual void documentSaved() {}
    // Told when an open is over and its notices (if any) are queued.
    virtual void openingDone() {}

    // resetDocument: file name empty, current sheet unregistered, sheets made afresh.
    virtual void resetDocument() = 0;
    // A file was opened: its sheets were read and the bank account window is closed. The host
    // shows the document again.
    virtual void documentOpened() {}
    // When the bank account window is open: close it, remove it from the pop-up queue,
    // destroy it. Nothing otherwise.
    virtual void closeAccountFrame() = 0;
    // Ask for a full repaint after the current event.
    virtual void requestRepaint() = 0;
    // Sets the application's quit flag.
    virtual void setQuit(int16_t flag) = 0;

    // Paint the window and queue it as a modal or pop-up window. The window comes from new,
    // carries its window listener already, and belongs to the input manager from then on.
    virtual void showModal(Frame* window) = 0;
    virtual void showPopup(Frame* window) = 0;
};
