#ifndef MAIN_CENTRAL_WORKMODEHANDLER_H
#define MAIN_CENTRAL_WORKMODEHANDLER_H

class QKeyEvent;

namespace Main {

class WorkModeHandlerInterface;

// Holding Shift inside the strip switches it to open-hand mode (1) until Shift is let go.
class WorkModeHandler {
public:
    explicit WorkModeHandler(WorkModeHandlerInterface* strip);

    // Clears the temporary switch: a Shift release afterwards changes nothing.
    void setWorkMode(int mode);
    int getWorkMode() const { return mode; }
    void handleKeyPress(QKeyEvent* event);
    void handleKeyRelease(QKeyEvent* event);

private:
    WorkModeHandlerInterface* strip;
    bool shiftActive = false;
    int mode = 1;
    int previousMode = 1;
};

}  // namespace Main

#endif
