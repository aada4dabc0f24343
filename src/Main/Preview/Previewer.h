#ifndef MAIN_PREVIEW_PREVIEWER_H
#define MAIN_PREVIEW_PREVIEWER_H

#include <QObject>
#include <QString>

namespace Main {

// The base of all previewers, as the property sheets reach it: the sheets keep it in a guarded
// pointer, because the preview manager may delete a previewer while its sheet is shown. The
// previewers of the bricklet kinds fill the operations in; the base answers empty texts.
class Previewer : public QObject {
    Q_OBJECT

public:
    explicit Previewer(QObject* parent = nullptr);
    ~Previewer() override;

    // "%1-%2" with the bricklet's run cycle and scan cycle.
    virtual QString getRunScanCycle();
    // The channel group name of the bricklet.
    virtual QString getChannelGroupName();
    // Linear (false) or logarithmic (true) values, after resetting the view state.
    virtual void setLogarithmicScaled(bool logarithmic);
};

}  // namespace Main

#endif
