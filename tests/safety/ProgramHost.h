#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SheetSet.h"
#include "toolkit/Frame.h"
#include "windows/DocumentFiles.h"
#include "windows/DocumentHost.h"

// The application's side of the program's save and open, with its four real sheets; the
// boxes it is asked to show are kept (and owned) here.
class ProgramHost : public DocumentHost {
public:
    String getFileName() override { return fileName; }
    void setFileName(const String& name) override { fileName = name; }
    void readSheets(std::istream& in) override { sheets.book.read(in); }
    int16_t saveSheets(std::ostream& out) override { return sheets.book.save(out); }
    void setModified(int16_t flag) override { sheets.book.setModified(flag); }
    void resetDocument() override {}
    void closeAccountFrame() override {}
    void requestRepaint() override {}
    void setQuit(int16_t) override {}
    void showModal(Frame* window) override { boxes.emplace_back(window); }
    void showPopup(Frame* window) override { boxes.emplace_back(window); }

    // The sheets take these contents, as if typed in: they are marked modified.
    void edit(const std::string& fileBytes) {
        sheets.read(fileBytes);
        setModified(1);
    }

    String fileName;
    SheetSet sheets;
    std::vector<std::unique_ptr<Frame>> boxes;
};
