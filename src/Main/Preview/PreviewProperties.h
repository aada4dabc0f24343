#ifndef MAIN_PREVIEW_PREVIEWPROPERTIES_H
#define MAIN_PREVIEW_PREVIEWPROPERTIES_H

namespace Main {

// The display settings every previewer offers: which overlays and axes it draws and whether it shows
// logarithmic values. Found by a run-time type test on the previewer. The setters mark the cached
// picture invalid and emit nothing.
class PreviewProperties {
public:
    virtual ~PreviewProperties() = default;

    virtual void setRunScanCycleShown(bool shown) = 0;
    virtual void setChannelNameShown(bool shown) = 0;
    virtual void setAxesShown(bool shown) = 0;
    virtual bool isRunScanCycleShown() const = 0;
    virtual bool isChannelNameShown() const = 0;
    virtual bool isAxesShown() const = 0;
    virtual bool isLogarithmicScalingAvailable() const = 0;
    virtual bool isLogarithmicScaled() const = 0;
};

}  // namespace Main

#endif
