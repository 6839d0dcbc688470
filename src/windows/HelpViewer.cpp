/*
 * Loads a manual and shows it in a read-only text area inside a scroll pane. The constructor does
 * this once: manualFor picks the file name, findDataFile looks it up and readManual fetches the
 * text, with the English manual and then a fixed message to fall back on. The panel is given the
 * scroll pane, which in turn holds the text area.
 */
#include "windows/HelpViewer.h"

#include <fstream>

#include "platform/KeyCodes.h"
#include "services/DataFiles.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollPan.h"
#include "toolkit/TextArea.h"
#include "windows/ButtonAction.h"

bool HelpViewer::readManual(const char* path, std::string& text) {
    // Text mode: the manual's line ends arrive as single line breaks.
    std::ifstream in(path);
    // The caller's text is still untouched here, so the same string can serve for the next file.
    if (!in) return false;
    std::string whole;
    char chunk[9];
    // A short last read fails yet delivers characters, hence gcount: 20 characters come as 9, 9
    // and 2.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        whole.append(chunk, static_cast<size_t>(in.gcount()));
        if (!in) break;
    }
    // Lines end in "\n" only, also for a manual saved with DOS line ends.
    text.clear();
    text.reserve(whole.size());
    for (size_t k = 0; k < whole.size(); ++k) {
        // "a\r\nb" becomes "a\nb"; a lone '\r', or one at the very end, stays.
        if (whole[k] == '\r' && k + 1 < whole.size() && whole[k + 1] == '\n') continue;
        text += whole[k];
    }
    return true;
}

const char* HelpViewer::manualFor(LanguageTable::Language language) {
    switch (language) {
        case LanguageTable::Czech:
            return "manual.cs";
        case LanguageTable::Spanish:
            return "manual.es";
        case LanguageTable::English:
            break;
    }
    return manualName;
}

HelpViewer::HelpViewer() {
    okButton = std::make_unique<Button>();
    okButton->setLabel(languageText(TextSlot::kOk));
    okButton->setActionCommand(languageText(TextSlot::kOk));
    okButton->setShortcut(KeyCode::altKey('o'));
    okButton->setAlternateShortcut(KeyCode::kEscape);
    okButton->setPosition(280, 375);
    okButton->setSize(60, 18);
    okButton->setActionListener(new ButtonAction([this] { close(); }));

    textArea = std::make_unique<TextArea>();
    std::string text;
    // The shown language's manual, else the English one rather than no help at all.
    const std::string own = findDataFile(manualFor(LanguageTable::current()));
    const std::string english = findDataFile(manualName);
    // The second read runs only if the first fails; an empty manual that opens counts as read.
    if (!readManual(own.c_str(), text) && !readManual(english.c_str(), text)) {
        text = missingText;
    }
    textArea->addText(text);
    textArea->setEditable(0);
    textArea->setSize(595, 355);

    scrollPane = std::make_unique<ScrollPan>(1);
    scrollPane->setContent(textArea.get());
    scrollPane->setSize(610, 370);

    panel = std::make_unique<Panel>();
    panel->add(okButton.get());
    panel->add(scrollPane.get());
    add(panel.get());

    setPosition(10, 50);
    Frame::setSize(620, 420);
}

HelpViewer::~HelpViewer() {
    // The scroll pane goes before the text area it points to; member order alone would release the
    // text area first.
    okButton.reset();
    scrollPane.reset();
    textArea.reset();
    panel.reset();
}
