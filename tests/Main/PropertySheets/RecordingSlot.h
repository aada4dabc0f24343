#ifndef TESTS_MAIN_PROPERTYSHEETS_RECORDINGSLOT_H
#define TESTS_MAIN_PROPERTYSHEETS_RECORDINGSLOT_H

#include "Main/Previewers/PreviewSlot.h"

#include <functional>
#include <vector>

namespace Main {

// A preview slot of the tests: counts the requests the sheet sends to its slots.
class RecordingSlot : public PreviewSlot {
    Q_OBJECT

public:
    int closes = 0;
    int remakes = 0;
    std::vector<Previewer*> inserted;
    std::function<void()> onClose;

public slots:
    void slot_closePropertySheet()
    {
        ++closes;
        if (onClose) {
            onClose();
        }
    }
    void slot_remakePropertySheet() { ++remakes; }
    void slot_insertSlot(Previewer* previewer) { inserted.push_back(previewer); }
};

}  // namespace Main

#endif
